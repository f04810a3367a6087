#include "update/boot_rules.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// The hint after "Device Not Found!" names the interface whose subnet holds
// the address, the narrowest of several, or says that none does.
TEST(Boot_Rules, Not_Found_Hint_Names_The_Interface_That_Reaches_The_Address)
{
    const QList<Local_Interface> interfaces {
        {"lo", 0x7F000001, 8},
        {"eth0", 0xC0A80214, 24},   // 192.168.2.20/24
        {"wide0", 0xC0A80001, 16},  // 192.168.0.1/16
    };
    const struct {
        const char* address;
        const char* says;
    } cases[] = {
        {"192.168.2.205", "reaches 192.168.2.205 through its network interface eth0 (subnet 192.168.2.0/24)"},
        {"192.168.7.1", "through its network interface wide0 (subnet 192.168.0.0/16)"},
        {"127.0.0.1", "through its network interface lo (subnet 127.0.0.0/8)"},
        {"10.0.0.9", "None of this computer's network interfaces is on a subnet that holds 10.0.0.9"},
    };
    for (const auto& c : cases) {
        const QString hint = Device_Not_Found_Hint(QLatin1String(c.address), interfaces);
        EXPECT_TRUE(hint.startsWith("Check that the device is switched on")) << hint.toStdString();
        EXPECT_TRUE(hint.contains(QLatin1String(c.says))) << c.address << ": " << hint.toStdString();
    }
    EXPECT_TRUE(Device_Not_Found_Hint("10.0.0.9", {}).contains("None of this computer's"));
    // The computer's own interfaces: the loopback holds 127.0.0.1.
    const std::optional<Local_Interface> loopback = Interface_For(0x7F000001, Local_Interfaces());
    ASSERT_TRUE(loopback.has_value());
    EXPECT_EQ(loopback->Prefix, 8);
}

// A log is read as any file from outside: only its last lines, only a
// regular file, nothing at all when it is too large.
TEST(Boot_Rules, Log_Tail_Keeps_The_Last_Lines_Of_A_Regular_File)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("u.log");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("one\r\ntwo\n\nthree\nfour\n");
    file.close();
    EXPECT_EQ(Log_Tail(log, 3), (QStringList {"two", "three", "four"}));
    EXPECT_EQ(Log_Tail(dir.filePath("missing.log"), 3), QStringList {});
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.log")).constData(), 0600), 0);
    EXPECT_EQ(Log_Tail(dir.filePath("fifo.log"), 3), QStringList {});

    Start_Result ended {true, true, 1, 0, 0};
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    EXPECT_TRUE(Program_End_Text("/x/Ethernet_Update", ended, 1000, log, before).endsWith("two\nthree\nfour"));
    // A log older than the run is not this run's.
    EXPECT_FALSE(Program_End_Text("/x/Ethernet_Update", ended, 1000, log, before.addSecs(3600)).contains("four"));
}
