#include "topics/topic_csv.h"

#include "common/read_file.h"
#include "common/shown_text.h"
#include "common/text_rules.h"
#include "lang/message_table.h"
#include "topics/topic_check.h"
#include "lang/message_table.h"
#include "topics/topic_messages.h"

#include <QStringDecoder>

#include <csv.h>

namespace velota {
namespace {

QList<Topic_Attribute> Attributes(Topic_Grid_Kind kind) { return Topic_Schema(kind); }

const char* Table_Name(Topic_Grid_Kind kind) { return kind == Topic_Grid_Kind::Publish ? "publish" : "subscribe"; }

const QByteArray Byte_Order_Mark("\xEF\xBB\xBF");

// A spreadsheet runs a cell that begins with = + - @ (or with a tab or a
// carriage return before one) as a formula, so a topic or template from
// anywhere could run one on the installer's machine. Such a cell is written
// with a single quote in front, which spreadsheets take as "this is text".
// The mark must come off again on import, and a value that itself begins
// with a quote would then lose its own: so a leading quote is protected the
// same way. Import takes exactly one leading quote off every cell, which
// makes export, import, export give the same bytes for every value.
constexpr QChar Text_Mark = u'\'';

bool Needs_Text_Mark(const QString& text)
{
    if (text.isEmpty())
        return false;
    switch (text[0].unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
    case u'\'':
        return true;
    default:
        return false;
    }
}

QString Protected_Cell(const QString& text) { return Needs_Text_Mark(text) ? Text_Mark + text : text; }

QString Unprotected_Cell(const QString& text) { return text.startsWith(Text_Mark) ? text.mid(1) : text; }

void Append_Field(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = Protected_Cell(text).toUtf8();
    // Quoting at most doubles every byte, plus the two quotes.
    QByteArray quoted(utf8.size() * 2 + 2, Qt::Uninitialized);
    const size_t written = csv_write(quoted.data(), size_t(quoted.size()), utf8.constData(), size_t(utf8.size()));
    out.append(quoted.constData(), qsizetype(written));
}

void Append_Record(QByteArray& out, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        Append_Field(out, fields[i]);
    }
    out += "\r\n";
}

// The table's rows as the save writes them: up to the first without a topic.
QList<QStringList> Table_Rows(const Text_Grid& grid)
{
    QList<QStringList> rows;
    for (const QStringList& cells : grid.Rows) {
        if (!Topic_Present(cells.value(1)))
            break;
        rows.append(cells.mid(1));
    }
    return rows;
}

// Every row of the grid that holds something, after an empty topic too: an
// import replaces them all, so the preview names each one it changes.
QList<bool> Rows_In_Use(const Text_Grid& grid)
{
    QList<bool> used;
    for (int r = 1; r <= grid.Data_Rows(); ++r)
        used.append(Grid_Row_In_Use(grid, r));
    return used;
}

struct Records {
    QList<QStringList> Rows;
    QStringList Current;
};

void On_Field(void* text, size_t size, void* data)
{
    auto* records = static_cast<Records*>(data);
    records->Current.append(QString::fromUtf8(static_cast<const char*>(text), qsizetype(size)));
}

void On_Record(int, void* data)
{
    auto* records = static_cast<Records*>(data);
    records->Rows.append(std::move(records->Current));
    records->Current.clear();
}

// Texts are kept exactly, blanks around an unquoted field included.
int No_Blanks(unsigned char) { return 0; }

// The header holds attribute names only, which hold neither separator: its
// first line tells which one the file uses.
char Separator_Of(const QByteArray& bytes)
{
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
        ++end;
    const QByteArray first = bytes.left(end);
    return first.contains(';') && !first.contains(',') ? ';' : ',';
}

inline constexpr int Msg_Csv_Quote_In_Field = 5586;
inline constexpr int Msg_Csv_After_Closing_Quote = 5587;
inline constexpr int Msg_Csv_Quote_Never_Closed = 5588;
inline constexpr int Msg_Csv_Row_Line = 5323;

// Where a file breaks the quoting rules, found by a walk of its own: the
// parser only tells how far it read, which for a field left open is the
// end of the file, a line past the last. Lines end with CR LF, LF or CR.
QString Quoting_Fault(const QByteArray& bytes, char separator)
{
    int line = 1;
    int opened_on = 0;
    bool field_start = true, quoted = false, closed = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool line_end = c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
        if (quoted) {
            if (c == '"') {
                if (i + 1 < bytes.size() && bytes[i + 1] == '"')
                    ++i;
                else
                    quoted = false, closed = true;
            }
        } else if (c == separator || c == '\n' || c == '\r') {
            field_start = true;
            closed = false;
        } else if (closed) {
            return Msg(Msg_Csv_After_Closing_Quote).arg(line);
        } else if (c == '"') {
            if (!field_start)
                return Msg(Msg_Csv_Quote_In_Field).arg(line);
            quoted = true;
            opened_on = line;
            field_start = false;
        } else {
            field_start = false;
        }
        line += line_end;
    }
    return quoted ? Msg(Msg_Csv_Quote_Never_Closed).arg(opened_on) : QString();
}

