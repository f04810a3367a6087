#include "update/boot_rules.h"

#include <gtest/gtest.h>

using namespace velota;

TEST(Boot_Rules, Opening_Fields_Come_From_A_Valid_Remembered_Address_Only)
{
    const Address_Fields current {"9", "8", "7", "6"};
    EXPECT_EQ(Fields_For_Opening(" 10 . 0.0.1", current), (Address_Fields {"10", "0", "0", "1"}));
    EXPECT_EQ(Fields_For_Opening("10.0.0.300", current), current);
    EXPECT_EQ(Fields_For_Opening("", current), current);
    // Typed text goes into the job as typed, leading zeros included.
    EXPECT_EQ(Join_Address_Fields({"192", "168", "002", ""}), "192.168.002.");
}

TEST(Boot_Rules, Failed_Check_Message_Follows_Last_Try)
{
    EXPECT_EQ(Failed_Check_Message(2), 1036);
    EXPECT_EQ(Failed_Check_Message(0), 1037);
    // An echo that broke after an answered try is still an unusable echo.
    EXPECT_EQ(Failed_Check_Message(1), 1037);
}
