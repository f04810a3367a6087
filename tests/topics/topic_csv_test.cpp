/*
 * Tests the CSV export and import of the topic tables: Topic_Csv writes a grid out,
 * Plan_Topic_Import reads bytes back against the current grid into an Import_Plan of rows, per-row
 * changes and a whole-file error, and Apply_Import turns the plan into a new grid. Round trips
 * with random rows and with corpus files check that every text comes back as it went in. Other
 * cases pin down what is read from a spreadsheet, how cells a spreadsheet would evaluate are
 * marked, and how refused rows and malformed files are reported with their row and line numbers.
 */
#include "topics/topic_csv.h"

#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace velota {
namespace {

using K = Topic_Grid_Kind;

// Reads a grid back as table rows: column 0 is not part of a row, so each row starts at column 1,
// and reading stops at the first row whose topic Topic_Present rejects, just as the table ends
// there.
QList<QStringList> Table_Rows(const Text_Grid& grid)
{
    QList<QStringList> rows;
    for (const QStringList& cells : grid.Rows) {
        if (!Topic_Present(cells[1]))
            break;
        rows.append(cells.mid(1));
    }
    return rows;
}

// The reverse of Table_Rows: each row is written into an empty grid one column to the right, from
// the top down.
Text_Grid Grid_Of(K kind, const QList<QStringList>& rows)
{
    Text_Grid grid = Empty_Topic_Grid(kind);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            grid.Rows[r][c + 1] = rows[r][c];
    }
    return grid;
}

// Texts that a CSV file must carry through: separators of both kinds,
// quotes, line breaks of every kind, blanks at the ends, non-ASCII.
QString Random_Text(QRandomGenerator& random)
{
    static const QStringList pieces = {"a", "Z", "7", " ", ",", ";", "\"", "\"\"", "\n", "\r\n", "\r", "\t", "$VALUE$",
        "{\"v\":", "é", "温度", "=1+1", "'", "#", "/", "\xF0\x9F\x94\xA5", "-", "+", "@", "''"};
    // From zero to seven pieces, so the empty text is drawn too.
    const int n = int(random.bounded(8));
    QString text;
    for (int i = 0; i < n; ++i)
        text += pieces[int(random.bounded(qsizetype(pieces.size())))];
    return text;
}

// Rows that pass OK's checks: a valid address, a port, even "$" counts.
QStringList Random_Row(QRandomGenerator& random, K kind)
{
    const QStringList names = Topic_Attribute_Names(kind);
    QStringList fields;
    for (const QString& name : names) {
        QString text = Random_Text(random);
        // A template such as "a$b", with one "$", becomes "a$b$"; the leading "t" keeps a topic
        // from being blank, which would end the table early.
        if (name == "Topic")
            text = "t" + text.remove('#').remove('+'); // wildcards are refused in topics
        else if (name == "QoS")
            text = QString::number(random.bounded(3));
        else if (name == "IPAddress")
            text = QStringLiteral(" 10.%1.0.%2 ").arg(random.bounded(256)).arg(random.bounded(256));
        else if (name == "Port")
            text = QString::number(random.bounded(65536));
        else if (name.endsWith("Template") && text.count('$') % 2)
            text += '$';
        fields.append(text);
    }
    return fields;
}

TEST(Topic_Csv, RandomTablesComeBackIdentical)
{
    // A fixed seed makes every run draw the same tables, so a failure can be repeated.
    QRandomGenerator random(20261212);
    for (int round = 0; round < 200; ++round) {
        for (K kind : {K::Publish, K::Subscribe}) {
            QList<QStringList> rows;
            // From 0 to Topic_Table_Rows rows, covering both an empty table and a full one.
            const int count = int(random.bounded(Topic_Table_Rows + 1));
            for (int r = 0; r < count; ++r)
                rows.append(Random_Row(random, kind));
            const QByteArray csv = Topic_Csv(kind, Grid_Of(kind, rows));
            ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
            // Importing into an empty grid makes every row of the file an addition, which the
            // count below checks.
            const Import_Plan plan = Plan_Topic_Import(kind, csv, "t.csv", Empty_Topic_Grid(kind));
            ASSERT_TRUE(plan.Applicable()) << Import_Summary(plan).toStdString();
            // The rows read back must equal the ones written field by field, blanks, quotes and
            // line breaks included.
            ASSERT_EQ(Table_Rows(Apply_Import(plan)), rows) << csv.toStdString();
            EXPECT_EQ(plan.Count(Import_Change::Added), count);
        }
    }
}

