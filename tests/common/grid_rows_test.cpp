/*
 * Exercises the row helpers of a Text_Grid, whose column 0 holds the row numbers while Data()
 * returns the other columns. Delete, insert, copy and paste move data between rows, but the row
 * count and the numbering stay fixed. Grid_Paste_Check vets a paste before Grid_Paste_Row writes
 * it, and Grid_Enter_Target picks the cell that Enter moves to.
 */
#include "common/grid_rows.h"
#include "support/text_grids.h"

#include <gtest/gtest.h>

using namespace velota;
using velota::testing::Data;
using velota::testing::Grid;

namespace {

const QStringList& Empty = velota::testing::Empty_Row;

} // namespace

TEST(Grid_Rows, DeleteAndInsertMoveDataButNeverTheRowNumbers)
{
    Text_Grid g = Grid({{"a", "Y", "1"}, {"b", "N", "2"}, {"c", "", "3"}, {"d", "Y", "4"}});
    // Deleting row 1 moves rows 2 to 4 up by one and leaves the last row empty, so the grid still
    // has four rows.
    Grid_Delete_Row(g, 1);
    EXPECT_EQ(Data(g), (QList<QStringList>{{"b", "N", "2"}, {"c", "", "3"}, {"d", "Y", "4"}, Empty}));
    // Deleting the last row only empties it.
    Grid_Delete_Row(g, 4);
    EXPECT_EQ(Data(g)[3], Empty);

    g = Grid({{"a", "Y", "1"}, {"b", "N", "2"}, {"c", "", "3"}, {"d", "Y", "4"}});
    // Inserting before row 2 pushes the rows below it down, and row "d" falls off the end because
    // the row count is fixed.
    Grid_Insert_Row(g, 2, false);
    EXPECT_EQ(Data(g), (QList<QStringList>{{"a", "Y", "1"}, Empty, {"b", "N", "2"}, {"c", "", "3"}}));
    Grid_Insert_Row(g, 1, true);
    EXPECT_EQ(Data(g)[0], (QStringList{"Y", "", ""}));
    // After every move, column 0 still counts 1 to 4.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(g.Cell(r, 0), QString::number(r));
}

TEST(Grid_Rows, PasteCheckSaysWhatStandsInTheWay)
{
    Text_Grid source = Grid({{"topic", "Y", "x"}});
    QStringList clipboard;
    Grid_Copy_Row(source, 1, clipboard);
    EXPECT_EQ(clipboard, (QStringList{"topic", "Y", "x"}));

    struct Case {
        const char* what;
        bool copied;
        QStringList clipboard;
        QStringList target; // row 2 before the paste
        Paste_Check check;
    };
    // A row holding only a check-box mark and blanks counts as empty and may be pasted over, while
    // any other text puts the row in use; a clipboard of a different length is Wrong_Shape.
    const Case cases[] = {
        {"not copied", false, clipboard, Empty, Paste_Check::Nothing_Copied},
        {"clipboard of another grid", true, {"a", "b"}, Empty, Paste_Check::Wrong_Shape},
        {"empty row", true, clipboard, Empty, Paste_Check::Ready},
        {"only a check box set", true, clipboard, {"", "Y", " "}, Paste_Check::Ready},
        {"used row", true, clipboard, {"", "", "z"}, Paste_Check::Row_In_Use},
    };
    for (const Case& c : cases) {
        Text_Grid g = Grid({{}, c.target});
        EXPECT_EQ(Grid_Paste_Check(g, 2, c.copied, c.clipboard), c.check) << c.what;
    }
    Text_Grid g = Grid({});
    // Row 5 lies outside the grid.
    EXPECT_EQ(Grid_Paste_Check(g, 5, true, clipboard), Paste_Check::No_Row);
    Grid_Paste_Row(g, 2, clipboard);
    EXPECT_EQ(Data(g)[1], clipboard);
}

TEST(Grid_Rows, ANewRowHoldsTheGridsNewRowTexts)
{
    // Column 3 of a new row holds "0", as a QoS drop-down would.
    Text_Grid g(3, {false, false, true, false}, {"", "", "", "0"});
    EXPECT_EQ(Data(g)[2], (QStringList{"", "", "0"}));
    // The "0" that a new row starts with does not count as use.
    EXPECT_FALSE(Grid_Row_In_Use(g, 1)) << "a new row's own texts do not put it in use";
    g.Set_Cell(3, 1, "t");
    Grid_Insert_Row(g, 1, false);
    EXPECT_EQ(Data(g)[0], (QStringList{"", "", "0"}));
    Grid_Delete_Row(g, 1);
    Grid_Delete_Row(g, 1);
    // Rows left empty at the bottom by deletes also take the new-row texts, not blanks.
    EXPECT_EQ(Data(g)[2], (QStringList{"", "", "0"}));
}

TEST(Grid_Rows, EnterMovesThroughTheShownColumnsAndWraps)
{
    // Column 2 hidden; three data rows.
    const QList<bool> shown = {true, true, false, true, true};
    struct Case {
        Grid_Cell from, to;
    };
    // Column 2 is hidden, so Enter goes from column 1 to 3. The last shown column wraps to column
    // 1 of the next row, the last row wraps back to row 1, and column 0 stays where it is.
    const Case cases[] = {
        {{1, 1}, {1, 3}},
        {{1, 3}, {1, 4}},
        {{1, 4}, {2, 1}},
        {{3, 4}, {1, 1}},
        {{2, 0}, {2, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Grid_Enter_Target(c.from, shown, 3), c.to) << c.from.Row << "," << c.from.Column;
}
