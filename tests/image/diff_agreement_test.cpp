// `velota-cli diff` decodes only what differs between two compiled projects.
// Generated pairs of project revisions must get, from that, exactly the
// changes (or the refusal) that decoding both images in full gives.

#include "image/bank_diff.h"
#include "image/bank_files.h"

#include "common/xml_escape.h"
#include "support/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <random>

namespace velota {
namespace {

using Attributes = std::map<QByteArray, QString>;

struct Project {
    std::map<QByteArray, QString> ParGen;
    QList<Attributes> Publish;
    QList<Attributes> Subscribe;
    bool Malformed = false;
};

// Gives a PEM-shaped block with CRLF line ends. Pem('A', 3) is the BEGIN line, three lines of 64
// 'A', and the END line. The 3-line and 20-line variants let a certificate change length as well
// as content.
QString Pem(char fill, int lines)
{
    QString text = QStringLiteral("-----BEGIN CERTIFICATE-----\r\n");
    for (int i = 0; i < lines; ++i)
        text += QString(64, QLatin1Char(fill)) + QStringLiteral("\r\n");
    return text + QStringLiteral("-----END CERTIFICATE-----\r\n");
}

// Every choice goes through the one mt19937, so a given seed always yields the same projects and a
// failing pair can be replayed.
class Generator {
public:
    explicit Generator(uint32_t seed) : random_(seed) {}

    // Small pools, so that the two revisions often agree on a value.
    static QStringList Key_Values(const QByteArray& key)
    {
        if (key == "MQTT_Server_Port" || key == "MQTT_Keep_Alive")
            return {"1883", "8883", "60", "347"}; // 347 and 1883 share their low byte
        if (key == "TLS_Enable" || key == "MQTT_WillFlag" || key == "MQTT_PublishTopicConnection")
            return {"0", "1"};
        if (key == "WiFi_Type")
            return {"0", "1", "2"};
        if (key == "TLS_Server_Auth_Certificate" || key == "TLS_Client_Auth_Certificate" || key == "TLS_Client_Auth_Key")
            return {"", Pem('A', 3), Pem('B', 3), Pem('A', 20)};
        if (key == "Ethernet_IP4")
            return {"10", "11"};
        return {"", "a", "broker.local", "x\u202ey", "d\u00e9", "line\nbreak"};
    }

    // Publish rows have 11 columns and subscribe rows 8. Row fills every one of them, so each
    // generated row carries all its attributes.
    static QList<QByteArray> Columns(bool publish)
    {
        QList<QByteArray> columns = {"Topic", "QoS", "IPAddress", "InputTemplate", "Template", "Mnemonic"};
        if (publish)
            columns << "Retained" << "OnChange" << "OnCMD" << "OnTimer" << "Time";
        else
            columns << "Port" << "EthType";
        return columns;
    }

    static QStringList Cell_Values(const QByteArray& column)
    {
        if (column == "Topic")
            return {"t/1", "t/2", "plant/é", "a/b"};
        if (column == "QoS")
            return {"0", "1", "2"};
        if (column == "IPAddress")
            return {"10.0.0.1", "10.0.0.2", "192.168.1.9"};
        if (column == "InputTemplate")
            return {"", "$VALUE$", "{\"v\": $VALUE$}", QString(700, QLatin1Char('v'))};
        if (column == "Template")
            return {"", "$VALUE$", "a $TIME$ $DESC$"};
        if (column == "Mnemonic")
            return {"", "m", "desc é"};
        if (column == "Time")
            return {"500", "1000", ""};
        if (column == "Port")
            return {"502", "503"};
        if (column == "EthType")
            return {"TCP", "UDP"};
        // Covers Retained, OnChange, OnCMD and OnTimer, which take only Y or N.
        return {"Y", "N"};
    }

    QString Value_Of(const QByteArray& key) { return Pick(Key_Values(key)); }

