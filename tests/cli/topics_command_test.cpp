/*
 * Drives the built command-line tool as a child process with the topics subcommand. The tests
 * check how the project's topic file and the per-table CSV sheets travel in each direction. Each
 * test gets a fresh temporary project holding one publish row and one subscribe row. Topics runs
 * the tool and collects its exit code and both output streams, and Load_Topic_Tables reads the
 * project file back for comparison. The tests cover a round trip, an edit saved with semicolons,
 * failed imports that must leave the file byte for byte as it was, and how texts from a sheet are
 * escaped and shortened in messages.
 */
#include "support/files.h"
#include "topics/topic_tables.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velota;
using velota::testing::Read_File;
using velota::testing::Write_File;

namespace {

// Exit code of one run of the tool, with everything it wrote to standard output and standard
// error.
struct Topics_Run {
    int code;
    QByteArray out;
    QByteArray err;
};

// Runs the executable whose path is compiled in as VELOTA_CLI, with "topics" put in front of the
// given arguments. It waits up to 60 seconds before reading the exit code and both streams.
Topics_Run Topics(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VELOTA_CLI), QStringList {"topics"} + args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// Project topic file with one row in each table. The publish Template holds an encoded line feed
// and quotes, so the round trip also covers escaped characters. The failure test compares the file
// against these exact bytes.
const QByteArray Project_File
    = "<MQTT_Set_Topic><MQTT_Publish>"
      "<row Topic=\"a\" Retained=\"Y\" QoS=\"1\" IPAddress=\"1.2.3.4\" Template=\"{&#10;&quot;v&quot;: $VALUE$}\" "
      "DataType=\"Int\" Mnemonic=\"m\"/>"
      "</MQTT_Publish><MQTT_Subscribe>"
      "<row Topic=\"cmd\" Retained=\"N\" QoS=\"2\" IPAddress=\"10.0.0.1\" Port=\"502\" EthType=\"UDP\" Mnemonic=\"c\"/>"
      "</MQTT_Subscribe></MQTT_Set_Topic>";

// Fixture with a temporary project folder holding the topic file, and a sheets path that is not
// created here. Tests that import without exporting first create that folder themselves.
struct Topics_Command : ::testing::Test {
    QTemporaryDir dir;
    QString project, sheets, topic_file;
    void SetUp() override
    {
        project = dir.filePath("project");
        sheets = dir.filePath("sheets");
        QDir().mkpath(project);
        topic_file = project + "/MQTT_Set_Topic.xml";
        Write_File(topic_file, Project_File);
    }
};

} // namespace

