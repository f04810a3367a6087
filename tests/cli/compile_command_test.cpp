/*
 * Tests the compile and dump commands by calling Run_Compile and Run_Dump in the test process. One
 * test instead starts the built executable twice at once. Compile_Output wraps Run_Compile in
 * gtest's stdout capture, so a test can compare the printed lines word for word. Each test works
 * in temporary folders, writes only the project files it needs, and reads the banks back to
 * compare sizes or bytes. The expected exit codes are 0 on success, 1 for a missing project folder
 * or an unreadable bank, and 2 for wrong arguments.
 */
#include "cli/commands.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"

namespace velota::cli {
namespace {

using velota::testing::Read_File;
using velota::testing::Write_File;

// Runs the compile and returns what it printed on standard output.
QString Compile_Output(const QStringList& args, int* code)
{
    ::testing::internal::CaptureStdout();
    *code = Run_Compile(args);
    // Reading the capture also ends it, so it must come after Run_Compile returns. If it were left
    // open, later output would be swallowed into the next capture.
    return QString::fromStdString(::testing::internal::GetCapturedStdout());
}

TEST(Cli_Compile, WritesBothBanksIntoTheProjectBinFolderAndSaysSo)
{
    QTemporaryDir project;
    // Only ParGen.xml exists, holding just MQTT_Server_URL. The missing topic file is reported
    // below and replaced by its defaults.
    Write_File(project.filePath(QStringLiteral("ParGen.xml")), "<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL></Par_Gen>");
    int code = -1;
    const QString printed = Compile_Output({project.path()}, &code);
    ASSERT_EQ(code, 0);
    const QString bank1 = project.filePath(QStringLiteral("bin/bank1.bin"));
    const QString bank2 = project.filePath(QStringLiteral("bin/bank2.bin"));
    // The test pins both sizes: 2048 bytes for bank 1 and, for this project, 215 bytes for bank 2.
    EXPECT_EQ(Read_File(bank1).size(), 2048);
    EXPECT_EQ(Read_File(bank2).size(), 215);
    // The missing topic file is named: the image holds its defaults.
    EXPECT_EQ(printed,
        project.filePath(QStringLiteral("MQTT_Set_Topic.xml"))
            + QStringLiteral(" does not exist: its defaults were compiled in its place.\n"
                             "Wrote %1 (2048 bytes)\nWrote %2 (215 bytes)\n")
                  .arg(bank1, bank2));
    // The dump reader must accept the pair the compile just wrote, as a round trip.
    EXPECT_EQ(Run_Dump({bank1, bank2}), 0);

    // Empty publish and subscribe tables are enough for the file to count as present, so the note
    // disappears.
    Write_File(project.filePath(QStringLiteral("MQTT_Set_Topic.xml")), "<r><MQTT_Publish/><MQTT_Subscribe/></r>");
    EXPECT_FALSE(Compile_Output({project.path()}, &code).contains(QStringLiteral("does not exist")));
    EXPECT_EQ(code, 0);
}

TEST(Cli_Compile, OutFolderIsCreated)
{
    QTemporaryDir project;
    QTemporaryDir out;
    // The target is two levels below a fresh folder, so the compile must create both intermediate
    // folders.
    const QString target = out.filePath(QStringLiteral("a/b"));
    int code = -1;
    const QStringList lines
        = Compile_Output({project.path(), QStringLiteral("--out"), target}, &code).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(Read_File(target + QStringLiteral("/bank1.bin")).size(), 2048);
    // With --out, the project's own bin folder is never created.
    EXPECT_FALSE(QDir(project.filePath(QStringLiteral("bin"))).exists());
    // The project is empty, so there are two "does not exist" notes, one for each file, then two
    // "Wrote" lines: four in all.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(project.filePath(QStringLiteral("ParGen.xml")) + " does not exist"));
    EXPECT_TRUE(lines[1].startsWith(project.filePath(QStringLiteral("MQTT_Set_Topic.xml")) + " does not exist"));
    EXPECT_EQ(lines[2], QStringLiteral("Wrote %1/bank1.bin (2048 bytes)").arg(target));
    // Only the start is checked, because this test does not fix bank 2's size.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Wrote %1/bank2.bin (").arg(target)));
}

TEST(Cli_Compile, FailureWritesNothing)
{
    QTemporaryDir project;
    QTemporaryDir out;
    // A first, successful compile leaves a pair whose bytes the failed compile must not touch.
    ASSERT_EQ(Run_Compile({project.path()}), 0);
    const QString bank1 = project.filePath(QStringLiteral("bin/bank1.bin"));
    const QString bank2 = project.filePath(QStringLiteral("bin/bank2.bin"));
    const QByteArray old1 = Read_File(bank1);
    const QByteArray old2 = Read_File(bank2);

    Write_File(project.filePath(QStringLiteral("ParGen.xml")), "<Par_Gen><MQTT_Server_URL>changed</MQTT_Server_URL></Par_Gen>");
    // Both files change. If either bank were written before the failure, it would differ from old1
    // or old2.
    Write_File(project.filePath(QStringLiteral("MQTT_Set_Topic.xml")),
        "<r><MQTT_Publish><row Topic='t' Retained='N' QoS='0'/></MQTT_Publish><MQTT_Subscribe/></r>");
    EXPECT_NE(Run_Compile({project.path()}), 0);
    EXPECT_EQ(Read_File(bank1), old1);
    EXPECT_EQ(Read_File(bank2), old2);
    // Exactly the two banks remain in bin, with no leftover extra file from the failed attempt.
    EXPECT_EQ(QDir(project.filePath(QStringLiteral("bin"))).entryList(QDir::Files).size(), 2);

    const QString target = out.filePath(QStringLiteral("never"));
    // A failing compile with --out must not create the target folder either.
    EXPECT_NE(Run_Compile({project.path(), QStringLiteral("--out"), target}), 0);
    EXPECT_FALSE(QDir(target).exists());
}

TEST(Cli_Compile, TwoCompilesIntoOneFolderLeaveAMatchingPair)
{
    // Two projects that differ in both banks, and the pair each one writes.
    QTemporaryDir work;
    // Each project gets its own folder and is first compiled alone, to record the pair it writes.
    const QString projects[2] = {work.filePath(QStringLiteral("a")), work.filePath(QStringLiteral("b"))};
    QByteArray pairs[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(QDir().mkpath(projects[i]));
        Write_File(projects[i] + QStringLiteral("/ParGen.xml"),
            i == 0 ? "<Par_Gen><Eth_Conn_Device_Name>first</Eth_Conn_Device_Name><MQTT_Server_URL>a</MQTT_Server_URL></Par_Gen>"
                   : "<Par_Gen><Eth_Conn_Device_Name>second</Eth_Conn_Device_Name><MQTT_Server_URL>bb</MQTT_Server_URL></Par_Gen>");
        const QString alone = work.filePath(QStringLiteral("alone%1").arg(i));
        ASSERT_EQ(Run_Compile({projects[i], QStringLiteral("--out"), alone}), 0);
        // The pair is stored as bank 1 followed by bank 2, so one byte array stands for a whole
        // compile result.
        pairs[i] = Read_File(alone + QStringLiteral("/bank1.bin")) + Read_File(alone + QStringLiteral("/bank2.bin"));
    }
    // Bank 1 is 2048 bytes, so left(2048) is bank 1 and mid(2048) is bank 2. Both halves must
    // differ, otherwise a mixed pair could not be told apart.
    ASSERT_NE(pairs[0].left(2048), pairs[1].left(2048));
    ASSERT_NE(pairs[0].mid(2048), pairs[1].mid(2048));

    const QString out = work.filePath(QStringLiteral("shared"));
    // The race is repeated 30 times to give the two processes many chances to interleave.
    for (int round = 0; round < 30; ++round) {
        QProcess runs[2];
        for (int i = 0; i < 2; ++i)
            runs[i].start(QStringLiteral(VELOTA_CLI), {QStringLiteral("compile"), projects[i], QStringLiteral("--out"), out});
        int succeeded = 0;
        for (QProcess& run : runs) {
            ASSERT_TRUE(run.waitForFinished(60000));
            // The bool adds 0 or 1. A crash or a non-zero exit counts as a failure.
            succeeded += run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
        }
        // The second waits for the first; neither may report success for a
        // pair it did not leave behind.
        EXPECT_EQ(succeeded, 2) << "round " << round;
        const QByteArray found = Read_File(out + QStringLiteral("/bank1.bin")) + Read_File(out + QStringLiteral("/bank2.bin"));
        // The folder must hold one whole reference pair, never bank 1 from one project and bank 2
        // from the other.
        ASSERT_TRUE(found == pairs[0] || found == pairs[1]) << "round " << round << ": bank 1 and bank 2 of different compiles";
    }
}

TEST(Cli_Compile, BadArguments)
{
    QTemporaryDir dir;
    // No arguments, --out with no value after it, and two project paths are each usage errors,
    // giving exit 2. A project folder that does not exist gives 1.
    EXPECT_EQ(Run_Compile({}), 2);
    EXPECT_EQ(Run_Compile({dir.path(), QStringLiteral("--out")}), 2);
    EXPECT_EQ(Run_Compile({dir.path(), dir.path()}), 2);
    EXPECT_EQ(Run_Compile({dir.filePath(QStringLiteral("missing"))}), 1);
}

TEST(Cli_Dump, CorruptOrUnreadableFilesFail)
{
    QTemporaryDir dir;
    ASSERT_EQ(Run_Compile({dir.path()}), 0);
    const QString bank1 = dir.filePath(QStringLiteral("bin/bank1.bin"));
    QByteArray bytes = Read_File(bank1);
    // One byte at offset 0x30 of bank 1 is overwritten, and the dump must then refuse the file.
    bytes[0x30] = 1;
    Write_File(bank1, bytes);
    EXPECT_EQ(Run_Dump({bank1}), 1);
    // A file that does not exist also gives 1, while no arguments at all gives 2.
    EXPECT_EQ(Run_Dump({dir.filePath(QStringLiteral("none.bin"))}), 1);
    EXPECT_EQ(Run_Dump({}), 2);
}

} // namespace
} // namespace velota::cli