    Attributes Row(bool publish)
    {
        Attributes row;
        for (const QByteArray& column : Columns(publish))
            row[column] = Pick(Cell_Values(column));
        return row;
    }

    Project Base()
    {
        Project p;
        // Each key is present with chance 3 in 4, since Pick(0, 3) has four outcomes.
        for (const char* key : Keys)
            if (Pick(0, 3) != 0)
                p.ParGen[key] = Value_Of(key);
        // Whatever the loop chose, MQTT_Server_URL ends up present and set to broker.local.
        p.ParGen["MQTT_Server_URL"] = QStringLiteral("broker.local");
        // One base in four gets 40 to 50 publish rows, and the rest get 0 to 6.
        const int publish = Pick(0, 3) == 0 ? Pick(40, 50) : Pick(0, 6);
        for (int i = 0; i < publish; ++i)
            p.Publish << Row(true);
        const int subscribe = Pick(0, 6);
        for (int i = 0; i < subscribe; ++i)
            p.Subscribe << Row(false);
        return p;
    }

    // The next revision: a few edits of one kind or another, or none.
    Project Revised(Project p)
    {
        // Zero to three edits. Case 7 sets Malformed on only 1 pick in 5, so about one edit in 40
        // breaks the ParGen file.
        const int edits = Pick(0, 3);
        for (int e = 0; e < edits; ++e) {
            // The table is chosen even for a ParGen edit. Because it still draws from random_, the
            // whole sequence for a seed depends on it.
            QList<Attributes>& table = Pick(0, 1) ? p.Publish : p.Subscribe;
            const bool publish = &table == &p.Publish;
            switch (Pick(0, 7)) {
            case 0:
            case 1: {
                const QByteArray key = Keys[Pick(0, int(std::size(Keys)) - 1)];
                p.ParGen[key] = Value_Of(key);
                break;
            }
            case 2:
            case 3:
                // A few cells of one row, each column as likely as another.
                for (int cells = Pick(1, 3); cells > 0 && !table.isEmpty(); --cells) {
                    const Attributes fresh = Row(publish);
                    auto cell = fresh.begin();
                    std::advance(cell, Pick(0, int(fresh.size()) - 1));
                    table[Pick(0, int(table.size()) - 1)][cell->first] = cell->second;
                }
                break;
            case 4:
                // Keeps a table at 50 rows at most. The insert position may equal the size, which
                // appends.
                if (table.size() < 50)
                    table.insert(Pick(0, int(table.size())), Row(publish));
                break;
            case 5:
                if (!table.isEmpty())
                    table.removeAt(Pick(0, int(table.size()) - 1));
                break;
            case 6:
                if (!table.isEmpty())
                    table.removeLast();
                break;
            case 7:
                if (Pick(0, 4) == 0)
                    p.Malformed = true;
                break;
            }
        }
        return p;
    }

    // Both bounds are inclusive: Pick(0, 3) yields 0, 1, 2 or 3.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // Needs a non-empty list; every pool above has at least two values.
    QString Pick(const QStringList& values) { return values[Pick(0, int(values.size()) - 1)]; }