TEST(Topic_Csv, FuzzCorpusTablesComeBackIdentical)
{
    // VELOTA_TOPIC_CORPUS names a directory of files for Load_Topic_Tables; the test fails if the
    // directory holds none.
    const QDir corpus(QStringLiteral(VELOTA_TOPIC_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        Topic_Tables tables;
        Load_Topic_Tables(corpus.filePath(file), tables);
        Text_Grid publish = Empty_Topic_Grid(K::Publish);
        Text_Grid subscribe = Empty_Topic_Grid(K::Subscribe);
        // Each corpus file is loaded, put into grids, exported and imported against that same
        // grid, so the plan's rows must match what the grid already holds.
        Put_Tables(tables, publish, subscribe);
        for (const auto& [kind, grid] : {std::pair{K::Publish, publish}, std::pair{K::Subscribe, subscribe}}) {
            // Rows that OK would refuse are refused here too, but read the same.
            const Import_Plan plan = Plan_Topic_Import(kind, Topic_Csv(kind, grid), file, grid);
            EXPECT_TRUE(plan.Error.isEmpty()) << plan.Error.toStdString();
            // Comparing with Table_Rows leaves rows after the grid's first missing topic out of
            // the expectation.
            EXPECT_EQ(plan.Rows, Table_Rows(grid)) << file.toStdString();
        }
    }
}

TEST(Topic_Csv, CellsASpreadsheetWouldRunAreMarkedAsTextAndImportTakesTheMarkOff)
{
    // The value, and the cell the file holds for it.
    const struct {
        QString value;
        QByteArray cell;
    } cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1", "\"'+1\""},
        {"-1", "\"'-1\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\t=1", "\"'\t=1\""},
        {"\r=1", "\"'\r=1\""},
        // A value that really begins with the mark keeps it: its own is marked too.
        {"'=1", "\"''=1\""},
        {"'", "\"''\""},
        {"''x", "\"'''x\""},
        {"a=1", "\"a=1\""},
        {" =1", "\" =1\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) {
        // The row fills all fifteen publish columns, with the value under test last so its cell
        // ends the exported line; the topic "=t" shows that the first cell is marked as well.
        const QStringList row = {"=t", "Y", "1", "", "", "", "1.2.3.4", "N", "", "", "N", "N", "N", "", c.value};
        const QByteArray csv = Topic_Csv(K::Publish, Grid_Of(K::Publish, {row}));
        // Element 1 of the split is the first row after the header.
        EXPECT_TRUE(csv.split('\n').value(1).startsWith("\"'=t\",")) << csv.toStdString();
        // Rows end in CR LF; the cell is the value in quotes, with a mark in front when it starts
        // with =, +, -, @, a tab, a carriage return or the mark itself, so "+1" is written as
        // "'+1" in quotes.
        EXPECT_TRUE(csv.endsWith("," + c.cell + "\r\n")) << csv.toStdString();

        const Import_Plan plan = Plan_Topic_Import(K::Publish, csv, "p.csv", Empty_Topic_Grid(K::Publish));
        ASSERT_TRUE(plan.Error.isEmpty()) << plan.Error.toStdString();
        // The import takes exactly one mark off, so "''=1" in the file comes back as "'=1".
        EXPECT_EQ(plan.Rows.value(0), row) << csv.toStdString();
        // Exporting the imported grid must give the same bytes again.
        EXPECT_EQ(Topic_Csv(K::Publish, Apply_Import(plan)), csv);
    }
    // A spreadsheet user may type the mark by hand: it is taken off as well.
    const Import_Plan typed = Plan_Topic_Import(
        K::Publish, "Topic,Retained,QoS,IPAddress,Mnemonic\n'-t,Y,1,1.2.3.4,'=m\n", "p.csv", Empty_Topic_Grid(K::Publish));
    // The mark is removed even from unquoted cells in a file with no byte order mark.
    EXPECT_EQ(typed.Rows.value(0).value(0), "-t");
    EXPECT_EQ(typed.Rows.value(0).value(14), "=m");
}