// The line each record of a well-formed file begins on, as the parser
// reads them: empty lines make no record.
QList<int> Record_Lines(const QByteArray& bytes)
{
    QList<int> starts;
    int line = 1;
    bool quoted = false, in_record = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool line_end = c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
        if (!quoted && c != '\n' && c != '\r' && !in_record) {
            starts.append(line);
            in_record = true;
        }
        if (c == '"')
            quoted = !quoted; // a doubled quote toggles twice
        else if (!quoted && (c == '\n' || c == '\r'))
            in_record = false;
        line += line_end;
    }
    return starts;
}

bool Parse_Csv(const QByteArray& bytes, Records& records, QString& error)
{
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        error = QStringLiteral("out of memory");
        return false;
    }
    const char separator = Separator_Of(bytes);
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser, No_Blanks);
    const size_t parsed = csv_parse(&parser, bytes.constData(), size_t(bytes.size()), On_Field, On_Record, &records);
    bool ok = parsed == size_t(bytes.size());
    if (ok)
        ok = csv_fini(&parser, On_Field, On_Record, &records) == 0;
    if (!ok) {
        error = Quoting_Fault(bytes, separator);
        if (error.isEmpty()) {
            const int line = int(bytes.left(qsizetype(parsed)).count('\n')) + 1;
            error = Msg(Msg_Csv_Quote_In_Field).arg(line);
        }
    }
    csv_free(&parser);
    return ok;
}

bool Blank_Record(const QStringList& fields)
{
    for (const QString& f : fields) {
        if (!Trim_Blanks(f).isEmpty())
            return false;
    }
    return true;
}

// Which attribute each column of the header holds.
bool Map_Header(const QStringList& header, const QList<Topic_Attribute>& attributes, Topic_Grid_Kind kind,
    QList<int>& columns, QString& error)
{
    QList<bool> seen(attributes.size(), false);
    for (const QString& name : header) {
        const QString wanted = Trim_Blanks(name);
        int found = -1;
        for (int a = 0; a < attributes.size(); ++a) {
            if (wanted.compare(QLatin1String(attributes[a].Name), Qt::CaseInsensitive) == 0)
                found = a;
        }
        if (found < 0) {
            error = QStringLiteral("the column %1 is not an attribute of the %2 table (the header row must hold "
                                   "the attribute names, as an export writes them)")
                        .arg(Shown_Excerpt(wanted), QLatin1String(Table_Name(kind)));
            return false;
        }
        if (seen[found]) {
            error = QStringLiteral("the column %1 appears twice").arg(QLatin1String(attributes[found].Name));
            return false;
        }
        seen[found] = true;
        columns.append(found);
    }
    for (int a = 0; a < attributes.size(); ++a) {
        if (!seen[a] && attributes[a].Mandatory) {
            error = QStringLiteral("the header has no column %1").arg(QLatin1String(attributes[a].Name));
            return false;
        }
    }
    return true;
}

// The rule OK applies to this row; 0 when it passes.
int Row_Failure(Topic_Grid_Kind kind, const QStringList& fields)
{
    if (kind == Topic_Grid_Kind::Publish)
        return Publish_Row_Failure(Publish_Row_From(fields));
    return Subscribe_Row_Failure(Subscribe_Row_From(fields));
}