// Exports both tables, imports them back unchanged, then imports an edited publish sheet with no
// subscribe sheet beside it.
TEST_F(Topics_Command, ExportThenImportOfASpreadsheetEdit)
{
    Topic_Tables before;
    ASSERT_TRUE(Load_Topic_Tables(topic_file, before));
    const Topics_Run exported = Topics({"export", project, sheets});
    ASSERT_EQ(exported.code, 0) << exported.err.constData();
    // Export prints the path of each sheet it wrote, one per line, publish first.
    EXPECT_EQ(exported.out, (sheets + "/MQTT_Publish.csv\n" + sheets + "/MQTT_Subscribe.csv\n").toUtf8());
    const QByteArray publish = Read_File(sheets + "/MQTT_Publish.csv");
    // The sheet starts with a UTF-8 byte-order mark followed by quoted column names; only the
    // first four names are checked.
    EXPECT_TRUE(publish.startsWith("\xEF\xBB\xBF\"Topic\",\"Retained\",\"QoS\",\"DataType\"")) << publish.constData();

    // Unchanged files import to the same tables.
    ASSERT_EQ(Topics({"import", project, sheets}).code, 0);
    Topic_Tables same;
    ASSERT_TRUE(Load_Topic_Tables(topic_file, same));
    EXPECT_EQ(same.Publish, before.Publish);
    EXPECT_EQ(same.Subscribe, before.Subscribe);

    // A sheet saved in a semicolon locale, only the publish one.
    QFile::remove(sheets + "/MQTT_Subscribe.csv");
    // Semicolon separators, CRLF line ends and no DataType column. The quoted Template holds a
    // semicolon and a line break. Row a changes its IP address and row b is new.
    Write_File(sheets + "/MQTT_Publish.csv",
        "Topic;Retained;QoS;IPAddress;Template;Mnemonic\r\na;Y;1;1.2.3.5;\"x;\r\n$VALUE$\";m\r\nb;N;0;1.2.3.6;;n\r\n");
    const Topics_Run imported = Topics({"import", project, sheets});
    ASSERT_EQ(imported.code, 0) << imported.out.constData() << imported.err.constData();
    // Row numbers count data rows after the header. Each row is reported under its topic, and the
    // summary counts replaced, added, removed and unchanged rows.
    EXPECT_TRUE(imported.out.contains("MQTT_Publish.csv: 1 rows replaced, 1 added, 0 removed, 0 unchanged.\n"
                                      "  row 1 \"a\": replaced\n  row 2 \"b\": added\n"))
        << imported.out.constData();
    Topic_Tables after;
    ASSERT_TRUE(Load_Topic_Tables(topic_file, after));
    ASSERT_EQ(after.Publish.size(), 2);
    // The quoted field keeps its semicolon and its CRLF exactly as written in the sheet.
    EXPECT_EQ(after.Publish[0].Template, "x;\r\n$VALUE$");
    EXPECT_EQ(after.Publish[0].DataType, ""); // the sheet left the column out
    // With no subscribe sheet present, the subscribe table is left as it was.
    EXPECT_EQ(after.Subscribe, before.Subscribe);
}

// Each case makes the import fail in a different way, then checks that the topic file still holds
// exactly Project_File.
TEST_F(Topics_Command, ImportThatFailsWritesNothing)
{
    QDir().mkpath(sheets);
    QByteArray too_many = "Topic,Retained,QoS,IPAddress,Mnemonic\n";
    // The loop runs Topic_Table_Rows + 1 times, one row more than a table may hold. That is why
    // the expected message says 51 rows against a limit of 50.
    for (int r = 0; r <= Topic_Table_Rows; ++r)
        too_many += "t,N,0,1.2.3.4,m\n";
    const struct {
        const char* name;
        QByteArray publish;
        QByteArray subscribe;
        int code;
        const char* says;
    } cases[] = {
        {"a refused row", "Topic,Retained,QoS,IPAddress,Mnemonic\nt,N,0,1.2.3,m\n", {}, 1,
            "refused: Error row 1!! [MQTT Publish] IP Address must be a Valid IP Address"},
        {"51 rows", too_many, {}, 1, "holds 51 rows and a topic table at most 50"},
        {"the other table fails OK", {}, "Topic,Retained,QoS,IPAddress,Port,Mnemonic\nt,N,0,1.2.3.4,,m\n", 1,
            "Error row 1!! [MQTT Subscribe] Port must be between 0 and 65535"},
        {"no sheet", {}, {}, 2, ""},
    };
    // Both sheets are removed first so a sheet from the previous case cannot carry over. An empty
    // byte array in a case means that sheet is not written.
    for (const auto& c : cases) {
        QFile::remove(sheets + "/MQTT_Publish.csv");
        QFile::remove(sheets + "/MQTT_Subscribe.csv");
        if (!c.publish.isEmpty())
            Write_File(sheets + "/MQTT_Publish.csv", c.publish);
        if (!c.subscribe.isEmpty())
            Write_File(sheets + "/MQTT_Subscribe.csv", c.subscribe);
        const Topics_Run run = Topics({"import", project, sheets});
        EXPECT_EQ(run.code, c.code) << c.name;
        // The no-sheet case expects an empty text, which every output contains, so for that case
        // only the exit code 2 really tests anything.
        EXPECT_TRUE(run.out.contains(c.says)) << c.name << ": " << run.out.constData();
        // Comparing raw bytes proves that nothing was written, not even a rewrite with the same
        // content.
        EXPECT_EQ(Read_File(topic_file), Project_File) << c.name;
    }
}

