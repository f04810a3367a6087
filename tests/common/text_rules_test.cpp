/*
 * Checks the shared text rules. Read_Whole_Number and Whole_Number_Or read a signed 32-bit number
 * in decimal or hexadecimal, and Trim_Blanks strips spaces and control characters from the ends.
 * Shown_Text and Shown_Excerpt quote and escape a text for display. The number and trim functions
 * take both QString and std::string_view, and both forms must give the same result.
 */
#include "common/shown_text.h"
#include "common/text_rules.h"

#include <gtest/gtest.h>

using namespace velota;

TEST(WholeNumber, ReadsTheCommonForms)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Leading spaces are allowed but a tab is not, and the sign goes before a hex prefix of $, x,
    // X, 0x or 0X. A leading zero still means decimal, and hex must fit the signed range, so
    // $80000000 is refused.
    const Case cases[] = {
        {"0", 0},
        {"502", 502},
        {"  502", 502},
        {"+7", 7},
        {"-1", -1},
        {"$1F6", 502},
        {"x1f6", 502},
        {"X1F6", 502},
        {"0x1F6", 502},
        {"0X1f6", 502},
        {"-$10", -16},
        {"010", 10},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$7FFFFFFF", 2147483647},
        // Nothing may follow, and the value must fit 32 signed bits.
        {"502 ", std::nullopt},
        {"\t502", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$80000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"- 5", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read_Whole_Number(std::string_view(c.text)), c.value) << '"' << c.text << '"';
        EXPECT_EQ(Read_Whole_Number(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(Whole_Number_Or(std::string_view("x"), -1), -1);
}

TEST(Trim, RemovesBlanksAndControlCharactersOnly)
{
    // Spaces and control characters go only at the two ends; the inner space stays.
    EXPECT_EQ(Trim_Blanks(QStringLiteral("\t\r\n a b \x01\x1f ")), QStringLiteral("a b"));
    // A no-break space does not count as a blank.
    EXPECT_EQ(Trim_Blanks(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0"));
    EXPECT_EQ(Trim_Blanks(std::string_view(" \n\t ")), std::string_view(""));
    // The string_view form also leaves byte 0x7F in place.
    EXPECT_EQ(Trim_Blanks(std::string_view("\x7f x\x7f")), std::string_view("\x7f x\x7f"));
}

TEST(ShownText, EscapesWhatCouldSteerATerminalAndCutsByCharacters)
{
    const struct {
        QString text;
        int max;
        QString shown;
    } cases[] = {
        {"plain", 40, "\"plain\""},
        {QString::fromUtf8("a\x1b[1m\xc2\x9b\xe2\x80\xae\xe2\x81\xa6\xe2\x80\xa8\xef\xbb\xbf\\\"\r\n\t"), 40,
            "\"a\\x1b[1m\\x9b\\u202e\\u2066\\u2028\\ufeff\\\\\\\"\\r\\n\\t\""},
        {QString::fromUtf8("\xf3\xa0\x80\x81x"), 40, "\"\\U000e0001x\""},
        {"abcd", 4, "\"abcd\""},
        {"abcde", 4, "\"abcd\"..."},
        // A character outside the first plane is one character, never split.
        {QString::fromUtf8("\xf0\x9f\x94\xa5\xf0\x9f\x94\xa5\xf0\x9f\x94\xa5"), 2,
            QString::fromUtf8("\"\xf0\x9f\x94\xa5\xf0\x9f\x94\xa5\"...")},
        {"", 4, "\"\""},
    };
    for (const auto& c : cases) {
        // Shown_Excerpt cuts after max characters, counts a character outside the first plane as
        // one, and puts ... after the closing quote.
        EXPECT_EQ(Shown_Excerpt(c.text, c.max), c.shown) << qPrintable(c.text);
        // A text that is not cut must read the same through Shown_Text.
        if (!c.shown.endsWith("..."))
            EXPECT_EQ(Shown_Text(c.text), c.shown) << qPrintable(c.text);
    }
}