TEST(Topic_Csv, ReadsWhatASpreadsheetSaves)
{
    // Semicolons, CR LF, quotes only where needed, a template over two lines
    // with quotes and separators, a topic with blanks kept, trailing empty rows.
    const QByteArray sheet = "\xEF\xBB\xBFTopic;Retained;QoS;DataType;Dimension;Position;IPAddress;Port;EthType;"
                             "InputTemplate;FormatHex;Template;Mnemonic\r\n"
                             "plant/cmd;N;1;;;;192.168.2.10;502;TCP;$VALUE$;N;\"{\"\"v\"\": $VALUE$;\n\"\"a,b\"\"}\";Pumpe Süd\r\n"
                             " spaced ;;0;;;;10.0.0.1;0;UDP;;;;\r\n"
                             ";;;;;;;;;;;;\r\n"
                             ";;;;;;;;;;;;\r\n";
    const Import_Plan plan = Plan_Topic_Import(K::Subscribe, sheet, "MQTT_Subscribe.csv", Empty_Topic_Grid(K::Subscribe));
    ASSERT_TRUE(plan.Applicable()) << Import_Summary(plan).toStdString();
    ASSERT_EQ(plan.Rows.size(), 2);
    EXPECT_EQ(plan.Rows[0],
        (QStringList {"plant/cmd", "N", "1", "", "", "", "192.168.2.10", "502", "TCP", "$VALUE$", "N",
            "{\"v\": $VALUE$;\n\"a,b\"}", "Pumpe Süd"}));
    EXPECT_EQ(plan.Rows[1][0], " spaced ");
}

TEST(Topic_Csv, ColumnsMayComeInAnyOrderAndCarriedOnesMayBeLeftOut)
{
    // Five of the fifteen publish columns, in an order of their own; each value is put back in its
    // place in the row.
    const QByteArray csv = "Mnemonic,Topic,QoS,Retained,IPAddress\nm,t,1,Y,1.2.3.4\n";
    const Import_Plan plan = Plan_Topic_Import(K::Publish, csv, "p.csv", Empty_Topic_Grid(K::Publish));
    ASSERT_TRUE(plan.Applicable()) << Import_Summary(plan).toStdString();
    const QStringList expected
        = {"t", "Y", "1", "", "", "", "1.2.3.4", "N", "", "", "N", "N", "N", "", "m"}; // the file's defaults
    EXPECT_EQ(plan.Rows.value(0), expected);
}

TEST(Topic_Csv, PlanTellsWhatIsReplacedAddedAndRemoved)
{
    const QString header = Topic_Attribute_Names(K::Publish).join(',');
    auto row = [](const QString& topic, const QString& ip) {
        return QStringList {topic, "Y", "1", "", "", "", ip, "N", "", "$VALUE$", "N", "N", "N", "", "m"};
    };
    // The file brings a, b with a new address, and d; the grid holds a, b, c and e. Rows are
    // compared by position: an equal row is unchanged, a differing one is replaced, with "was"
    // naming the old topic when the topic differs, and the grid's fourth row, with no partner in
    // the file, is removed.
    const Import_Plan plan = Plan_Topic_Import(K::Publish,
        Topic_Csv(K::Publish, Grid_Of(K::Publish, {row("a", "1.1.1.1"), row("b", "9.9.9.9"), row("d", "1.1.1.3")})),
        "p.csv", Grid_Of(K::Publish, {row("a", "1.1.1.1"), row("b", "1.1.1.2"), row("c", "1.1.1.3"), row("e", "1.1.1.4")}));
    ASSERT_TRUE(plan.Applicable());
    QStringList changes;
    for (const Import_Row& r : plan.Changes)
        changes << QStringLiteral("%1 %2 %3").arg(r.Row).arg(r.Topic, Import_Change_Text(r));
    EXPECT_EQ(changes, (QStringList {"1 a unchanged", "2 b replaced", "3 d replaced (was \"c\")", "4 e removed"}));
    EXPECT_EQ(Import_Summary(plan), "2 rows replaced, 0 added, 1 removed, 1 unchanged.");
    EXPECT_EQ(Table_Rows(Apply_Import(plan)).size(), 3);
}

