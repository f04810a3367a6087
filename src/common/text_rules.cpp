/*
 * Parses signed 32-bit whole numbers in decimal or hexadecimal, and trims spaces and control
 * characters from both ends of a text. One template parser serves both QStringView and
 * std::string_view, with Code widening each character to an unsigned code point so that the same
 * comparisons hold for either type. Trim_Blanks for QStringView copies what Trimmed_View returns.
 */
#include "common/text_rules.h"

namespace velota {
namespace {

char32_t Code(QChar c) { return c.unicode(); }
char32_t Code(char c) { return static_cast<unsigned char>(c); }

template <typename Char>
int Digit_Value(Char c, int base)
{
    const char32_t u = Code(c);
    int v = -1;
    if (u >= '0' && u <= '9')
        v = int(u - '0');
    else if (u >= 'a' && u <= 'f')
        v = int(u - 'a') + 10;
    else if (u >= 'A' && u <= 'F')
        v = int(u - 'A') + 10;
    // Letters a-f yield 10-15, which base 10 rejects, so "1F" without a hex prefix fails.
    return v < base ? v : -1;
}

template <typename View>
std::optional<int32_t> Read_Number(View text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && Code(text[i]) == ' ')
        ++i;
    bool negative = false;
    if (i < n && (Code(text[i]) == '+' || Code(text[i]) == '-')) {
        negative = Code(text[i]) == '-';
        ++i;
    }
    int base = 10;
    if (i < n && Code(text[i]) == '$') {
        base = 16;
        ++i;
    } else if (i < n && (Code(text[i]) == 'x' || Code(text[i]) == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && Code(text[i]) == '0' && (Code(text[i + 1]) == 'x' || Code(text[i + 1]) == 'X')) {
        base = 16;
        i += 2;
    }
    // A lone sign or prefix, or an empty or all-space text, has no digits and fails.
    if (i == n)
        return std::nullopt;
    // Accumulate the magnitude in 64 bits; stop as soon as it cannot fit.
    constexpr int64_t limit = int64_t(INT32_MAX) + 1;
    int64_t value = 0;
    for (; i < n; ++i) {
        const int d = Digit_Value(text[i], base);
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        // The limit is 2147483648 so that the magnitude of INT32_MIN passes: "-$80000000" becomes
        // -2147483648, while "$80000000" passes here and fails the range check below.
        if (value > limit)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

std::optional<int32_t> Read_Whole_Number(QStringView text)
{
    return Read_Number(text);
}

std::optional<int32_t> Read_Whole_Number(std::string_view text)
{
    return Read_Number(text);
}

QString Trim_Blanks(QStringView text)
{
    return Trimmed_View(text).toString();
}

QStringView Trimmed_View(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Code 32 and below covers the space and every C0 control, tab and line breaks included.
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

std::string_view Trim_Blanks(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

} // namespace velota
