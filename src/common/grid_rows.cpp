/*
 * Row operations for the editing grids, working on plain texts. The constructor numbers each row
 * in column 0 and fills its data cells from New_Row. Delete, insert, copy and paste move or fill
 * data columns only, so column 0 keeps its numbers. In_Use and Grid_Row_In_Use decide whether a
 * row holds anything, and Grid_Paste_Check says what a paste would meet before Grid_Paste_Row
 * writes it. Rows and columns are counted from 1 in calls and turned into list indices inside.
 */
#include "common/grid_rows.h"

#include "common/text_rules.h"

namespace velota {
namespace {

void Empty_Data_Cells(Text_Grid& grid, int row)
{
    QStringList& cells = grid.Rows[row - 1];
    // New_Row.value gives an empty text wherever New_Row is shorter than the grid, so an empty
    // New_Row yields empty cells.
    for (int c = 1; c < grid.Column_Count(); ++c)
        cells[c] = grid.New_Row.value(c);
}

void Copy_Data_Cells(Text_Grid& grid, int from, int to)
{
    for (int c = 1; c < grid.Column_Count(); ++c)
        grid.Rows[to - 1][c] = grid.Rows[from - 1][c];
}

bool Valid_Row(const Text_Grid& grid, int row) { return row >= 1 && row <= grid.Data_Rows(); }

} // namespace

Text_Grid::Text_Grid(int data_rows, QList<bool> check_columns, QStringList new_row)
    : Check_Columns(std::move(check_columns))
    , New_Row(std::move(new_row))
{
    Rows.reserve(data_rows);
    for (int r = 1; r <= data_rows; ++r) {
        QStringList cells(Column_Count());
        for (int c = 1; c < Column_Count(); ++c)
            cells[c] = New_Row.value(c);
        cells[0] = QString::number(r);
        Rows.append(std::move(cells));
    }
}

bool Text_Grid::In_Use(int row, int column) const
{
    // Check-box columns never count. A cell that equals the new-row text, or holds only blanks,
    // also counts as unused.
    if (Check_Columns[column])
        return false;
    const QString& text = Cell(row, column);
    return text != New_Row.value(column) && !Trimmed_View(text).isEmpty();
}

bool Grid_Row_In_Use(const Text_Grid& grid, int row)
{
    for (int c = 1; c < grid.Column_Count(); ++c) {
        if (grid.In_Use(row, c))
            return true;
    }
    return false;
}

void Grid_Delete_Row(Text_Grid& grid, int row)
{
    if (!Valid_Row(grid, row))
        return;
    // Example with 5 rows, deleting row 2: rows 3, 4 and 5 are copied onto 2, 3 and 4, and then
    // row 5 is reset to new-row texts.
    for (int r = row; r < grid.Data_Rows(); ++r)
        Copy_Data_Cells(grid, r + 1, r);
    Empty_Data_Cells(grid, grid.Data_Rows());
}

void Grid_Insert_Row(Text_Grid& grid, int row, bool mark_first_column)
{
    if (!Valid_Row(grid, row))
        return;
    // Rows are copied from the bottom up, so each one is read before it is overwritten. In a 5-row
    // grid, row 5's old content is dropped.
    for (int r = grid.Data_Rows() - 1; r >= row; --r)
        Copy_Data_Cells(grid, r, r + 1);
    Empty_Data_Cells(grid, row);
    if (mark_first_column && grid.Column_Count() > 1)
        grid.Set_Cell(row, 1, QStringLiteral("Y"));
}

void Grid_Copy_Row(const Text_Grid& grid, int row, QStringList& clipboard)
{
    clipboard.clear();
    if (!Valid_Row(grid, row))
        return;
    // mid(1) drops column 0's row number, so the clipboard holds Column_Count() − 1 texts, which
    // is the shape Grid_Paste_Check expects. An invalid row leaves the clipboard empty.
    clipboard = grid.Rows[row - 1].mid(1);
}

Paste_Check Grid_Paste_Check(const Text_Grid& grid, int row, bool copied, const QStringList& clipboard)
{
    if (!copied)
        return Paste_Check::Nothing_Copied;
    if (grid.Column_Count() != clipboard.size() + 1)
        return Paste_Check::Wrong_Shape;
    if (!Valid_Row(grid, row))
        return Paste_Check::No_Row;
    return Grid_Row_In_Use(grid, row) ? Paste_Check::Row_In_Use : Paste_Check::Ready;
}

void Grid_Paste_Row(Text_Grid& grid, int row, const QStringList& clipboard)
{
    if (!Valid_Row(grid, row) || grid.Column_Count() != clipboard.size() + 1)
        return;
    for (int c = 1; c < grid.Column_Count(); ++c)
        grid.Set_Cell(row, c, clipboard[c - 1]);
}

Grid_Cell Grid_Enter_Target(Grid_Cell current, const QList<bool>& shown_columns, int data_rows)
{
    if (current.Row < 1 || current.Column < 1)
        return current;
    for (int c = current.Column + 1; c < shown_columns.size(); ++c) {
        if (shown_columns[c])
            return {current.Row, c};
    }
    // Example with shown {true, true, false, true} and 3 data rows: (2,1) goes to (2,3), (2,3)
    // goes to (3,1), and (3,3) wraps back to (1,1).
    return {current.Row >= data_rows ? 1 : current.Row + 1, 1};
}

} // namespace velota
