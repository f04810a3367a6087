/*
 * Builds the editor's grid columns from the topic schema, makes empty grids, moves table rows into
 * and out of grids, and reads a topic file into tables. Column 0 of every grid row is the row
 * number, so Put_Rows writes field c to cell c + 1 and Take_Tables drops cell 0 with mid(1).
 * Topic_Columns builds each kind's column list on its first call and returns that same list
 * afterwards.
 */
#include "topics/topic_grid.h"

#include "lang/message_ids.h"

#include "common/read_file.h"

namespace velota {
namespace {

QList<Topic_Column> Columns_Of(Topic_Table table)
{
    QList<Topic_Column> columns;
    // The row-number column has no field name and hint 0, and it shifts every schema attribute one
    // column to the right.
    columns.append({nullptr, table == Topic_Table::Publish ? Msg_Pub_Row_Number : Msg_Sub_Row_Number, 0, Cell_Editor::Row_Number, true, false, {}});
    for (const Topic_Attribute& a : Topic_Schema(table)) {
        // A drop-down's items are one '|'-separated string; an empty string gives no items rather
        // than one empty item.
        const QString items = QString::fromUtf8(a.Items);
        columns.append({a.Name, a.Header, a.Hint, a.Editor, a.Shown, a.Template_Cell,
            items.isEmpty() ? QStringList() : items.split(QLatin1Char('|'))});
    }
    return columns;
}

QStringList Publish_Fields(const Publish_Row& r) { return Row_Fields(r); }
QStringList Subscribe_Fields(const Subscribe_Row& r) { return Row_Fields(r); }

template <typename Row, typename Fields>
void Put_Rows(const QList<Row>& rows, Text_Grid& grid, Fields fields)
{
    // Copies only as many rows as both hold: a table of 3 rows fills grid rows 0 to 2 and leaves
    // later grid rows as they were.
    for (qsizetype i = 0; i < rows.size() && i < grid.Data_Rows(); ++i) {
        const QStringList texts = fields(rows[i]);
        QStringList& cells = grid.Rows[i];
        for (qsizetype c = 0; c < texts.size(); ++c)
            cells[c + 1] = texts[c];
    }
}

} // namespace

const QList<Topic_Column>& Topic_Columns(Topic_Grid_Kind kind)
{
    static const QList<Topic_Column> publish = Columns_Of(Topic_Table::Publish);
    static const QList<Topic_Column> subscribe = Columns_Of(Topic_Table::Subscribe);
    return kind == Topic_Grid_Kind::Publish ? publish : subscribe;
}

Text_Grid Empty_Topic_Grid(Topic_Grid_Kind kind)
{
    const QList<Topic_Column>& columns = Topic_Columns(kind);
    QList<bool> checks;
    QStringList new_row;
    for (const Topic_Column& c : columns)
        checks.append(c.Editor == Cell_Editor::Check);
    // The empty row-number cell keeps the template row aligned with the columns.
    new_row.append(QString());
    for (const Topic_Attribute& a : Topic_Schema(kind))
        new_row.append(QString::fromUtf8(a.New_Row));
    return Text_Grid(Topic_Table_Rows, checks, new_row);
}

void Put_Tables(const Topic_Tables& tables, Text_Grid& publish, Text_Grid& subscribe)
{
    Put_Rows(tables.Publish, publish, Publish_Fields);
    Put_Rows(tables.Subscribe, subscribe, Subscribe_Fields);
}

Topic_Tables Take_Tables(const Text_Grid& publish, const Text_Grid& subscribe)
{
    Topic_Tables tables;
    for (const QStringList& cells : publish.Rows)
        tables.Publish.append(Publish_Row_From(cells.mid(1)));
    for (const QStringList& cells : subscribe.Rows)
        tables.Subscribe.append(Subscribe_Row_From(cells.mid(1)));
    return tables;
}

Topic_Load Read_Topic_File(const QString& path, Topic_Tables& tables, QString& error, QByteArray* bytes)
{
    // Cleared first, so a missing file leaves empty tables.
    tables = {};
    File_Read read = Read_Regular_File(path, Topic_File_Max_Size);
    if (read.Status == Read_Status::Missing)
        return Topic_Load::Missing;
    if (read.Status == Read_Status::Failed) {
        error = read.Error;
        return Topic_Load::Failed;
    }
    const bool loaded = Load_Topic_Tables_Bytes(read.Bytes, path, tables, &error);
    // The bytes are handed over after parsing, whether or not it succeeded.
    if (bytes)
        *bytes = std::move(read.Bytes);
    return loaded ? Topic_Load::Loaded : Topic_Load::Failed;
}

} // namespace velota
