// fleet generate, fleet compile and verify through the real executable, with
// a real broker on 127.0.0.1 and a simulated device publishing to it.

#include "fleet/fleet_compile.h"
#include "fleet/fleet_generate.h"
#include "fleet/fleet_verify.h"
#include "support/files.h"
#include "support/mosquitto_broker.h"
#include "support/simulated_device.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mosquitto.h>

#include <cstring>

using namespace velota;
using namespace velota::testing;

namespace {

struct Cli_Run {
    int code;
    QString out;
    QString err;
};

// The executable is run synchronously, with a wait of up to 60000 ms. Both streams are read only
// after that and decoded as UTF-8.
Cli_Run Cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VELOTA_CLI), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A template with a placeholder in the client ID and in both publish topics,
// and a workspace to generate into.
struct Fleet_Fixture {
    // The dir member must stay declared first. Members are initialised in declaration order, and
    // the paths below call dir.filePath.
    QTemporaryDir dir;
    QString tpl = dir.filePath("template");
    QString workspace = dir.filePath("ws");
    // Generate writes one folder per device into PROJECTS, inside the workspace.
    QString projects = dir.filePath("ws/PROJECTS");

    // The verify tests pass the broker's port and an XML fragment with a username and password.
    // Other tests keep 1883 and no fragment.
    explicit Fleet_Fixture(uint16_t port = 1883, const QByteArray& auth = {})
    {
        QDir().mkpath(tpl);
        QDir().mkpath(projects);
        Write_Fleet_Template(tpl, port, auth);
    }

    // The list always goes to the same devices.csv, so each call overwrites the previous one.
    QString Csv(const QByteArray& bytes)
    {
        const QString path = dir.filePath("devices.csv");
        Write_File(path, bytes);
        return path;
    }
    // Extra arguments such as --replace are appended after the workspace.
    Cli_Run Generate(const QByteArray& csv, const QStringList& more = {})
    {
        return Cli(QStringList {"fleet", "generate", tpl, Csv(csv), "--workspace", workspace} + more);
    }
};

// The list uses semicolons and CRLF line ends. Its columns are Project, the key Ethernet_IP4 and
// the placeholder ${DEVICE}, and each row is one device.
const QByteArray Three_Devices = "\xEF\xBB\xBFProject;Ethernet_IP4;${DEVICE}\r\ngw1;11;line1\r\ngw2;12;line2\r\ngw3;13;line3\r\n";

} // namespace

TEST(Fleet, GenerateFillsKeysAndPlaceholdersAndWritesEveryProject)
{
    Fleet_Fixture f;
    const Cli_Run run = f.Generate(Three_Devices);
    ASSERT_EQ(run.code, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("gw1: passes\ngw2: passes\ngw3: passes\n3 projects written to ")) << run.out.toStdString();
    const ParGen gw2 = Read_ParGen(f.projects + "/gw2/ParGen.xml");
    EXPECT_EQ(gw2.Ethernet_IP4, "12");
    // For gw2, ${DEVICE} is line2. The key column goes in as written (Ethernet_IP4 "12"), while
    // the placeholder is filled into the template's client ID, giving "gw-line2", and into its
    // topics, giving "plant/line2/temp".
    EXPECT_EQ(gw2.MQTT_Client_ID, "gw-line2");
    Topic_Tables topics;
    ASSERT_TRUE(Load_Topic_Tables(f.projects + "/gw2/MQTT_Set_Topic.xml", topics));
    ASSERT_EQ(topics.Publish.size(), 2);
    EXPECT_EQ(topics.Publish[0].Topic, "plant/line2/temp");
    // The payload template is copied unchanged. $VALUE$ is not a placeholder and is not replaced.
    EXPECT_EQ(topics.Publish[0].Template, "{\"t\": $VALUE$}");
    // Generate also creates an empty bin folder in each project.
    EXPECT_TRUE(QFileInfo(f.projects + "/gw3/bin").isDir());
}

