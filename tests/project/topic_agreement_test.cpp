// Generated topic files must get one story from every reader: check (the
// editor's rules, its warnings, the compile's refusals), the compile, an
// open-and-save through the editor's grids, and a spreadsheet round trip.

#include "common/xml_escape.h"
#include "image/compile_image.h"
#include "project/topic_verdict.h"
#include "topics/topic_check.h"
#include "topics/topic_csv.h"
#include "topics/topic_grid.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace velota {
namespace {

using P = Publish_Attribute;

// Attributes match by name through qstrcmp, with one overload for each table's enum.
bool Is(const Topic_Attribute& a, P which) { return qstrcmp(a.Name, Attribute_Of(which).Name) == 0; }
bool Is(const Topic_Attribute& a, Subscribe_Attribute which) { return qstrcmp(a.Name, Attribute_Of(which).Name) == 0; }

QString Pick(QRandomGenerator& random, const QStringList& texts)
{
    return texts[int(random.bounded(qsizetype(texts.size())))];
}

// bounded(100) gives 0 to 99, so Chance(random, 8) is true for 8 draws in 100.
bool Chance(QRandomGenerator& random, int percent) { return int(random.bounded(100)) < percent; }

// Draws happen in order: 8% blank or whitespace, then 3% of the rest a long run of x's. Otherwise
// it is a word and a number such as "home/42", with an 8% chance of a wildcard suffix and a 4%
// chance of a line break after the first character, giving "h\nome/42".
QString Topic_Text(QRandomGenerator& random, Topic_Table table)
{
    if (Chance(random, 8))
        return Pick(random, {"", " ", "\t"});
    if (Chance(random, 3))
        return "t/" + QString(int(random.bounded(400, 900)), QLatin1Char('x'));
    QString topic = Pick(random, {"t", "home", "a/b", "dev/é", "x"});
    topic += "/" + QString::number(random.bounded(100));
    if (Chance(random, 8))
        topic += Pick(random, {"/+", "/#", "/+/x", "/a#", "/b+", "#/c"});
    if (Chance(random, 4))
        topic.insert(1, Pick(random, {"\r\n", "\n"}));
    (void)table;
    return topic;
}

// Attributes are tested in order and the first match decides, so template cells are settled before
// the Check editor test, and everything left gets free text.
QString Value(QRandomGenerator& random, Topic_Table table, const Topic_Attribute& a)
{
    if (Is(a, P::Topic))
        return Topic_Text(random, table);
    if (Is(a, P::QoS))
        return Chance(random, 90) ? Pick(random, {"0", "1", "2"}) : Pick(random, {"", "9", "-1", "x"});
    if (Is(a, P::IPAddress))
        return Chance(random, 95) ? QStringLiteral("10.0.%1.%2").arg(random.bounded(256)).arg(random.bounded(256))
                                  : QStringLiteral("1.2.3");
    if (Is(a, Subscribe_Attribute::Port))
        return Chance(random, 95) ? QString::number(random.bounded(65536)) : QStringLiteral("70000");
    if (Is(a, Subscribe_Attribute::EthType))
        return Pick(random, {"TCP", "UDP", "", " udp ", "serial"});
    if (Is(a, P::Time))
        return Pick(random, {"500", " 250 ", "", "abc", "-5"});
    if (a.Template_Cell) {
        // 5% are a placeholder without its closing dollar, and 3% are a text of 500 to 1499
        // characters.
        if (Chance(random, 5))
            return "$VALUE";
        if (Chance(random, 3))
            return QString(int(random.bounded(500, 1500)), QLatin1Char('v'));
        return Pick(random, {"$VALUE$", "", "{\"v\": $VALUE$}", "a\r\nb $TIME$ $DESC$", "\u00A0x"});
    }
    if (a.Editor == Cell_Editor::Check)
        return Pick(random, {"Y", "N", "", "y"});
    return Pick(random, {"", "m", "Int", "desc é", "line\nbreak"});
}

QByteArray Table_Xml(QRandomGenerator& random, Topic_Table table)
{
    // One table in ten gets 50 to 61 rows, otherwise 0 to 5, so empty tables occur too.
    const int rows = Chance(random, 10) ? int(random.bounded(50, 62)) : int(random.bounded(6));
    QByteArray out;
    for (int r = 0; r < rows; ++r) {
        out += '<';
        out += Topic_Row_Element;
        for (const Topic_Attribute& a : Topic_Schema(table)) {
            // Mandatory attributes are always written, while optional ones are left out 12 times
            // in 100.
            if (!a.Mandatory && Chance(random, 12))
                continue;
            out += ' ';
            out += a.Name;
            out += "=\"";
            Append_Xml_Escaped(out, Value(random, table, a), true);
            out += '"';
        }
        out += "/>";
    }
    return out;
}

// A root element holding the Publish table and then the Subscribe table, either of which may have
// no rows.
QByteArray Topic_File(QRandomGenerator& random)
{
    QByteArray out = "<";
    out += Topic_Root_Element;
    out += '>';
    for (Topic_Table table : {Topic_Table::Publish, Topic_Table::Subscribe}) {
        out += '<';
        out += Topic_Table_Element(table);
        out += '>';
        out += Table_Xml(random, table);
        out += "</";
        out += Topic_Table_Element(table);
        out += '>';
    }
    out += "</";
    out += Topic_Root_Element;
    out += '>';
    return out;
}

Compile_Result Compile_Topics(const QByteArray& file)
{
    Project_Sources sources;
    sources.Topics = file;
    sources.Topic_Name = QStringLiteral("MQTT_Set_Topic.xml");
    return Compile_Image(std::move(sources));
}

// Column is 1-based, and 0 means the failure names no column and so no rule the compile enforces.
// A nonzero Column indexes the schema at Column - 1, so it must not exceed the schema's size.
bool Rule_The_Compile_Enforces(const Topic_Check& failure)
{
    const QList<Topic_Attribute>& schema = Topic_Schema(failure.Table);
    return failure.Column > 0 && Compile_Enforces(schema[failure.Column - 1].Rule);
}

} // namespace

