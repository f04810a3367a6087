#include "lang/message_table.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// The verdict alone: check adds its advice as "warning:" lines after it.
QByteArray Verdict(const QByteArray& out)
{
    QByteArray verdict;
    for (const QByteArray& line : out.split('\n')) {
        if (!line.isEmpty() && !line.startsWith("warning: "))
            verdict += line + '\n';
    }
    return verdict;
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

// Each is refused at once with a line that names it: none may hang dump or
// make it allocate more than the largest bank.
TEST(Cli, DumpRefusesWhatIsNoBankFile)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.bin"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.bin"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString large = dir.filePath(QStringLiteral("large.bin"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(524288 + 1));
    }
    for (const QString& path : {fifo, zero, dir.path(), large}) {
        const Cli_Run run = Cli({QStringLiteral("dump"), path});
        EXPECT_EQ(run.code, 1) << path.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
        EXPECT_TRUE(run.err.startsWith(QFile::encodeName(path)) && run.err.count('\n') == 1) << run.err.constData();
    }
}

TEST(Cli, CheckPrintsTheEditorsFirstFailure)
{
    QTemporaryDir project;
    const QString pargen = project.filePath("ParGen.xml");
    const auto write = [&](const QByteArray& xml) {
        QFile f(pargen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
    };

    // No file: the defaults, whose empty poll time fails.
    Cli_Run run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(Verdict(run.out), "Error NTP!! Poll Time must be between 0 and 10000000 seconds\n");

    write("<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL><NTP_Poll_Time>0</NTP_Poll_Time><Ethernet_TCP_Port>10000</Ethernet_TCP_Port></Par_Gen>");
    run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(Verdict(run.out), "Error Ethernet!! TCP Port must be between 0 and 65535 and different from 10000\n");

    write("<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL><NTP_Poll_Time>0</NTP_Poll_Time></Par_Gen>");
    run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 0) << run.out.constData() << run.err.constData();
    EXPECT_TRUE(Verdict(run.out).isEmpty());

    // What cannot be read is no verdict on the parameters.
    write("<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL><NTP_Poll_Time>0</NTP_Poll_Time>");
    run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains("ParGen.xml")) << run.err.constData();
    EXPECT_EQ(Cli({"check", project.filePath("missing")}).code, 2);
    EXPECT_EQ(Cli({"check"}).code, 2);
}

TEST(Cli, CheckRunsTheTopicChecksAfterTheParameters)
{
    QTemporaryDir project;
    const auto write = [&](const char* name, const QByteArray& xml) {
        QFile f(project.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
    };
    const QByteArray good_row = "<row Topic=\"t\" Retained=\"Y\" QoS=\"0\" IPAddress=\"1.2.3.4\" Mnemonic=\"m\"/>";
    const QByteArray bad_row = "<row Topic=\"t\" Retained=\"Y\" QoS=\"0\" IPAddress=\"1.2.3.4\" Template=\"$VALUE\" Mnemonic=\"m\"/>";
    const auto topics = [&](const QByteArray& rows) {
        write("MQTT_Set_Topic.xml", "<MQTT_Set_Topic><MQTT_Publish>" + rows + "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
    };

    // A parameter failure comes first.
    topics(good_row + good_row + bad_row);
    Cli_Run run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(Verdict(run.out), "Error NTP!! Poll Time must be between 0 and 10000000 seconds\n");

    write("ParGen.xml", "<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL><NTP_Poll_Time>0</NTP_Poll_Time></Par_Gen>");
    run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(Verdict(run.out), "Error row 3!! [MQTT Publish] Template not Correct, Check the Keywords\n");

    topics(good_row);
    run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 0) << run.out.constData() << run.err.constData();
    EXPECT_TRUE(Verdict(run.out).isEmpty());

    topics("<row Topic=\"t\"/>");
    run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("MQTT_Set_Topic.xml") && run.err.contains("Retained")) << run.err.constData();
}