    // Base draws keys in this order, so reordering them changes the projects every seed produces.
    static constexpr const char* Keys[] = {"Eth_Conn_Device_Name", "MQTT_Server_URL", "MQTT_Server_Port",
        "MQTT_Client_ID", "MQTT_Keep_Alive", "MQTT_Username", "MQTT_Password", "MQTT_WillFlag", "MQTT_Will_Topic_Name",
        "MQTT_Will_Message", "MQTT_PublishTopicConnection", "MQTT_Connection_Topic_Name", "MQTT_Connection_Message",
        "TLS_Enable", "TLS_Server_Auth_Certificate", "TLS_Client_Auth_Certificate", "TLS_Client_Auth_Key",
        "NTP_Server_URL", "WiFi_Type", "WiFi_SSID", "WiFi_PWD", "GSM_GPRS_APN", "Ethernet_IP4"};

private:
    std::mt19937 random_;
};

// Attributes come out sorted by name, in std::map order. Values are escaped with the flag set to
// true, unlike the element text in Write_Project.
QByteArray Table_Xml(const char* element, const QList<Attributes>& rows)
{
    QByteArray out = QByteArray("<") + element + ">";
    for (const Attributes& row : rows) {
        out += "<row";
        for (const auto& [name, value] : row) {
            out += ' ' + name + "=\"";
            Append_Xml_Escaped(out, value, true);
            out += '"';
        }
        out += "/>";
    }
    return out + "</" + element + ">";
}

// Writes the two source files of a project folder. Keys come out sorted by name.
void Write_Project(const QString& folder, const Project& p)
{
    QByteArray pargen = "<Par_Gen>";
    for (const auto& [key, value] : p.ParGen) {
        pargen += '<' + key + '>';
        Append_Xml_Escaped(pargen, value, false);
        pargen += "</" + key + '>';
    }
    // Malformed drops only the final '>', so the file reads as well-formed up to its last byte.
    pargen += p.Malformed ? "</Par_Gen" : "</Par_Gen>";
    testing::Write_File(folder + "/ParGen.xml", pargen);
    testing::Write_File(folder + "/MQTT_Set_Topic.xml", "<MQTT_Set_Topic>" + Table_Xml("MQTT_Publish", p.Publish)
            + Table_Xml("MQTT_Subscribe", p.Subscribe) + "</MQTT_Set_Topic>");
}

// Failed stays -1 unless a side is refused; then it is 0 for the old side and 1 for the new. Lines
// holds one Change_Line text per change, in order.
struct Outcome {
    bool Ok = false;
    int Failed = -1;
    QString Error;
    QStringList Lines;
};

// Lets gtest print both outcomes in full when EXPECT_EQ fails.
std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << (o.Ok ? "ok" : "refused") << " side " << o.Failed << " " << o.Error.toStdString() << "\n"
               << o.Lines.join(QLatin1Char('\n')).toStdString();
}

bool operator==(const Outcome& a, const Outcome& b)
{
    // Error text is compared too, so both paths must refuse with the same message and not merely
    // on the same side.
    return a.Ok == b.Ok && a.Failed == b.Failed && a.Error == b.Error && a.Lines == b.Lines;
}

// Both images decoded in full, side by side, as the diff was first written.
Outcome Full_Diff(const QString (&folders)[2])
{
    Outcome o;
    Image_Content content[2];
    for (int i = 0; i < 2; ++i) {
        Bank_Images images;
        // Stops at the first side that fails. A refused old side is reported as side 0 without
        // reading the new one.
        if (!Images_Of_Folder(folders[i], images, &o.Error) || !Read_Image_Content(images, content[i], &o.Error)) {
            o.Failed = i;
            return o;
        }
    }
    o.Ok = true;
    for (const Image_Change& change : Compare_Images(content[0], content[1]))
        o.Lines << Change_Line(change);
    return o;
}

Outcome Fast_Diff(const QString (&folders)[2])
{
    Outcome o;
    QList<Image_Change> changes;
    int failed = -1;
    // Diff_Folders fills changes and failed. Lines are still built on refusal, so any changes left
    // behind would show up as a mismatch with Full_Diff, which has none.
    o.Ok = Diff_Folders(folders, changes, failed, &o.Error);
    if (!o.Ok)
        o.Failed = failed;
    for (const Image_Change& change : changes)
        o.Lines << Change_Line(change);
    return o;
}

// Writes both revisions as project folders and compares the two diffs.
Outcome Check_Pair(const Project& old_project, const Project& new_project, bool new_as_banks = false)
{
    // The folder and everything in it are deleted when dir goes out of scope, after both diffs
    // have run.
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString folders[2] = {dir.filePath(QStringLiteral("old")), dir.filePath(QStringLiteral("new"))};
    const Project* revisions[2] = {&old_project, &new_project};
    for (int i = 0; i < 2; ++i) {
        QDir().mkpath(folders[i]);
        Write_Project(folders[i], *revisions[i]);
    }
    // The new side as the bank pair its project compiles to, which goes
    // through the full decode of that side.
    if (new_as_banks) {
        Bank_Images images;
        // If the new project does not compile to images (for example when Malformed), the folder
        // keeps its sources. Both diffs then still meet the refusal.
        if (Images_Of_Folder(folders[1], images, nullptr)) {
            // Emptied and recreated so only the two bank files remain in the new folder.
            QDir(folders[1]).removeRecursively();
            QDir().mkpath(folders[1]);
            QString error;
            EXPECT_TRUE(Write_Bank_Files(Bank1_File_In(folders[1]), Bank2_File_In(folders[1]), images, &error))
                << qPrintable(error);
        }
    }
    const Outcome full = Full_Diff(folders);
    EXPECT_EQ(Fast_Diff(folders), full);
    // The full outcome is returned so callers can count the changes found.
    return full;
}

// Every key and every column changed alone, to each value of its pool: a
// row or field the partial decode wrongly takes as unchanged shows here.
TEST(Diff_Agreement, EachKeyAndColumnChangedAlone)
{
    // Every key starts at the first value of its pool. Setting it to that value again changes
    // nothing, and each other value is a single change.
    Generator generator(7);
    Project base = generator.Base();
    for (const char* key : Generator::Keys)
        base.ParGen[key] = Generator::Key_Values(key).constFirst();
    base.ParGen["MQTT_Server_URL"] = QStringLiteral("broker.local");
    // Both tables are rebuilt with three rows. The edits below touch row 1, which has a row on
    // either side.
    for (QList<Attributes>* table : {&base.Publish, &base.Subscribe}) {
        table->clear();
        for (int r = 0; r < 3; ++r)
            *table << generator.Row(table == &base.Publish);
    }
    // Totals the change lines over all single edits. The bound checks that most of these edits
    // actually show up as changes.
    int shown = 0;
    for (const char* key : Generator::Keys) {
        for (const QString& value : Generator::Key_Values(key)) {
            Project revision = base;
            revision.ParGen[key] = value;
            SCOPED_TRACE(key);
            shown += Check_Pair(base, revision).Lines.size();
        }
    }
    for (const bool publish : {true, false}) {
        for (const QByteArray& column : Generator::Columns(publish)) {
            for (const QString& value : Generator::Cell_Values(column)) {
                Project revision = base;
                (publish ? revision.Publish : revision.Subscribe)[1][column] = value;
                SCOPED_TRACE(column.constData());
                shown += Check_Pair(base, revision).Lines.size();
            }
        }
    }
    EXPECT_GT(shown, 60);
}

TEST(Diff_Agreement, DecodingOnlyWhatDiffersGivesTheFullDiff)
{
    Generator generator(20261213);
    int differing = 0;
    for (int pair = 0; pair < 64; ++pair) {
        SCOPED_TRACE(pair);
        const Project old_project = generator.Base();
        const Project new_project = generator.Revised(old_project);
        // Now and then the revision first, and every fourth pair the new
        // side as banks.
        const bool swap = generator.Pick(0, 3) == 0;
        // pair % 4 == 3 chooses pairs 3, 7 … 63: 16 of the 64 have the new side as banks.
        const Outcome full = swap ? Check_Pair(new_project, old_project, pair % 4 == 3)
                                  : Check_Pair(old_project, new_project, pair % 4 == 3);
        // Counts only pairs that both sides accept and that have at least one change.
        if (full.Ok && !full.Lines.isEmpty())
            ++differing;
    }
    // The pairs must exercise the partial decode, not only agree on nothing.
    EXPECT_GE(differing, 24);
}

} // namespace
} // namespace velota
