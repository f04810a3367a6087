/*
 * Judges loaded topic tables in two ways. First_Topic_Failure finds the first rule a kept row
 * breaks, checking every publish row before any subscribe row. Topic_Warnings lists values that
 * pass the rules yet would be read differently from how the file or grid shows them. Both look
 * only at the rows a save would keep, counted by Saved_Row_Count. Each table's extent supplies the
 * rows lost past the first empty topic or past 50, and the attributes that were missing. Row and
 * column numbers in results are 1-based.
 */
#include "project/topic_verdict.h"

#include "common/text_rules.h"
#include "lang/message_table.h"

namespace velota {
namespace {

using P = Publish_Attribute;
using S = Subscribe_Attribute;

template <typename Row>
Topic_Check First_Failure(Topic_Table table, const QList<Row>& rows)
{
    // Rows from the first empty topic on are not judged, since a save would drop them.
    const int count = Saved_Row_Count(rows);
    for (int i = 0; i < count; ++i) {
        int column = 0;
        // The first failing field of the first failing row wins; both row i+1 and column are
        // 1-based.
        if (const int message = Fields_Failure(table, Row_Fields(rows[i]), &column))
            return {i + 1, message, table, column};
    }
    // Returned when no kept row breaks a rule.
    return {};
}

QString Table_Name(Topic_Table table) { return QLatin1String(Topic_Table_Element(table)); }

// The rows a table loses on the way: from the first empty topic on, or past
// row 50.
template <typename Row>
void Dropped_Rows(QStringList& out, const QString& file, Topic_Table table, const QList<Row>& rows,
    const Topic_File_Extent& extent)
{
    const int kept = Saved_Row_Count(rows);
    // An empty topic cut the table short. For example, topics in rows 1 to 3 and an empty row 4
    // give kept 3, so the warning names row 4 and the file's row count. This warning takes
    // precedence over the one past row 50.
    if (kept < rows.size()) {
        out << Msg(Msg_Warn_Rows_After_Empty_Topic)
                   .arg(file, Table_Name(table))
                   .arg(kept + 1)
                   .arg(extent.Rows_In_File);
    } else if (extent.Rows_In_File > Topic_Table_Rows) {
        out << Msg(Msg_Warn_Rows_Past_Grid)
                   .arg(file, Table_Name(table))
                   .arg(Topic_Table_Rows + 1)
                   .arg(extent.Rows_In_File);
    }
}

// A missing attribute that the compile reads otherwise than the editor
// writes it back.
void Missing_Differs(QStringList& out, const QString& file, Topic_Table table, int row, quint32 missing)
{
    const QList<Topic_Attribute>& schema = Topic_Schema(table);
    for (int i = 0; i < schema.size(); ++i) {
        const Topic_Attribute& a = schema[i];
        // Warns only for an attribute that is missing from this row, read by the compile as
        // Optional, and whose compile value differs from the editor's. For example, a missing
        // InputTemplate is "" in the editor but "$VALUE$" to the compile; a missing OnChange is
        // "N" to both and is skipped.
        if (!(missing & (1u << i)) || a.Compile != Compile_Use::Optional || qstrcmp(a.Compile_Missing, a.Missing) == 0)
            continue;
        out << Msg(Msg_Warn_Missing_Differs)
                   .arg(file, Table_Name(table))
                   .arg(row)
                   .arg(QLatin1String(a.Name), QString::fromUtf8(a.Compile_Missing), QString::fromUtf8(a.Missing));
    }
}

void Line_Breaks(QStringList& out, const QString& file, Topic_Table table, int row, const QString& topic)
{
    // Either kind of line break, alone or as a pair, raises the one warning.
    if (topic.contains(QLatin1Char('\n')) || topic.contains(QLatin1Char('\r'))) {
        out << Msg(Msg_Warn_Topic_Line_Breaks)
                   .arg(file, Table_Name(table))
                   .arg(row)
                   .arg(QLatin1String(Topic_Schema(table)[Topic_Attribute_Index].Name));
    }
}

// The grid shows a check box set only for "Y"; the compile also takes "y".
void Lower_Case_Flag(QStringList& out, const QString& file, Topic_Table table, int row, const Topic_Attribute& a,
    const QString& value)
{
    // Only exactly "y" warns; values such as "n" or "yes" raise nothing here.
    if (value == QLatin1String("y")) {
        out << Msg(Msg_Warn_Lower_Case_Flag).arg(file, Table_Name(table)).arg(row).arg(QLatin1String(a.Name), value);
    }
}

// Takes either case, the way the compile reads a flag.
bool Yes(const QString& flag) { return flag == QLatin1String("Y") || flag == QLatin1String("y"); }

void Publish_Values(QStringList& out, const QString& file, int row, const Publish_Row& r)
{
    const Topic_Table t = Topic_Table::Publish;
    Line_Breaks(out, file, t, row, r.Topic);
    Lower_Case_Flag(out, file, t, row, Attribute_Of(P::Retained), r.Retained);
    Lower_Case_Flag(out, file, t, row, Attribute_Of(P::OnChange), r.OnChange);
    Lower_Case_Flag(out, file, t, row, Attribute_Of(P::OnCMD), r.OnCMD);
    Lower_Case_Flag(out, file, t, row, Attribute_Of(P::OnTimer), r.OnTimer);
    // The time is only judged when the timer flag is on.
    if (Yes(r.OnTimer)) {
        // The timer is a whole number of milliseconds; anything else becomes
        // 0, and a negative one wraps round.
        const QString time = Trim_Blanks(QStringView(r.Time));
        const std::optional<int32_t> value = Read_Whole_Number(QStringView(time));
        // An empty time raises nothing. For example, "-5" reads as -5 and is reported as its
        // 32-bit wrap, 4294967291, while "abc" does not read and is reported as 0.
        if (!time.isEmpty() && (!value || *value < 0)) {
            out << Msg(Msg_Warn_Timer_Read_As)
                       .arg(file, Table_Name(t))
                       .arg(row)
                       .arg(QLatin1String(Attribute_Of(P::Time).Name), r.Time)
                       .arg(uint32_t(value.value_or(0)));
        }
    }
}

void Subscribe_Values(QStringList& out, const QString& file, int row, const Subscribe_Row& r)
{
    const Topic_Table t = Topic_Table::Subscribe;
    Line_Breaks(out, file, t, row, r.Topic);
    // Trimmed and compared ignoring case, so " tcp " passes; any other non-empty value warns.
    const QString type = Trim_Blanks(QStringView(r.EthType));
    if (!type.isEmpty() && type.compare(QLatin1String("TCP"), Qt::CaseInsensitive) != 0
        && type.compare(QLatin1String("UDP"), Qt::CaseInsensitive) != 0) {
        out << Msg(Msg_Warn_Transport_Read_As)
                   .arg(file, Table_Name(t))
                   .arg(row)
                   .arg(QLatin1String(Attribute_Of(S::EthType).Name), r.EthType);
    }
}

} // namespace

int Fields_Failure(Topic_Table table, const QStringList& fields, int* column)
{
    const QList<Topic_Attribute>& schema = Topic_Schema(table);
    for (int i = 0; i < schema.size(); ++i) {
        // A list shorter than the schema has its absent fields checked as empty text.
        if (const int message = Rule_Failure(schema[i], fields.value(i))) {
            if (column)
                *column = i + 1;
            return message;
        }
    }
    return 0;
}

Topic_Check First_Topic_Failure(const Topic_Tables& tables)
{
    // Publish is judged first, so a subscribe failure shows only when the publish table passes.
    const Topic_Check publish = First_Failure(Topic_Table::Publish, tables.Publish);
    if (!publish.Ok())
        return publish;
    return First_Failure(Topic_Table::Subscribe, tables.Subscribe);
}

QStringList Topic_Warnings(const Topic_Tables& tables, const QString& file)
{
    QStringList out;
    Dropped_Rows(out, file, Topic_Table::Publish, tables.Publish, tables.Publish_Extent);
    const int publish = Saved_Row_Count(tables.Publish);
    for (int i = 0; i < publish; ++i) {
        // An absent Missing entry reads as 0, meaning nothing was missing.
        Missing_Differs(out, file, Topic_Table::Publish, i + 1, tables.Publish_Extent.Missing.value(i));
        Publish_Values(out, file, i + 1, tables.Publish[i]);
    }
    Dropped_Rows(out, file, Topic_Table::Subscribe, tables.Subscribe, tables.Subscribe_Extent);
    const int subscribe = Saved_Row_Count(tables.Subscribe);
    for (int i = 0; i < subscribe; ++i) {
        Missing_Differs(out, file, Topic_Table::Subscribe, i + 1, tables.Subscribe_Extent.Missing.value(i));
        Subscribe_Values(out, file, i + 1, tables.Subscribe[i]);
    }
    return out;
}

} // namespace velota