TEST(Topic_Agreement, CheckCompileEditorAndSpreadsheetTellTheSameStory)
{
    // A fixed seed means every run checks the same 300 files.
    QRandomGenerator random(20261213);
    int clean = 0, refused = 0, warned = 0;
    for (int round = 0; round < 300; ++round) {
        const QByteArray file = Topic_File(random);
        // At most 2000 bytes of the file go into failure messages, since rows can run to thousands
        // of characters.
        const std::string shown = file.left(2000).toStdString();
        Topic_Tables tables;
        QString error;
        // The loader must accept every generated file; only the rule checks below may refuse it.
        ASSERT_TRUE(Load_Topic_Tables_Bytes(file, "MQTT_Set_Topic.xml", tables, &error)) << error.toStdString();

        const Topic_Check editor_verdict = Controllo_dati(tables);
        const QStringList warnings = Topic_Warnings(tables, "MQTT_Set_Topic.xml");
        const Compile_Result compiled = Compile_Topics(file);
        // Check fails when either the editor's rules or the compile refuse the file.
        const bool check_fails = !editor_verdict.Ok() || !compiled.Ok();

        // The compile refuses nothing the editor's OK would let through, and
        // a rule both apply is refused with the same text.
        if (!compiled.Ok())
            EXPECT_FALSE(editor_verdict.Ok()) << compiled.Error.toStdString() << "\n" << shown;
        // Applied only when the editor's failure lies in a column whose rule the compile also
        // enforces; the compile's error must then end with the editor's message.
        if (!editor_verdict.Ok() && Rule_The_Compile_Enforces(editor_verdict)) {
            EXPECT_FALSE(compiled.Ok()) << shown;
            EXPECT_TRUE(compiled.Error.endsWith(Topic_Check_Text(editor_verdict))) << compiled.Error.toStdString();
        }

        // Open and save through the editor's grids.
        Text_Grid publish = Empty_Topic_Grid(Topic_Grid_Kind::Publish);
        Text_Grid subscribe = Empty_Topic_Grid(Topic_Grid_Kind::Subscribe);
        // Put_Tables and then Take_Tables carry the tables through the grids' text, and the
        // verdict must keep its row and message.
        Put_Tables(tables, publish, subscribe);
        const Topic_Tables taken = Take_Tables(publish, subscribe);
        const Topic_Check grid_verdict = Controllo_dati(taken);
        EXPECT_EQ(grid_verdict.Row, editor_verdict.Row) << shown;
        EXPECT_EQ(grid_verdict.Message, editor_verdict.Message) << shown;
        if (check_fails) {
            ++refused;
            continue;
        }
        const QByteArray saved = Topic_Document(taken);
        // With warnings, the saved file may compile differently, so it is only counted.
        if (warnings.isEmpty()) {
            ++clean;
            // Nothing to warn of: the saved file is the same project.
            const Compile_Result again = Compile_Topics(saved);
            ASSERT_TRUE(again.Ok()) << again.Error.toStdString();
            EXPECT_EQ(again.Images.Bank1, compiled.Images.Bank1) << shown;
            EXPECT_EQ(again.Images.Bank2, compiled.Images.Bank2) << shown;
        } else {
            ++warned;
        }

        // Export, import, export: the same files, and an import that names
        // every row it changes.
        for (const auto& [kind, grid] : {std::pair{Topic_Grid_Kind::Publish, publish}, std::pair{Topic_Grid_Kind::Subscribe, subscribe}}) {
            const QByteArray csv = Topic_Csv(kind, grid);
            // The exported CSV is imported onto the very grid it came from, so applying the plan
            // must reproduce the same CSV.
            const Import_Plan plan = Plan_Topic_Import(kind, csv, "t.csv", grid);
            ASSERT_TRUE(plan.Applicable()) << Import_Summary(plan).toStdString() << "\n" << shown;
            EXPECT_EQ(Topic_Csv(kind, Apply_Import(plan)), csv) << shown;
            const Text_Grid after = Apply_Import(plan);
            // Plan rows are numbered from 1 and grid rows from 0, hence r - 1.
            for (int r = 1; r <= grid.Data_Rows(); ++r) {
                if (after.Rows[r - 1] == grid.Rows[r - 1])
                    continue;
                bool named = false;
                // A row counts as named when any change entry for it is other than Unchanged.
                for (const Import_Row& change : plan.Changes)
                    named = named || (change.Row == r && change.Change != Import_Change::Unchanged);
                EXPECT_TRUE(named) << "row " << r << " changes unnamed\n" << shown;
            }
        }
    }
    // The generator reaches every kind of file.
    EXPECT_GT(clean, 10);
    EXPECT_GT(refused, 20);
    EXPECT_GT(warned, 20);
}

} // namespace velota
