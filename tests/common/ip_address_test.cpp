/*
 * Checks the dotted IPv4 readers. Split_IP_Address fills four parts and says whether they make a
 * valid address, and Address_Number packs an address into 32 bits from either QString or UTF-8
 * text. It also checks the two names that Variant_Interfaces lists.
 */
#include "common/ip_address.h"

#include <gtest/gtest.h>

namespace velota {
namespace {

TEST(Split_IP_Address, ValidityAndParts)
{
    struct Case {
        const char* text;
        bool valid;
        std::array<const char*, 4> parts;
    };
    const Case cases[] = {
        {" 192 . 168 . 2 . 205 ", true, {"192", "168", "2", "205"}},
        {"010.0.0.255", true, {"010", "0", "0", "255"}},
        {"1.2.3", false, {"1", "2", "?", "?"}},           // the missing part stays as the caller had it
        {"1.2.3.256", false, {"1", "2", "3", "256"}},
        {"1.2.3.4.5", false, {"1", "2", "3", "4.5"}},     // the fourth part keeps further dots
        {"1..3.4", false, {"1", "", "3", "4"}},
        {"1.2.3.x", false, {"1", "2", "3", "x"}},
        {"1.2.3.-1", false, {"1", "2", "3", "-1"}},
        {"", false, {"?", "?", "?", "?"}},
    };
    for (const Case& c : cases) {
        std::array<QString, 4> parts;
        // The "?" fill shows which parts the split leaves untouched.
        parts.fill(QStringLiteral("?"));
        EXPECT_EQ(Split_IP_Address(QString::fromLatin1(c.text), parts), c.valid) << c.text;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(parts[i], QString::fromLatin1(c.parts[i])) << c.text << " part " << i;
    }
}

TEST(Address_Number, PacksFirstPartHighestOrZeroWhenInvalid)
{
    // 192, 168, 1 and 10 are C0, A8, 01 and 0A in hex, with the first part in the top byte; blanks
    // around the text are ignored.
    EXPECT_EQ(Address_Number(QStringLiteral(" 192.168.1.10 ")), 0xC0A8010Au);
    // Leading zeros still read as decimal, so 010 gives 10.
    EXPECT_EQ(Address_Number(QStringLiteral("010.0.0.1")), 0x0A000001u);
    EXPECT_EQ(Address_Number(QStringLiteral("255.255.255.255")), 0xFFFFFFFFu);
    // A short or out-of-range address gives 0, the same as no text.
    EXPECT_EQ(Address_Number(QStringLiteral("192.168.1")), 0u);
    EXPECT_EQ(Address_Number(QStringLiteral("192.168.1.300")), 0u);
    EXPECT_EQ(Address_Number(QString()), 0u);
    // Files give the same reading from their UTF-8 bytes.
    EXPECT_EQ(Address_Number(std::string_view(" 192 . 168.1.10\t")), 0xC0A8010Au);
    EXPECT_EQ(Address_Number(std::string_view("1.2.3.4.5")), 0u);
    EXPECT_EQ(Address_Number(std::string_view("")), 0u);
}

TEST(Variant_Interfaces, NamesBothSides)
{
    QStringList names;
    EXPECT_EQ(Variant_Interfaces(&names), 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("MQTT"), QStringLiteral("Ethernet")}));
}

} // namespace
} // namespace velota
