/*
 * Runs the velota-cli executable through QProcess and checks its exit code, standard output and
 * standard error. The commands tested are help, version, an unknown command, messages, dump,
 * check, compile and topics import. For check, the tests expect 0 when the project passes, 1 when
 * a verdict fails, and 2 when input cannot be read; advice follows the verdict as "warning: "
 * lines. The last test limits file size in the child process to check that a failed write names
 * the file and keeps the old files.
 */
#include "lang/message_table.h"
#include "state/run_state.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace velota;

namespace {

struct Cli_Run {
    int code;
    QByteArray out;
    QByteArray err;
};

// Blocks for up to 60 seconds, then reads stdout and stderr in one go after the process has ended.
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
    // Drops empty lines and lines that start with "warning: ": for example, "Error NTP!!
    // ...\nwarning: Bank 2: ...\n" becomes "Error NTP!! ...\n", and a run with only warnings gives
    // an empty verdict.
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

    EXPECT_TRUE(help.out.contains("--version")) << help.out.constData();
    const Cli_Run version = Cli({"--version"});
    EXPECT_EQ(version.code, 0);
    // The version output must be exactly "velota-cli ", the version string and one newline, with
    // nothing else on stdout.
    EXPECT_EQ(version.out, "velota-cli " + Software_Version.toUtf8() + "\n");

    const Cli_Run unknown = Cli({"frobnicate"});
    EXPECT_NE(unknown.code, 0);
    EXPECT_TRUE(unknown.err.contains("unknown command")) << unknown.err.constData();
}

TEST(Cli, MessagesPrintsALanguageFileOfTheBuiltInTable)
{
    const Cli_Run run = Cli({"messages"});
    ASSERT_EQ(run.code, 0) << run.err.constData();
    // The whole output must match the built-in language file byte for byte; the two lines below
    // are matched with a leading newline so that each is a whole line.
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
        // The file is resized to 524289 bytes, one byte more than the 524288 that the check later
        // names as the size of bank 2.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(524288 + 1));
    }
    // A FIFO, a link to /dev/zero, a directory and the oversized file: each must give exit code 1,
    // nothing on stdout, and exactly one stderr line that starts with the path.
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
    // The file is truncated on every write, so each step sees only its own XML.
    const auto write = [&](const QByteArray& xml) {
        QFile f(pargen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
    };

    // No file: the defaults, whose empty poll time fails.
    Cli_Run run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(Verdict(run.out), "Error NTP!! Poll Time must be between 0 and 10000000 seconds\n");

    // Port 10000 is in range but is still refused, as the message says.
    write("<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL><NTP_Poll_Time>0</NTP_Poll_Time><Ethernet_TCP_Port>10000</Ethernet_TCP_Port></Par_Gen>");
    run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(Verdict(run.out), "Error Ethernet!! TCP Port must be between 0 and 65535 and different from 10000\n");

    // This step passes: exit code 0 and no verdict lines, though warnings may still follow.
    write("<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL><NTP_Poll_Time>0</NTP_Poll_Time></Par_Gen>");
    run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 0) << run.out.constData() << run.err.constData();
    EXPECT_TRUE(Verdict(run.out).isEmpty());

    // What cannot be read is no verdict on the parameters.
    write("<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL><NTP_Poll_Time>0</NTP_Poll_Time>");
    // Without the closing tag the file cannot be read, which gives exit code 2 and names the file;
    // a missing project folder and a missing argument also give 2.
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
    // The two rows differ only in the Template attribute, and the check rejects that value in the
    // third row.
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

    // A row with only a Topic cannot be read: exit code 2, nothing on stdout, and stderr names the
    // file and the missing Retained attribute.
    topics("<row Topic=\"t\"/>");
    run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("MQTT_Set_Topic.xml") && run.err.contains("Retained")) << run.err.constData();
}

