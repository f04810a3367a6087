/*
 * Tests how a typed IPv4 address is read into four parts for the update dialog, and two rules from
 * boot_rules. Split_IP_Address_For_Update takes the text and the previous split. It reports the
 * parts found, whether the address is valid and how many parts it filled; parts it did not reach
 * keep their previous text.
 */
#include "update/address_text.h"
#include "update/boot_rules.h"

#include <gtest/gtest.h>

using namespace velota;

TEST(Split_IP_Address_For_Update, Reads_Parts_And_Validity)
{
    struct Case {
        const char* text;
        bool valid;
        int found;
        const char* parts[4];
    };
    // Spaces around parts are trimmed and leading zeros kept. Beyond four parts, the rest stays in
    // the fourth ("4.5"). "1.2.3" fills only two parts and leaves the last two as they were. Empty
    // text fills none.
    const Case cases[] = {
        {" 192 . 168 . 2 . 205 ", true, 4, {"192", "168", "2", "205"}},
        {"010.0.0.1", true, 4, {"010", "0", "0", "1"}},
        {"1.2.3", false, 2, {"1", "2", "keep", "keep"}},
        {"1.2.3.256", false, 4, {"1", "2", "3", "256"}},
        {"1.2.3.4.5", false, 4, {"1", "2", "3", "4.5"}},
        {"1.2..4", false, 4, {"1", "2", "", "4"}},
        {"a.2.3.4", false, 4, {"a", "2", "3", "4"}},
        {"-1.2.3.4", false, 4, {"-1", "2", "3", "4"}},
        {"", false, 0, {"keep", "keep", "keep", "keep"}},
    };
    // Every previous part is "keep", so the expected parts show which ones the split left alone.
    Split_Address previous;
    for (QString& part : previous.parts)
        part = QStringLiteral("keep");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Split_Address split = Split_IP_Address_For_Update(QString::fromLatin1(c.text), previous);
        EXPECT_EQ(split.valid, c.valid);
        EXPECT_EQ(split.found, c.found);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(split.parts[i], QString::fromLatin1(c.parts[i])) << i;
    }
}

TEST(Boot_Rules, Opening_Fields_Come_From_A_Valid_Remembered_Address_Only)
{
    const Address_Fields current {"9", "8", "7", "6"};
    // A valid remembered address fills the fields after trimming; an invalid or empty one leaves
    // the current fields.
    EXPECT_EQ(Fields_For_Opening(" 10 . 0.0.1", current), (Address_Fields {"10", "0", "0", "1"}));
    EXPECT_EQ(Fields_For_Opening("10.0.0.300", current), current);
    EXPECT_EQ(Fields_For_Opening("", current), current);
    // Typed text goes into the job as typed, leading zeros included.
    EXPECT_EQ(Join_Address_Fields({"192", "168", "002", ""}), "192.168.002.");
}

TEST(Boot_Rules, Failed_Check_Message_Follows_Last_Try)
{
    // Only 2 gives 1036; 0 and 1 both give 1037.
    EXPECT_EQ(Failed_Check_Message(2), 1036);
    EXPECT_EQ(Failed_Check_Message(0), 1037);
    // An echo that broke after an answered try is still an unusable echo.
    EXPECT_EQ(Failed_Check_Message(1), 1037);
}
