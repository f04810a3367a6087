#pragma once
// The topic tables as spreadsheet files (RFC 4180 CSV), one file per table,
// and the plan of an import: what it replaces and what it refuses, worked
// out before anything changes.

#include "topics/topic_grid.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velota {

// "MQTT_Publish.csv" or "MQTT_Subscribe.csv".
QString Topic_Csv_File_Name(Topic_Grid_Kind kind);

// Every attribute of the table's rows in file order, the carried ones too.
QStringList Topic_Attribute_Names(Topic_Grid_Kind kind);

// UTF-8 with a byte-order mark, a header row of attribute names, then the
// table's rows (up to the first row without a topic); comma separated, every
// field quoted, CR LF line ends. A cell that begins with = + - @ tab, CR or
// a single quote gets a single quote in front, so that no spreadsheet runs
// it as a formula; the import takes one leading quote off every cell, so
// export, import and export again give the same file.
QByteArray Topic_Csv(Topic_Grid_Kind kind, const Text_Grid& grid);

// A spreadsheet file as rows of cell texts: UTF-8 with or without a
// byte-order mark, comma or semicolon as its first line uses, quoting as RFC
// 4180. Every row is kept, the header too; cells as written (see
// Csv_Cell_Text). False with the reason in error.
bool Read_Csv_Rows(const QByteArray& bytes, QList<QStringList>& rows, QString& error);

// A cell's text without the one leading single quote an export puts before
// a cell that a spreadsheet would run as a formula.
QString Csv_Cell_Text(const QString& cell);

// The first cell holding a character the project file cannot carry (its
// save would fail later), or -1.
int Unsavable_Field(const QStringList& fields);

// A spreadsheet file is read whole, never more than a project file may hold.
inline constexpr qint64 Topic_Csv_Max_Size = Topic_File_Max_Size;

enum class Import_Change { Added, Replaced, Unchanged, Removed, Refused };

struct Import_Row {
    int Row = 0; // table row from 1
    QString Topic;
    Import_Change Change = Import_Change::Unchanged;
    QString Reason; // why a row is refused
    QString Was;    // the topic a replaced row held, when it differs
    int Line = 0;   // the file's line the row begins on (a cell may hold line breaks); 0: not from the file
};

struct Import_Plan {
    Topic_Grid_Kind Kind = Topic_Grid_Kind::Publish;
    QString Error;          // the whole file is refused
    QList<QStringList> Rows; // the file's rows: one text per attribute, in file order
    QList<Import_Row> Changes; // one per row of the file, then one per row removed
    bool Applicable() const;
    int Count(Import_Change change) const;
};

// Reads a comma or semicolon file (with or without a byte-order mark) and
// compares it with the table in current: the file's rows become rows 1, 2,
// ... of the table and the table's later rows go. Each row is checked as OK
// checks it; a refused row keeps the whole file from being applied.
Import_Plan Plan_Topic_Import(Topic_Grid_Kind kind, const QByteArray& bytes, const QString& name, const Text_Grid& current);

// The same for a file on disk, read as any file from outside.
Import_Plan Plan_Topic_Import_File(Topic_Grid_Kind kind, const QString& path, const Text_Grid& current);

// The grid after an applicable plan: the file's rows, then empty rows.
Text_Grid Apply_Import(const Import_Plan& plan);

// A short account of the plan, for the preview and the command line.
QString Import_Summary(const Import_Plan& plan);
QString Import_Change_Text(const Import_Row& row);

} // namespace velota