// The topic file as the compile and the editor's next save would take it:
// refusals are errors, and whatever would be dropped or changed is a
// warning naming the file, the table and the row.
TEST(Cli, CheckTellsWhatTheCompileAndTheEditorWouldDoWithTheTopics)
{
    QTemporaryDir project;
    const auto write = [&](const char* name, const QByteArray& xml) {
        QFile f(project.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
    };
    write("ParGen.xml", "<Par_Gen><NTP_Poll_Time>0</NTP_Poll_Time><MQTT_Server_URL>broker</MQTT_Server_URL></Par_Gen>");
    // Builds one complete row; QoS defaults to "0", and the extra text replaces both template
    // attributes, so a caller can leave one out.
    const auto row = [](const QByteArray& topic, const QByteArray& qos = "0",
                         const QByteArray& extra = "Template=\"\" InputTemplate=\"\"") {
        return "<row Topic=\"" + topic + "\" Retained=\"N\" QoS=\"" + qos + "\" IPAddress=\"1.2.3.4\" Port=\"1\" " + extra
            + " Mnemonic=\"m\"/>";
    };
    const auto topics = [&](const QByteArray& publish, const QByteArray& subscribe = {}) {
        write("MQTT_Set_Topic.xml", "<MQTT_Set_Topic><MQTT_Publish>" + publish + "</MQTT_Publish><MQTT_Subscribe>"
                + subscribe + "</MQTT_Subscribe></MQTT_Set_Topic>");
    };
    // Sixty rows named t/1 to t/60, which is ten more than the 50 the check accepts without a
    // warning.
    QByteArray sixty;
    for (int i = 1; i <= 60; ++i)
        sixty += row("t/" + QByteArray::number(i));
    struct Case {
        const char* what;
        QByteArray publish, subscribe;
        int code;
        QByteArray verdict;
        // For a failing case, verdict is a part of the verdict text, not the whole of it.
        QByteArray warning; // a part of one warning line; empty: none at all
    };
    const Case cases[] = {
        {"60 rows", sixty, {}, 0, {}, "MQTT_Set_Topic.xml: MQTT_Publish table, rows 51 to 60 are past row 50"},
        {"an empty topic in the middle", row("t/1") + row("") + row("t/3"), {}, 0, {},
            "MQTT_Set_Topic.xml: MQTT_Publish table, row 2 has no topic: rows 2 to 3 are dropped"},
        {"a missing template", row("t/1", "0", "InputTemplate=\"\""), {}, 0, {},
            "row 1 has no Template attribute: the image gets \"$VALUE$\""},
        {"QoS 9", row("t/1", "9"), {}, 1, "Error row 1!! [MQTT Publish] QoS must be 0, 1 or 2\n", {}},
        {"empty QoS", row("t/1", ""), {}, 1, "Error row 1!! [MQTT Publish] QoS must be 0, 1 or 2\n", {}},
        {"publish wildcard", row("a/#"), {}, 1,
            "Error row 1!! [MQTT Publish] Topic must not hold the wildcards + or #\n", {}},
        {"filter with # inside", {}, row("a/#/b"), 1,
            "Error row 1!! [MQTT Subscribe] Topic: # may only be the whole last level and + only a whole level\n", {}},
        {"sound filter", {}, row("a/+/b/#", "2"), 0, {}, {}},
        {"a 1 MB topic", row(QByteArray(1 << 20, 'x')), {}, 1,
            "more than the 524288 bytes of bank 2", {}},
    };
    for (const Case& c : cases) {
        topics(c.publish, c.subscribe);
        const Cli_Run run = Cli({"check", project.path()});
        EXPECT_EQ(run.code, c.code) << c.what << "\n" << run.out.constData() << run.err.constData();
        if (c.code == 0)
            EXPECT_TRUE(Verdict(run.out).isEmpty()) << c.what << "\n" << run.out.constData();
        else
            EXPECT_TRUE(Verdict(run.out).contains(c.verdict)) << c.what << "\n" << run.out.constData();
        // Only warnings about MQTT_Set_Topic.xml are counted, so other advice, such as bank usage,
        // does not affect the check for exactly one warning.
        QList<QByteArray> topic_warnings;
        for (const QByteArray& line : run.out.split('\n')) {
            if (line.startsWith("warning: MQTT_Set_Topic.xml"))
                topic_warnings.append(line);
        }
        if (c.warning.isEmpty())
            EXPECT_TRUE(topic_warnings.isEmpty()) << c.what << "\n" << run.out.constData();
        else
            EXPECT_TRUE(topic_warnings.size() == 1 && topic_warnings[0].contains(c.warning)) << c.what << "\n" << run.out.constData();
    }
}

// As `prlimit --fsize` runs it: every write past `bytes` is refused by the
// system, which by default also stops the process with SIGXFSZ.
Cli_Run Cli_With_File_Size_Limit(rlim_t bytes, const QStringList& args)
{
    QProcess p;
    // The modifier runs in the child after the fork and before the exec, so the 1024-byte limit
    // applies only to the CLI and not to the test process.
    p.setChildProcessModifier([bytes] {
        const rlimit limit {bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(VELOTA_CLI), args);
    p.waitForFinished(60000);
    // A run stopped by a signal, such as SIGXFSZ, becomes -1, so it cannot pass as the expected
    // exit code 2.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
        p.readAllStandardError()};
}

TEST(Cli, AWritePastTheFileSizeLimitNamesTheFileAndLeavesTheOldOnes)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("project");
    const QString bin = project + "/bin";
    const QString sheets = dir.filePath("sheets");
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(sheets));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(project + "/ParGen.xml", "<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL></Par_Gen>");
    const QByteArray old_topics = "<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe/></MQTT_Set_Topic>";
    write(project + "/MQTT_Set_Topic.xml", old_topics);
    write(bin + "/bank1.bin", "old bank 1");
    write(bin + "/bank2.bin", "old bank 2");
    QByteArray sheet = "Topic,Retained,QoS,IPAddress,Template,Mnemonic\r\n";
    // Twenty rows make the imported topic file larger than the 1024-byte limit; for compile, the
    // 2048-byte bank1 goes past the limit on its own.
    for (int row = 1; row <= 20; ++row)
        sheet += "plant/line/" + QByteArray::number(row) + ",Y,1,1.2.3.4,$VALUE$,m\r\n";
    write(sheets + "/MQTT_Publish.csv", sheet);

    const struct {
        const char* what;
        QStringList args;
        QString file; // the file the write fails on
    } cases[] = {
        {"compile", {"compile", project}, bin + "/bank1.bin"},
        {"topics import", {"topics", "import", project, sheets}, project + "/MQTT_Set_Topic.xml"},
    };
    for (const auto& c : cases) {
        const Cli_Run run = Cli_With_File_Size_Limit(1024, c.args);
        EXPECT_EQ(run.code, 2) << c.what << "\n" << run.out.constData() << run.err.constData();
        EXPECT_TRUE(run.err.contains(("Cannot write " + c.file + ": ").toUtf8())) << c.what << "\n" << run.err.constData();
        // No temporary (".bank1.bin.XXXXXX") stays behind; the lock file may.
        for (const QString& folder : {project, bin}) {
            const QStringList hidden = QDir(folder)
                                           .entryList(QDir::Files | QDir::Hidden)
                                           .filter(QRegularExpression("^\\..+\\.[A-Za-z0-9]{6}$"));
            EXPECT_TRUE(hidden.isEmpty()) << c.what << ": " << qPrintable(hidden.join(' '));
        }
        QFile bank1(bin + "/bank1.bin"), bank2(bin + "/bank2.bin"), topics(project + "/MQTT_Set_Topic.xml");
        ASSERT_TRUE(bank1.open(QIODevice::ReadOnly) && bank2.open(QIODevice::ReadOnly) && topics.open(QIODevice::ReadOnly));
        // The old banks and topic file must keep their contents byte for byte after either failed
        // command.
        EXPECT_EQ(bank1.readAll(), "old bank 1") << c.what;
        EXPECT_EQ(bank2.readAll(), "old bank 2") << c.what;
        EXPECT_EQ(topics.readAll(), old_topics) << c.what;
    }
}
