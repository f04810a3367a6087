#pragma once
// The topic tables as the editor's grids hold them: column 0 the row number,
// then one column per field in file order, carried fields in hidden columns.

#include "common/grid_rows.h"
#include "common/load_status.h"
#include "common/xml_file.h"
#include "topics/topic_tables.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace velota {

// A column as the schema describes it.
struct Topic_Column {
    const char* Field; // attribute name; nullptr for the row number
    int Header;        // message
    int Hint;          // message; 0 for none
    Cell_Editor Editor;
    bool Shown;
    bool Template;     // a double click opens the template editor
    QStringList Items; // of a drop-down
};

using Topic_Grid_Kind = Topic_Table;

const QList<Topic_Column>& Topic_Columns(Topic_Grid_Kind kind);

// A grid of Topic_Table_Rows new rows with their numbers.
Text_Grid Empty_Topic_Grid(Topic_Grid_Kind kind);

// Rows of the tables go to rows 1, 2, ... of the grids; the rest stay empty.
void Put_Tables(const Topic_Tables& tables, Text_Grid& publish, Text_Grid& subscribe);

// Every row of both grids (the save and the check stop at the first empty
// topic themselves).
Topic_Tables Take_Tables(const Text_Grid& publish, const Text_Grid& subscribe);

// The topic file is read whole before parsing, as any file from outside:
// only a regular file, no larger than any project file may be.
inline constexpr qint64 Topic_File_Max_Size = Max_Project_File_Size;

using Topic_Load = Load_Status;

// Loads path into tables; on failure the rows read so far stay in tables
// and error says why. bytes receives what was read from the file.
Topic_Load Read_Topic_File(const QString& path, Topic_Tables& tables, QString& error, QByteArray* bytes = nullptr);

} // namespace velota