TEST(Fleet, OneRefusedDeviceWritesNothingAndNamesEachDevicesFirstError)
{
    struct Case {
        const char* what;
        QByteArray csv;
        const char* line; // expected in the output
    };
    // These lists use commas. Each case expects the refused device's error line together with
    // "nothing was written", and exit 1.
    const Case cases[] = {
        {"a value the parameter editor refuses", "Project,MQTT_Server_Port,${DEVICE}\ngw1,1883,a\ngw2,99999,b\n",
            "gw2: Error MQTT!! Server Port must be between 0 and 65535"},
        {"a placeholder the template uses and the list lacks", "Project,Ethernet_IP4\ngw1,11\n",
            "gw1: the placeholder ${DEVICE} in ParGen.xml has no column in the device list"},
        {"a topic the publish table refuses", "Project,${DEVICE}\ngw1,a\ngw2,b/#\n",
            "gw2: Error row 1!! [MQTT Publish] Topic must not hold the wildcards + or #"},
        {"a name that leaves the projects folder", "Project,${DEVICE}\n..,a\n", "..: Error! Name project is not valid"},
        {"the same name twice, ignoring case", "Project,${DEVICE}\ngw1,a\nGW1,b\n",
            "GW1: row 1 of the device list names the same project"},
        {"a row short of a field", "Project,${DEVICE},Ethernet_IP4\ngw1,a,1\ngw2,b\n",
            "gw2: the row has 2 fields and the header 3 columns"},
    };
    // Each case gets a fresh fixture, so a project written by an earlier case cannot make a later
    // one pass or fail.
    for (const Case& c : cases) {
        Fleet_Fixture f;
        const Cli_Run run = f.Generate(c.csv);
        EXPECT_EQ(run.code, 1) << c.what;
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.line))) << c.what << "\n" << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("nothing was written")) << c.what;
        // One refused row stops every device, so the projects folder stays empty.
        EXPECT_TRUE(QDir(f.projects).isEmpty()) << c.what;
    }
    // A header that is neither a key nor a placeholder refuses the whole list.
    Fleet_Fixture f;
    // A misspelled header refuses the whole list with exit 2, and the message goes to stderr
    // instead of the per-device lines on stdout.
    const Cli_Run run = f.Generate("Project,MQTT_Server_Portt\ngw1,1\n");
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains("the column MQTT_Server_Portt is neither")) << run.err.toStdString();
}

TEST(Fleet, ExistingProjectsAreReplacedOnlyWhenAsked)
{
    Fleet_Fixture f;
    ASSERT_EQ(f.Generate(Three_Devices).code, 0);
    // A marker bank shows whether --replace leaves the bin folder alone.
    Write_File(f.projects + "/gw1/bin/bank1.bin", "kept");
    // GW1 differs from the existing gw1 only in case, and it is still taken as the same folder.
    const QByteArray changed = "Project;Ethernet_IP4;${DEVICE}\r\nGW1;21;line1\r\n";
    Cli_Run run = f.Generate(changed);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.contains("GW1: Error! Name project is not valid because directory already exists")) << run.out.toStdString();
    // The refused run left gw1's old Ethernet_IP4 of 11 in place.
    EXPECT_EQ(Read_ParGen(f.projects + "/gw1/ParGen.xml").Ethernet_IP4, "11");

    run = f.Generate(changed, {"--replace"});
    EXPECT_EQ(run.code, 0) << run.out.toStdString();
    // The folder keeps its own spelling and its bin; no second folder appears.
    EXPECT_EQ(Read_ParGen(f.projects + "/gw1/ParGen.xml").Ethernet_IP4, "21");
    // Replacing rewrites the project files in the existing gw1 folder. Its bin is kept byte for
    // byte.
    EXPECT_EQ(Read_File(f.projects + "/gw1/bin/bank1.bin"), "kept");
    EXPECT_FALSE(QFileInfo::exists(f.projects + "/GW1"));
}

TEST(Fleet, CompileTabulatesEveryProjectAndWhatChangedSinceBin)
{
    Fleet_Fixture f;
    ASSERT_EQ(f.Generate(Three_Devices).code, 0);
    // With no project names given, every project in the workspace is compiled.
    Cli_Run run = Cli({"fleet", "compile", "--workspace", f.workspace});
    ASSERT_EQ(run.code, 0) << run.out.toStdString() << run.err.toStdString();
    QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // There are five lines: the header, one row for each of the three projects, and the summary.
    ASSERT_EQ(lines.size(), 5) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Project  Result    Bank 2")) << lines[0].toStdString();
    // Generate left bin empty, so the first compile has nothing to compare against.
    EXPECT_TRUE(lines[1].startsWith("gw1      compiled  ") && lines[1].endsWith("first compile")) << lines[1].toStdString();
    EXPECT_EQ(lines[4], "3 of 3 projects compiled.");
    EXPECT_TRUE(QFileInfo(f.projects + "/gw2/bin/bank2.bin").size() > 0);

    // gw2's topics change, which only bank 2 holds; gw3 is refused; gw1 is as it was.
    Topic_Tables topics;
    ASSERT_TRUE(Load_Topic_Tables(f.projects + "/gw2/MQTT_Set_Topic.xml", topics));
    topics.Publish[0].Topic = "plant/line2/temperature";
    ASSERT_TRUE(Save_Topic_Tables(f.projects + "/gw2/MQTT_Set_Topic.xml", topics));
    // gw3's ParGen.xml is replaced by one with no MQTT_Server_URL, which the compile refuses.
    Write_File(f.projects + "/gw3/ParGen.xml",
        "<Par_Gen><NTP_Poll_Time>0</NTP_Poll_Time><WiFi_Max_Client>9</WiFi_Max_Client></Par_Gen>");
    run = Cli({"fleet", "compile", "gw1", "gw2", "gw3", "--workspace", f.workspace});
    EXPECT_EQ(run.code, 1);
    lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << run.out.toStdString();
    // gw1's files are unchanged since its banks were written, so nothing differs.
    EXPECT_TRUE(lines[1].endsWith("nothing")) << lines[1].toStdString();
    // Only the topic table changed, and only bank 2 differs from what bin held.
    EXPECT_TRUE(lines[2].endsWith("bank 2 changed")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "gw3      Error MQTT!! Server URL must not be empty");
    // One refused project makes the exit 1, while the other two are still compiled and counted.
    EXPECT_EQ(lines[4], "2 of 3 projects compiled.");
}

