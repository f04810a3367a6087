/*
 * Reads dotted IPv4 texts in two ways. Split_IP_Address keeps the four part texts for editing
 * fields and reports whether they are valid, while Address_Number packs a valid address into one
 * 32-bit number. The packing is a single template run on either QStringView or std::string_view.
 * Small overloads supply trimming, left part, text after the dot and dot search for each view
 * type.
 */
#include "common/ip_address.h"

#include "common/text_rules.h"

namespace velota {

bool Split_IP_Address(const QString& text, std::array<QString, 4>& parts)
{
    QString rest = Trim_Blanks(text);
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return false;
        parts[i] = Trim_Blanks(QStringView(rest).left(dot));
        // The rest after each dot is trimmed again, so blanks around dots are allowed. For
        // example, " 10 . 0.0.1" splits into 10, 0, 0 and 1.
        rest = Trim_Blanks(QStringView(rest).mid(dot + 1));
    }
    parts[3] = rest;
    // Every part is checked, including those after a part that has already failed.
    bool valid = true;
    for (const QString& part : parts) {
        // A part that does not read counts as 1000, which the range rejects.
        const int32_t value = Whole_Number_Or(QStringView(part), 1000);
        if (value < 0 || value > 255)
            valid = false;
    }
    return valid;
}

namespace {

QStringView Trimmed(QStringView text) { return Trimmed_View(text); }
std::string_view Trimmed(std::string_view text) { return Trim_Blanks(text); }
QStringView Left(QStringView text, qsizetype n) { return text.left(n); }
std::string_view Left(std::string_view text, qsizetype n) { return text.substr(0, std::size_t(n)); }
QStringView After(QStringView text, qsizetype at) { return text.mid(at + 1); }
std::string_view After(std::string_view text, qsizetype at) { return text.substr(std::size_t(at) + 1); }
qsizetype Dot(QStringView text) { return text.indexOf(u'.'); }
qsizetype Dot(std::string_view text)
{
    const std::size_t at = text.find('.');
    return at == std::string_view::npos ? -1 : qsizetype(at);
}

// The same reading as Split_IP_Address, on views: it runs for every topic
// row of every compile.
template <typename View>
uint32_t Read_Address_Number(View text)
{
    View rest = Trimmed(text);
    uint32_t number = 0;
    for (int i = 0; i < 4; ++i) {
        View part = rest;
        if (i < 3) {
            const qsizetype dot = Dot(rest);
            if (dot < 0)
                return 0;
            part = Trimmed(Left(rest, dot));
            rest = Trimmed(After(rest, dot));
        }
        const std::optional<int32_t> value = Read_Whole_Number(part);
        if (!value || *value < 0 || *value > 255)
            return 0;
        number = (number << 8) | uint32_t(*value);
    }
    return number;
}

} // namespace

uint32_t Address_Number(QStringView text)
{
    return Read_Address_Number(text);
}

uint32_t Address_Number(std::string_view text)
{
    return Read_Address_Number(text);
}

int Variant_Interfaces(QStringList* names)
{
    if (names)
        *names = {QStringLiteral("MQTT"), QStringLiteral("Ethernet")};
    // The returned count is fixed at 2, matching the two names stored.
    return 2;
}

} // namespace velota
