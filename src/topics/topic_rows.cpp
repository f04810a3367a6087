/*
 * Wraps the grid routines for pasting, inserting and dropped rows with the questions and errors
 * the user sees. Each function returns false when it shows an error, finds no row or the user
 * declines, and changes the grid only after every question has been answered yes.
 */
#include "topics/topic_rows.h"

#include "lang/message_ids.h"

#include "common/prompts.h"
#include "lang/message_table.h"
#include "project/topic_schema.h"

namespace velota {

bool Paste_Row_Asking(Text_Grid& grid, int row, bool copied, const QStringList& clipboard)
{
    // No_Row fails without a message, and Row_In_Use writes only after the user confirms.
    switch (Grid_Paste_Check(grid, row, copied, clipboard)) {
    case Paste_Check::Nothing_Copied:
        Show_Error(Msg(Msg_Row_Copy_Valid_First));
        return false;
    case Paste_Check::Wrong_Shape:
        Show_Error(Msg(Msg_Row_Copy_First));
        return false;
    case Paste_Check::No_Row:
        return false;
    case Paste_Check::Row_In_Use:
        if (!Confirm(Msg(Msg_Row_Overwrite)))
            return false;
        break;
    case Paste_Check::Ready:
        break;
    }
    Grid_Paste_Row(grid, row, clipboard);
    return true;
}

bool Insert_Row_Asking(Text_Grid& grid, int row)
{
    if (row < 1 || row > grid.Data_Rows())
        return false;
    // Inserting pushes the last data row out of the grid, so the question is asked only when that
    // row is in use; the number of data rows fills the message.
    if (Grid_Row_In_Use(grid, grid.Data_Rows()) && !Confirm(Msg(Msg_Insert_Pushes_Row_Out).arg(grid.Data_Rows())))
        return false;
    Grid_Insert_Row(grid, row, false);
    return true;
}

int Rows_After_Empty_Topic(const Text_Grid& grid)
{
    // Grid columns sit one place after the attribute indexes.
    const int topic_column = Topic_Attribute_Index + 1;
    int r = 1;
    // Stops at the first row whose topic is blank. For example, with topics in rows 1 and 2, a
    // blank topic in row 3 and rows 5 and 7 in use, r stops at 3 and the count is 2.
    while (r <= grid.Data_Rows() && Topic_Present(grid.Cell(r, topic_column)))
        ++r;
    int dropped = 0;
    for (; r <= grid.Data_Rows(); ++r)
        dropped += Grid_Row_In_Use(grid, r);
    return dropped;
}

bool Confirm_Dropped_Rows(int dropped)
{
    return dropped == 0 || Confirm(Msg(Msg_Ok_Drops_Rows).arg(dropped));
}

} // namespace velota