TEST(Fleet, CompileRunKeepsTheGivenOrderAcrossWorkersAndStopsWhenCancelled)
{
    Fleet_Fixture f;
    QByteArray csv = "Project,${DEVICE}\n";
    QList<Fleet_Project> projects;
    // This builds eight devices, gw0 to gw7, both in the list and as Fleet_Project entries.
    for (int i = 0; i < 8; ++i) {
        csv += "gw" + QByteArray::number(i) + ",d" + QByteArray::number(i) + "\n";
        projects.append({f.projects + "/gw" + QString::number(i), "gw" + QString::number(i)});
    }
    ASSERT_EQ(f.Generate(csv).code, 0);
    // A project with no folder at index 3 makes nine entries. It must fail in place without
    // shifting the others.
    projects.insert(3, {f.projects + "/missing", "missing"});

    std::atomic<bool> cancel {false};
    QList<int> reported;
    // The callback receives a running count of finished projects.
    const QList<Fleet_Compile_Row> rows = Compile_Fleet(projects, cancel, [&](int done) { reported << done; }, 3);
    ASSERT_EQ(rows.size(), projects.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Project, projects[i].Name);
        // Rows come back in the order given, whatever order the compiles finished in. The missing
        // project still gets a row, marked not Ok.
        EXPECT_EQ(rows[i].Ok, projects[i].Name != "missing") << rows[i].Result.toStdString();
    }
    // The count is reported once per project and rises by one each time, so nine projects give 1
    // to 9.
    EXPECT_EQ(reported, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Cancelled after the second: what was started finishes, nothing new starts.
    const QList<Fleet_Compile_Row> part = Compile_Fleet(projects, cancel, [&](int done) {
        if (done == 2)
            cancel = true;
    }, 2);
    // At least the two finished rows are returned, but fewer than all nine. Compiles already
    // started finish, and no new one begins.
    EXPECT_GE(part.size(), 2);
    EXPECT_LT(part.size(), projects.size());
}

TEST(Fleet, PayloadFitsTheTemplateWithKeywordsAsAnyText)
{
    struct Case {
        const char* templ;
        QByteArray payload;
        bool fits;
    };
    // An empty template fits any payload, and $VALUE$ alone fits an empty one. Text outside
    // keywords is compared literally, so "a.b" does not fit "aXb". A keyword may match across a
    // newline.
    const Case cases[] = {
        {"", "anything", true},
        {"$VALUE$", "", true},
        {"{\"t\": $VALUE$}", "{\"t\": 21.5}", true},
        {"{\"t\": $VALUE$}", "{\"h\": 40}", false},
        {"{\"t\": $VALUE$, \"at\": \"$TIME$\"}", "{\"t\": 1, \"at\": \"12:00\"}", true},
        {"a.b $VALUE$", "aXb 1", false}, // the rest is taken as written, not as a pattern
        {"$VALUE$ C", "2\n1 C", true}, // a keyword spans lines too
    };
    for (const Case& c : cases)
        EXPECT_EQ(Payload_Fits(QString::fromUtf8(c.templ), c.payload), c.fits) << c.templ << " / " << c.payload.constData();
}

namespace {

// Every retained message the broker holds, as "topic payload" lines.
QStringList Retained(uint16_t port)
{
    // The state is handed to the library as its user pointer, and the message callback casts it
    // back to append each line.
    struct State {
        QStringList lines;
    } state;
    // A null client ID with a clean session lets the library pick an ID.
    mosquitto* m = mosquitto_new(nullptr, true, &state);
    mosquitto_username_pw_set(m, "gw", "pw");
    mosquitto_message_callback_set(m, [](mosquitto*, void* s, const mosquitto_message* msg) {
        static_cast<State*>(s)->lines << QStringLiteral("%1 %2").arg(
            QString::fromUtf8(msg->topic), QString::fromUtf8(static_cast<const char*>(msg->payload), msg->payloadlen));
    });
    mosquitto_connect(m, "127.0.0.1", port, 10);
    // Subscribing to "#" makes the broker deliver every retained message at once.
    mosquitto_subscribe(m, nullptr, "#", 0);
    // Ten loop passes of up to 100 ms each give the broker about a second to deliver them.
    for (int i = 0; i < 10; ++i)
        mosquitto_loop(m, 100, 1);
    mosquitto_disconnect(m);
    mosquitto_destroy(m);
    // Sorting makes the result independent of delivery order.
    state.lines.sort();
    return state.lines;
}

} // namespace