Import_Plan Refuse(Import_Plan plan, const QString& name, const QString& why)
{
    plan.Error = QStringLiteral("%1: %2. Nothing is imported.").arg(name, why);
    plan.Rows.clear();
    plan.Changes.clear();
    return plan;
}

} // namespace

QString Topic_Csv_File_Name(Topic_Grid_Kind kind)
{
    return kind == Topic_Grid_Kind::Publish ? QStringLiteral("MQTT_Publish.csv") : QStringLiteral("MQTT_Subscribe.csv");
}

QStringList Topic_Attribute_Names(Topic_Grid_Kind kind)
{
    QStringList names;
    for (const Topic_Attribute& a : Attributes(kind))
        names.append(QLatin1String(a.Name));
    return names;
}

QByteArray Topic_Csv(Topic_Grid_Kind kind, const Text_Grid& grid)
{
    QByteArray out = Byte_Order_Mark;
    Append_Record(out, Topic_Attribute_Names(kind));
    for (const QStringList& row : Table_Rows(grid))
        Append_Record(out, row);
    return out;
}

int Unsavable_Field(const QStringList& fields)
{
    for (int f = 0; f < fields.size(); ++f) {
        for (QChar ch : fields[f]) {
            const char16_t u = ch.unicode();
            if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF)
                return f;
        }
    }
    return -1;
}

bool Read_Csv_Rows(const QByteArray& bytes, QList<QStringList>& rows, QString& error)
{
    const QByteArray body = bytes.startsWith(Byte_Order_Mark) ? bytes.mid(Byte_Order_Mark.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8.decode(body));
    if (utf8.hasError()) {
        error = QStringLiteral("not UTF-8 text; save it from the spreadsheet as CSV UTF-8");
        return false;
    }
    Records records;
    if (!Parse_Csv(body, records, error))
        return false;
    rows = std::move(records.Rows);
    return true;
}

QString Csv_Cell_Text(const QString& cell) { return Unprotected_Cell(cell); }

bool Import_Plan::Applicable() const { return Error.isEmpty() && Count(Import_Change::Refused) == 0; }

int Import_Plan::Count(Import_Change change) const
{
    int n = 0;
    for (const Import_Row& r : Changes)
        n += r.Change == change;
    return n;
}

Import_Plan Plan_Topic_Import(Topic_Grid_Kind kind, const QByteArray& bytes, const QString& name, const Text_Grid& current)
{
    Import_Plan plan;
    plan.Kind = kind;
    Records records;
    QString error;
    if (!Read_Csv_Rows(bytes, records.Rows, error))
        return Refuse(plan, name, error);
    // Lines of the file, the header's first: a refusal names where to look.
    const QList<int> lines = Record_Lines(bytes.startsWith(Byte_Order_Mark) ? bytes.mid(Byte_Order_Mark.size()) : bytes);
    if (records.Rows.isEmpty())
        return Refuse(plan, name, QStringLiteral("the file is empty; its first row must name the columns"));

    const QList<Topic_Attribute> attributes = Attributes(kind);
    QList<int> columns;
    if (!Map_Header(records.Rows.takeFirst(), attributes, kind, columns, error))
        return Refuse(plan, name, error);

    // Spreadsheets often end a sheet with rows of empty cells.
    while (!records.Rows.isEmpty() && Blank_Record(records.Rows.last()))
        records.Rows.removeLast();
    if (records.Rows.size() > Topic_Table_Rows) {
        return Refuse(plan, name,
            QStringLiteral("the file holds %1 rows and a topic table at most %2").arg(records.Rows.size()).arg(Topic_Table_Rows));
    }

    const QList<bool> used = Rows_In_Use(current);
    for (int i = 0; i < records.Rows.size(); ++i) {
        const QStringList& record = records.Rows[i];
        QStringList fields;
        for (const Topic_Attribute& a : attributes)
            fields.append(QString::fromUtf8(a.Missing));
        for (qsizetype c = 0; c < columns.size() && c < record.size(); ++c)
            fields[columns[c]] = Unprotected_Cell(record[c]);
        plan.Rows.append(fields);

        Import_Row change;
        change.Row = i + 1;
        change.Topic = fields[0];
        change.Line = int(lines.value(i + 1));
        if (record.size() != columns.size()) {
            change.Change = Import_Change::Refused;
            change.Reason = QStringLiteral("Row %1 has %2 fields and the header %3 columns")
                                .arg(change.Row)
                                .arg(record.size())
                                .arg(columns.size());
        } else if (const int f = Unsavable_Field(fields); f >= 0) {
            change.Change = Import_Change::Refused;
            change.Reason = QStringLiteral("Row %1: %2 holds a control character that the project file cannot carry")
                                .arg(change.Row)
                                .arg(QLatin1String(attributes[f].Name));
        } else if (!Topic_Present(fields[0])) {
            change.Change = Import_Change::Refused;
            change.Reason = QStringLiteral("Row %1 has no Topic: the table would end there and lose the rows after it")
                                .arg(change.Row);
        } else if (const int message = Row_Failure(kind, fields)) {
            change.Change = Import_Change::Refused;
            change.Reason = Topic_Check_Text({change.Row, message});
        } else if (i >= used.size() || !used[i]) {
            change.Change = Import_Change::Added;
        } else {
            const QStringList before = current.Rows[i].mid(1);
            change.Change = before == fields ? Import_Change::Unchanged : Import_Change::Replaced;
            if (before.value(0) != fields[0])
                change.Was = before.value(0);
        }
        plan.Changes.append(change);
    }
    for (int i = int(records.Rows.size()); i < used.size(); ++i) {
        if (used[i])
            plan.Changes.append({i + 1, current.Rows[i].value(1), Import_Change::Removed, {}, {}});
    }
    return plan;
}

