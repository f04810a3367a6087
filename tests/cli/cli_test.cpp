#include "lang/message_table.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace velota;

namespace {

struct Cli_Run {
    int code;
    QByteArray out;
    QByteArray err;
};

Cli_Run Cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VELOTA_CLI), args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace

TEST(Cli, HelpListsTheCommands)
{
    const Cli_Run help = Cli({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("messages")) << help.out.constData();

    const Cli_Run unknown = Cli({"frobnicate"});
    EXPECT_NE(unknown.code, 0);
    EXPECT_TRUE(unknown.err.contains("unknown command")) << unknown.err.constData();
}

TEST(Cli, MessagesPrintsALanguageFileOfTheBuiltInTable)
{
    const Cli_Run run = Cli({"messages"});
    ASSERT_EQ(run.code, 0) << run.err.constData();
    EXPECT_EQ(run.out, Built_In_Language_File());
    EXPECT_TRUE(run.out.contains("\nSTR9 =\xC2\xB6None Configuration Opened \xC2\xB6\n"));
    EXPECT_TRUE(run.out.contains("\nSTR18 =Error! Project not Valid\n"));
}
