/*
 * Tests the diff command, which compares two sides given as folders. A side can be a project
 * folder or a folder of compiled banks, such as a project's bin. Diff runs Run_Diff under stdout
 * and stderr capture and keeps only the exit code and stdout. Write_Project creates a project
 * whose URL and password the tests choose. The expected codes are 0 when the sides match, 1 when
 * they differ, and 2 when either side can't be read or the argument count is wrong.
 */
#include "cli/commands.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"

namespace velota::cli {
namespace {

using velota::testing::Read_File;
using velota::testing::Write_File;

struct Diff_Run {
    int code;
    QString out;
};

Diff_Run Diff(const QString& a, const QString& b)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = Run_Diff({a, b});
    const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());
    ::testing::internal::GetCapturedStderr();
    return {code, out};
}

void Write_Project(const QString& folder, const QByteArray& url, const QByteArray& password)
{
    QDir().mkpath(folder);
    Write_File(folder + "/ParGen.xml",
        "<Par_Gen><MQTT_Server_URL>" + url + "</MQTT_Server_URL><MQTT_Password>" + password + "</MQTT_Password></Par_Gen>");
    // Every project gets the same topic file, so differences come only from ParGen.xml.
    Write_File(folder + "/MQTT_Set_Topic.xml",
        "<r><MQTT_Publish><row Topic='t' Retained='N' QoS='0' Mnemonic='m'/></MQTT_Publish><MQTT_Subscribe/></r>");
}

TEST(Cli_Diff, ProjectAgainstItsOwnBanksIsIdentical)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p");
    Write_Project(project, "broker", "secret-one");
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(Run_Compile({project}), 0);
    ::testing::internal::GetCapturedStdout();
    // The bin folder holds banks compiled from these same files, so the diff finds nothing and
    // prints nothing.
    const Diff_Run same = Diff(project, project + "/bin");
    EXPECT_EQ(same.code, 0);
    EXPECT_EQ(same.out, QString());
}

TEST(Cli_Diff, DifferencesExitOneAndNeverShowASecret)
{
    QTemporaryDir dir;
    Write_Project(dir.filePath("a"), "old.example", "secret-one");
    Write_Project(dir.filePath("b"), "new.example", "secret-two");
    const Diff_Run run = Diff(dir.filePath("a"), dir.filePath("b"));
    EXPECT_EQ(run.code, 1);
    // The URL is shown with its old and new values. The password is reported only as changed, and
    // neither secret appears in the output.
    EXPECT_EQ(run.out,
        QStringLiteral("parameter MQTT_Server_URL: \"old.example\" \u2192 \"new.example\"\n"
                       "parameter MQTT_Password: changed\n"));
}

TEST(Cli_Diff, AnUnreadableSideExitsTwo)
{
    QTemporaryDir dir;
    Write_Project(dir.filePath("good"), "b", "p");
    QDir().mkpath(dir.filePath("empty"));
    QDir().mkpath(dir.filePath("corrupt"));
    // The sides are a missing folder, an empty folder, banks filled with 'x', a folder holding
    // bank 1 only, and a ParGen.xml with an unclosed element.
    Write_File(dir.filePath("corrupt/bank1.bin"), QByteArray(2048, 'x'));
    Write_File(dir.filePath("corrupt/bank2.bin"), QByteArray(300, 'x'));
    QDir().mkpath(dir.filePath("half"));
    Write_File(dir.filePath("half/bank1.bin"), QByteArray(2048, '\0'));
    QDir().mkpath(dir.filePath("broken"));
    Write_File(dir.filePath("broken/ParGen.xml"), "<Par_Gen>");
    for (const char* side : {"missing", "empty", "corrupt", "half", "broken"}) {
        SCOPED_TRACE(side);
        // Each bad side is tried in both positions, since either argument may be the unreadable
        // one.
        EXPECT_EQ(Diff(dir.filePath("good"), dir.filePath(side)).code, 2);
        EXPECT_EQ(Diff(dir.filePath(side), dir.filePath("good")).code, 2);
    }
    // A single argument is a usage error, giving exit 2.
    EXPECT_EQ(Run_Diff({dir.filePath("good")}), 2);
}

} // namespace
} // namespace velota::cli