TEST(Fleet, VerifyTicksOffEachPublishRowSeenOnTheBroker)
{
    // Without the broker binary, the test is skipped instead of failing.
    if (Mosquitto_Binary().isEmpty())
        GTEST_SKIP() << "the mosquitto broker is not installed (Debian package mosquitto)";
    Device_Broker broker;
    QString error;
    ASSERT_TRUE(broker.Start(error)) << error.toStdString();

    // The template points the generated projects at this broker, with the username gw and the
    // password pw.
    Fleet_Fixture f(broker.Port(), "<MQTT_Username>gw</MQTT_Username><MQTT_Password>pw</MQTT_Password>");
    ASSERT_EQ(f.Generate(Three_Devices).code, 0);
    // The simulated devices publish retained messages, which the broker hands
    // to the check as soon as it subscribes: gw1 publishes both rows, gw2
    // only one, gw3 both but one in another shape.
    ASSERT_TRUE(Publish(broker.Port(), "plant/line1/temp", "{\"t\": 21.5}"));
    ASSERT_TRUE(Publish(broker.Port(), "plant/line1/state", "on"));
    ASSERT_TRUE(Publish(broker.Port(), "plant/line2/temp", "{\"t\": 19}"));
    ASSERT_TRUE(Publish(broker.Port(), "plant/line3/temp", "21.5"));
    ASSERT_TRUE(Publish(broker.Port(), "plant/line3/state", "off"));

    Cli_Run run = Cli({"verify", "gw1", "--for", "2", "--workspace", f.workspace});
    EXPECT_EQ(run.code, 0) << run.out.toStdString() << run.err.toStdString();
    // The payload is printed in quotes with its inner quotes escaped. The regex matches the
    // literal text {\"t\": 21.5}, after a time of the form hh:mm:ss.
    EXPECT_TRUE(run.out.contains(QRegularExpression("Row 1 plant/line1/temp: seen at \\d\\d:\\d\\d:\\d\\d, fits its "
                                                    "template; last payload: \"\\{\\\\\"t\\\\\": 21.5\\}\"")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("2 of 2 rows seen.")) << run.out.toStdString();

    run = Cli({"verify", "gw2", "--for", "2", "--workspace", f.workspace});
    EXPECT_EQ(run.code, 1);
    // gw2 published only its temp topic, so its second row is not seen and the exit is 1.
    EXPECT_TRUE(run.out.contains("Row 2 plant/line2/state: not seen")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("1 of 2 rows seen."));

    // Seen, so the exit is 0, but its shape is told.
    run = Cli({"verify", "gw3", "--for", "2", "--workspace", f.workspace});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.contains("Row 1 plant/line3/temp: seen at ")) << run.out.toStdString();
    // The payload 21.5 lacks the template's braces and key. It still counts as seen, and the
    // mismatch is only reported.
    EXPECT_TRUE(run.out.contains("does not fit its template {\"t\": $VALUE$}; last payload: \"21.5\"")) << run.out.toStdString();

    // The check published nothing: the broker holds only what the devices sent.
    EXPECT_EQ(Retained(broker.Port()),
        QStringList({"plant/line1/state on", "plant/line1/temp {\"t\": 21.5}", "plant/line2/temp {\"t\": 19}",
            "plant/line3/state off", "plant/line3/temp 21.5"}));
}

TEST(Fleet, VerifyFailsWhenTheBrokerRefusesTheCredentials)
{
    if (Mosquitto_Binary().isEmpty())
        GTEST_SKIP() << "the mosquitto broker is not installed (Debian package mosquitto)";
    Device_Broker broker;
    QString error;
    ASSERT_TRUE(broker.Start(error)) << error.toStdString();
    // Only the password in the generated projects differs from the previous test.
    Fleet_Fixture f(broker.Port(), "<MQTT_Username>gw</MQTT_Username><MQTT_Password>wrong</MQTT_Password>");
    ASSERT_EQ(f.Generate(Three_Devices).code, 0);
    const Cli_Run run = Cli({"verify", "gw1", "--for", "1", "--workspace", f.workspace});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.contains("refused the connection: ")) << run.out.toStdString();
    // The run stops at the refused connection and never prints a tally of rows seen.
    EXPECT_FALSE(run.out.contains("rows seen"));
}