Import_Plan Plan_Topic_Import_File(Topic_Grid_Kind kind, const QString& path, const Text_Grid& current)
{
    const File_Read read = Read_Regular_File(path, Topic_Csv_Max_Size);
    if (read.Status == Read_Status::Read)
        return Plan_Topic_Import(kind, read.Bytes, path, current);
    Import_Plan plan;
    plan.Kind = kind;
    plan.Error = read.Status == Read_Status::Missing ? QStringLiteral("%1 does not exist.").arg(path) : read.Error;
    return plan;
}

Text_Grid Apply_Import(const Import_Plan& plan)
{
    Text_Grid grid = Empty_Topic_Grid(plan.Kind);
    for (qsizetype r = 0; r < plan.Rows.size() && r < grid.Data_Rows(); ++r) {
        for (qsizetype c = 0; c < plan.Rows[r].size(); ++c)
            grid.Rows[r][c + 1] = plan.Rows[r][c];
    }
    return grid;
}

QString Import_Change_Text(const Import_Row& row)
{
    switch (row.Change) {
    case Import_Change::Added:
        return Msg(Msg_Import_Added);
    case Import_Change::Replaced:
        return row.Was.isEmpty() ? Msg(Msg_Import_Replaced) : Msg(Msg_Import_Replaced_Was).arg(Shown_Excerpt(row.Was));
    case Import_Change::Unchanged:
        return Msg(Msg_Import_Unchanged);
    case Import_Change::Removed:
        return Msg(Msg_Import_Removed);
    case Import_Change::Refused:
        // Row n of the table is not line n of the file: the header comes
        // first, and a cell may hold line breaks.
        return Msg(Msg_Import_Refused).arg(row.Reason)
            + (row.Line > 0 ? QStringLiteral(" (%1)").arg(Msg(Msg_Csv_Row_Line).arg(row.Line)) : QString());
    }
    return {};
}

QString Import_Summary(const Import_Plan& plan)
{
    if (!plan.Error.isEmpty())
        return plan.Error;
    if (const int refused = plan.Count(Import_Change::Refused)) {
        return Msg(Msg_Import_Some_Refused)
            .arg(refused)
            .arg(plan.Rows.size());
    }
    const int replaced = plan.Count(Import_Change::Replaced);
    const int added = plan.Count(Import_Change::Added);
    const int removed = plan.Count(Import_Change::Removed);
    if (replaced + added + removed == 0)
        return Msg(Msg_Import_Nothing_Changes);
    return Msg(Msg_Import_Counts)
        .arg(replaced)
        .arg(added)
        .arg(removed)
        .arg(plan.Count(Import_Change::Unchanged));
}

} // namespace velota
