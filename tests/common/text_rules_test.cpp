#include "common/text_rules.h"

#include <gtest/gtest.h>

using namespace velota;

TEST(WholeNumber, ReadsTheCommonForms)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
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
    EXPECT_EQ(Trim_Blanks(QStringLiteral("\t\r\n a b \x01\x1f ")), QStringLiteral("a b"));
    EXPECT_EQ(Trim_Blanks(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0"));
    EXPECT_EQ(Trim_Blanks(std::string_view(" \n\t ")), std::string_view(""));
    EXPECT_EQ(Trim_Blanks(std::string_view("\x7f x\x7f")), std::string_view("\x7f x\x7f"));
}
