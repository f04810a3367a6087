#include "cli/commands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velota::cli {
namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Cli_Compile, WritesBothBanksIntoTheProjectBinFolder)
{
    QTemporaryDir project;
    Put(project.filePath(QStringLiteral("ParGen.xml")), "<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL></Par_Gen>");
    ASSERT_EQ(Run_Compile({project.path()}), 0);
    const QString bank1 = project.filePath(QStringLiteral("bin/bank1.bin"));
    const QString bank2 = project.filePath(QStringLiteral("bin/bank2.bin"));
    EXPECT_EQ(Read(bank1).size(), 2048);
    EXPECT_EQ(Read(bank2).size(), 215);
    EXPECT_EQ(Run_Dump({bank1, bank2}), 0);
}

TEST(Cli_Compile, OutFolderIsCreated)
{
    QTemporaryDir project;
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("a/b"));
    ASSERT_EQ(Run_Compile({project.path(), QStringLiteral("--out"), target}), 0);
    EXPECT_EQ(Read(target + QStringLiteral("/bank1.bin")).size(), 2048);
    EXPECT_FALSE(QDir(project.filePath(QStringLiteral("bin"))).exists());
}

TEST(Cli_Compile, FailureWritesNothing)
{
    QTemporaryDir project;
    QTemporaryDir out;
    ASSERT_EQ(Run_Compile({project.path()}), 0);
    const QString bank1 = project.filePath(QStringLiteral("bin/bank1.bin"));
    const QString bank2 = project.filePath(QStringLiteral("bin/bank2.bin"));
    const QByteArray old1 = Read(bank1);
    const QByteArray old2 = Read(bank2);

    Put(project.filePath(QStringLiteral("ParGen.xml")), "<Par_Gen><MQTT_Server_URL>changed</MQTT_Server_URL></Par_Gen>");
    Put(project.filePath(QStringLiteral("MQTT_Set_Topic.xml")),
        "<r><MQTT_Publish><row Topic='t' Retained='N' QoS='0'/></MQTT_Publish><MQTT_Subscribe/></r>");
    EXPECT_NE(Run_Compile({project.path()}), 0);
    EXPECT_EQ(Read(bank1), old1);
    EXPECT_EQ(Read(bank2), old2);
    EXPECT_EQ(QDir(project.filePath(QStringLiteral("bin"))).entryList(QDir::Files).size(), 2);

    const QString target = out.filePath(QStringLiteral("never"));
    EXPECT_NE(Run_Compile({project.path(), QStringLiteral("--out"), target}), 0);
    EXPECT_FALSE(QDir(target).exists());
}

TEST(Cli_Compile, BadArguments)
{
    QTemporaryDir dir;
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
    QByteArray bytes = Read(bank1);
    bytes[0x30] = 1;
    Put(bank1, bytes);
    EXPECT_EQ(Run_Dump({bank1}), 1);
    EXPECT_EQ(Run_Dump({dir.filePath(QStringLiteral("none.bin"))}), 1);
    EXPECT_EQ(Run_Dump({}), 2);
}

} // namespace
} // namespace velota::cli
