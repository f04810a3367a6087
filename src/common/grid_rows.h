#pragma once
// Row operations shared by every editing grid of the tool, on the grid's
// texts alone so that they run without a window.

#include <QList>
#include <QString>
#include <QStringList>

namespace velota {

// An editing grid as the row routines see it: data rows are numbered from
// 1, column 0 is the fixed column and data columns are numbered from 1.
// Hidden columns are held like the others.
struct Text_Grid {
    QList<QStringList> Rows;   // Rows[r - 1][c]; every row Column_Count() long
    QList<bool> Check_Columns; // per column, column 0 included
    QStringList New_Row;       // what a new row holds, column 0 aside; empty texts when empty

    Text_Grid() = default;
    Text_Grid(int data_rows, QList<bool> check_columns, QStringList new_row = {});

    // Whether a data cell holds something other than a new row's text; a
    // check-box cell never counts.
    bool In_Use(int row, int column) const;

    int Data_Rows() const { return int(Rows.size()); }
    int Column_Count() const { return int(Check_Columns.size()); }
    const QString& Cell(int row, int column) const { return Rows[row - 1][column]; }
    void Set_Cell(int row, int column, const QString& text) { Rows[row - 1][column] = text; }
};

// Data rows below row move up one; the last row becomes a new row. The
// caller asks for any confirmation first.
void Grid_Delete_Row(Text_Grid& grid, int row);

// Rows from row on move down one (the last row's content is lost) and row
// becomes a new row; with mark_first_column its first data column is set to
// "Y". The caller asks first when the last row is in use.
void Grid_Insert_Row(Text_Grid& grid, int row, bool mark_first_column);

// The texts of every data column of row, in column order.
void Grid_Copy_Row(const Text_Grid& grid, int row, QStringList& clipboard);

// Whether row holds anything in a data cell that is not a check box.
bool Grid_Row_In_Use(const Text_Grid& grid, int row);

// What a paste onto row would meet; the caller turns it into its prompt.
enum class Paste_Check {
    Ready,          // nothing in the way
    Nothing_Copied, // no row was copied from this grid
    Wrong_Shape,    // the clipboard does not fit the grid
    No_Row,         // row is not a data row
    Row_In_Use,     // the paste would overwrite a row in use: ask first
};
Paste_Check Grid_Paste_Check(const Text_Grid& grid, int row, bool copied, const QStringList& clipboard);

// Fills row from the clipboard; the caller has checked it first.
void Grid_Paste_Row(Text_Grid& grid, int row, const QStringList& clipboard);

struct Grid_Cell {
    int Row = 0;    // data row from 1
    int Column = 0; // from 1
    bool operator==(const Grid_Cell&) const = default;
};

// Where Enter takes the current cell: the next shown column of the row;
// after the last shown one, column 1 of the next row, and from the last row
// back to row 1. A cell in the fixed row or column stays where it is.
Grid_Cell Grid_Enter_Target(Grid_Cell current, const QList<bool>& shown_columns, int data_rows);

} // namespace velota