TEST(Topic_Csv, RowsAreRefusedWithTheEditorsMessage)
{
    const QByteArray csv = "Topic,Retained,QoS,IPAddress,Port,Template,Mnemonic\n"
                           "ok,N,0,10.0.0.1,502,$VALUE$,m\n"
                           "bad ip,N,0,10.0.0.256,502,,m\n"
                           "bad port,N,0,10.0.0.1,65536,,m\n"
                           "open key,N,0,10.0.0.1,1,$VALUE,m\n"
                           ",N,0,10.0.0.1,1,,m\n"
                           "short,N,0\n"
                           "bell,N,0,10.0.0.1,1,\a,m\n"
                           "last,N,0,10.0.0.1,1,,m\n";
    // Row numbers in the reasons count data rows from 1, leaving out the header.
    const Import_Plan plan = Plan_Topic_Import(K::Subscribe, csv, "s.csv", Empty_Topic_Grid(K::Subscribe));
    // With refused rows the plan is not applicable; an accepted row has an empty reason.
    EXPECT_FALSE(plan.Applicable());
    QStringList reasons;
    for (const Import_Row& r : plan.Changes)
        reasons << r.Reason;
    EXPECT_EQ(reasons,
        (QStringList {"", "Error row 2!! [MQTT Subscribe] IP Address must be a Valid IP Address (Ex. 192.168.2.167)",
            "Error row 3!! [MQTT Subscribe] Port must be between 0 and 65535",
            "Error row 4!! [MQTT Subscribe] Template not Correct, Check the Keywords",
            "Row 5 has no Topic: the table would end there and lose the rows after it",
            "Row 6 has 3 fields and the header 7 columns",
            "Row 7: Template holds a control character that the project file cannot carry", ""}));
    EXPECT_TRUE(Import_Summary(plan).startsWith("6 of 8 rows refused."));
}

// A refused row names the line of the file it begins on: the header comes
// first, empty lines count, and a cell with line breaks spans several.
TEST(Topic_Csv, ARefusedRowNamesItsLineOfTheFile)
{
    const QByteArray csv = "Topic,Retained,QoS,IPAddress,Mnemonic\r\n"
                           "\"two\r\nlines\",N,0,10.0.0.1,m\r\n"
                           "\r\n"
                           "bad,N,0,10.0.0.256,m\r\n";
    const Import_Plan plan = Plan_Topic_Import(K::Publish, csv, "p.csv", Empty_Topic_Grid(K::Publish));
    ASSERT_EQ(plan.Changes.size(), 2);
    EXPECT_EQ(plan.Changes[0].Line, 2);
    EXPECT_EQ(plan.Changes[1].Line, 5);
    // The text carries the editor's message with its table row first and the file line at the end.
    EXPECT_TRUE(Import_Change_Text(plan.Changes[1]).startsWith("refused: Error row 2!!"));
    EXPECT_TRUE(Import_Change_Text(plan.Changes[1]).endsWith("(line 5 of the file)"))
        << Import_Change_Text(plan.Changes[1]).toStdString();
}