// Importing one table must not lose rows of the file that no preview names:
// the save would drop the publish rows past 50, so the import is refused
// and the file stays as it was.
TEST_F(Topics_Command, ImportOfOneTableRefusesWhenTheSaveWouldDropRowsOfTheOther)
{
    // Sixty publish rows in the project file, ten more than a table may hold. Only a subscribe
    // sheet is given, so the publish rows would be saved from the file's own contents.
    QByteArray publish;
    for (int i = 1; i <= 60; ++i)
        publish += "<row Topic=\"p" + QByteArray::number(i) + "\" Retained=\"N\" QoS=\"0\" IPAddress=\"1.2.3.4\" Mnemonic=\"\"/>";
    const QByteArray file = "<MQTT_Set_Topic><MQTT_Publish>" + publish + "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>";
    Write_File(topic_file, file);
    QDir().mkpath(sheets);
    Write_File(sheets + "/MQTT_Subscribe.csv",
        "Topic,Retained,QoS,IPAddress,Port,Mnemonic\r\ncmd,N,1,10.0.0.1,502,c\r\n");
    const Topics_Run run = Topics({"import", project, sheets});
    EXPECT_EQ(run.code, 1) << run.out.constData() << run.err.constData();
    // The figure 10 is the 60 rows in the file less the 50 a table may hold.
    EXPECT_TRUE(run.out.contains("MQTT_Publish table holds 10 rows")) << run.out.constData();
    EXPECT_EQ(Read_File(topic_file), file);
}

TEST_F(Topics_Command, TextsFromTheSheetAreShownEscapedAndCut)
{
    QDir().mkpath(sheets);
    // Terminal escapes, a direction override, an invisible character, and a
    // line far longer than any message should quote.
    const QByteArray hostile = "a\x1b[2J\xe2\x80\xae" "evil\xe2\x80\x8b\x07";
    const QByteArray shown = "a\\x1b[2J\\u202eevil\\u200b\\x07";
    // Three places a sheet text can reach a message: a topic shown in the report, a row refused
    // because QoS 7 is out of range, and a column name in the header.
    const struct {
        const char* what;
        QByteArray sheet;
    } cases[] = {
        {"topic", "Topic,Retained,QoS,IPAddress,Mnemonic\r\n\"" + hostile + QByteArray(100000, 'x') + "\",Y,1,1.2.3.4,m\r\n"},
        {"refused row", "Topic,Retained,QoS,IPAddress,Mnemonic\r\n\"" + hostile + QByteArray(100000, 'x') + "\",Y,7,1.2.3.4,m\r\n"},
        {"header", "Topic,\"" + hostile + QByteArray(100000, 'x') + "\"\r\nt,m\r\n"},
    };
    for (const auto& c : cases) {
        Write_File(sheets + "/MQTT_Publish.csv", c.sheet);
        const Topics_Run run = Topics({"import", project, sheets});
        // Both streams are searched together, since a message may go to either.
        const QByteArray all = run.out + run.err;
        EXPECT_TRUE(all.contains(shown)) << c.what << "\n" << all.left(2000).constData();
        // None of the original bytes may appear unescaped anywhere in the output.
        for (const char* raw : {"\x1b", "\x07", "\xe2\x80\xae", "\xe2\x80\x8b"})
            EXPECT_FALSE(all.contains(raw)) << c.what;
        // Each hostile text carries 100000 extra characters, yet every line must stay under 400
        // bytes, so quoted texts have to be cut.
        for (const QByteArray& line : all.split('\n'))
            EXPECT_LT(line.size(), 400) << c.what << "\n" << line.left(400).constData();
    }
}
