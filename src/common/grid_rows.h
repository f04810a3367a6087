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

    Text_Grid() = default;
    Text_Grid(int data_rows, QList<bool> check_columns);

    int Data_Rows() const { return int(Rows.size()); }
    int Column_Count() const { return int(Check_Columns.size()); }
    const QString& Cell(int row, int column) const { return Rows[row - 1][column]; }
    void Set_Cell(int row, int column, const QString& text) { Rows[row - 1][column] = text; }
};

// Data rows below row move up one; the last row is emptied. The caller asks
// for any confirmation first.
void Grid_Delete_Row(Text_Grid& grid, int row);

// Rows from row on move down one (the last row's content is lost) and row is
// emptied; with mark_first_column its first data column is set to "Y".
void Grid_Insert_Row(Text_Grid& grid, int row, bool mark_first_column);

// The texts of every data column of row, in column order.
void Grid_Copy_Row(const Text_Grid& grid, int row, QStringList& clipboard);

// Fills row from the clipboard when copied is set and the clipboard fits the
// grid, asking before it overwrites a row already in use. Tells the user why
// when it does not paste. True when the row was written.
bool Grid_Paste_Row(Text_Grid& grid, int row, bool copied, const QStringList& clipboard);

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