TEST(Topic_Csv, WholeFilesRefused)
{
    QByteArray too_many = "Topic,Retained,QoS,IPAddress,Mnemonic\n";
    // Topic_Table_Rows + 1 rows, one more than a table takes; the expected message shows that
    // limit as 50.
    for (int r = 0; r <= Topic_Table_Rows; ++r)
        too_many += "t" + QByteArray::number(r) + ",N,0,1.2.3.4,m\n";
    // Each error is matched as a part of plan.Error; "topic" after "Topic" counts as the same
    // column twice, so header names are matched without regard to case.
    const struct {
        const char* name;
        QByteArray csv;
        const char* error;
    } cases[] = {
        {"51 rows", too_many, "f.csv: the file holds 51 rows and a topic table at most 50. Nothing is imported."},
        {"a subscribe column", "Topic,Retained,QoS,Port,Mnemonic\n", "the column \"Port\" is not an attribute of the publish table"},
        {"a header caption", "Topic,Retained,QoS,IP Address,Mnemonic\n", "the column \"IP Address\""},
        {"no Mnemonic", "Topic,Retained,QoS\n", "the header has no column Mnemonic"},
        {"a column twice", "Topic,Retained,QoS,Mnemonic,topic\n", "the column Topic appears twice"},
        {"empty", "\xEF\xBB\xBF", "the file is empty"},
        {"Latin-1", "Topic,Retained,QoS,Mnemonic\nS\xFC" "d,N,0,m\n", "not UTF-8 text"},
        {"stray quote", "Topic,Retained,QoS,Mnemonic\na\"b,N,0,m\n", "not a well-formed CSV file"},
        {"open quote", "Topic,Retained,QoS,Mnemonic\n\"a,N,0,m\n", "not a well-formed CSV file"},
    };
    for (const auto& c : cases) {
        const Import_Plan plan = Plan_Topic_Import(K::Publish, c.csv, "f.csv", Empty_Topic_Grid(K::Publish));
        EXPECT_FALSE(plan.Applicable()) << c.name;
        EXPECT_TRUE(plan.Error.contains(QString::fromUtf8(c.error))) << c.name << ": " << plan.Error.toStdString();
        // A refused file yields no rows at all, not even those read before the fault.
        EXPECT_TRUE(plan.Rows.isEmpty()) << c.name;
    }
}

// A file that breaks the quoting rules is refused with the line a person
// finds the fault on, counted as an editor counts lines, and what is wrong.
TEST(Topic_Csv, AQuotingFaultNamesItsLineInPlainWords)
{
    const struct {
        const char* name;
        QByteArray csv;
        const char* says;
    } cases[] = {
        // The issue's case: a three-line file must not be told "line 4".
        {"field left open on the last line", "Topic,Retained,QoS,Mnemonic\na,N,0,m\n\"b,N,0,m\n",
            "the quoted field that begins on line 3 is never closed"},
        {"left open without a last line end", "Topic,Retained,QoS,Mnemonic\n\"b,N,0,m",
            "the quoted field that begins on line 2 is never closed"},
        {"quote inside an unquoted field", "Topic,Retained,QoS,Mnemonic\r\na,N,0,m\r\na\"b,N,0,m\r\n",
            "line 3 holds a quotation mark inside a field"},
        {"text after the closing quote", "Topic;Retained;QoS;Mnemonic\n\"a\"x;N;0;m\n", "on line 2 a quoted field goes on"},
        {"a quoted line break counts as a line", "Topic,Retained,QoS,Mnemonic\n\"a\nb\",N,0,m\nc,N,0,m\"\n",
            "line 4 holds a quotation mark"},
        {"old Mac line ends", "Topic,Retained,QoS,Mnemonic\ra,N,0,m\rb\"c,N,0,m\r", "line 3 holds"},
        {"a doubled quote is text, not an end", "Topic,Retained,QoS,Mnemonic\n\"a\"\"b,N,0,m\n",
            "the quoted field that begins on line 2 is never closed"},
    };
    for (const auto& c : cases) {
        // LF, CR LF and a lone CR each end a line, a line break inside quotes counts as one, and a
        // doubled quote inside a quoted field is text, so that field stays open.
        const Import_Plan plan = Plan_Topic_Import(Topic_Grid_Kind::Publish, c.csv, "f.csv", Empty_Topic_Grid(Topic_Grid_Kind::Publish));
        EXPECT_TRUE(plan.Error.contains(QString::fromUtf8(c.says))) << c.name << ": " << plan.Error.toStdString();
        EXPECT_FALSE(plan.Error.contains("strict")) << c.name;
    }
}

} // namespace
} // namespace velota
