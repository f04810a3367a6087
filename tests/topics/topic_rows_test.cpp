/*
 * Tests the row commands of the topic grids: copying and pasting a row, inserting a row, and
 * counting the rows that lie after the first empty topic. Each test builds a Text_Grid with the
 * test support helpers, runs one command and checks both its result and the grid afterwards.
 * Prompt_Recorder stands in for the user's dialog: it is loaded with answers before the call and
 * collects the texts shown. Each table case can therefore state which question appears and how the
 * answer decides the outcome.
 */
#include "topics/topic_rows.h"

#include "lang/message_table.h"
#include "support/prompt_recorder.h"
#include "support/text_grids.h"
#include "topics/topic_grid.h"

#include <gtest/gtest.h>

using namespace velota;
using velota::testing::Data;
using velota::testing::Grid;
using velota::testing::Prompt_Recorder;

namespace {

// Shared blank row from the test support, used as a paste target that holds nothing.
const QStringList& Empty = velota::testing::Empty_Row;

// A publish grid whose rows hold the given topics (and an address).
Text_Grid Publish_Grid(const QStringList& topics)
{
    // Grid rows are numbered from 1 here, as the paste test shows, so topic r lands in row r + 1,
    // column 1.
    Text_Grid g = Empty_Topic_Grid(Topic_Grid_Kind::Publish);
    for (int r = 0; r < topics.size(); ++r) {
        g.Set_Cell(r + 1, 1, topics[r]);
        // Only a non-empty topic also gets an address in column 7, so a row given an empty topic
        // stays fully blank.
        if (!topics[r].isEmpty())
            g.Set_Cell(r + 1, 7, "10.0.0.1");
    }
    return g;
}

} // namespace

TEST(Topic_Rows, PasteRefusesOrAsksAsTheRowAndClipboardRequire)
{
    Text_Grid source = Grid({{"topic", "Y", "x"}});
    QStringList clipboard;
    // Copying row 1 of a one-row grid puts its three cells into the clipboard as they stand; this
    // clipboard is the one the valid cases paste.
    Grid_Copy_Row(source, 1, clipboard);
    EXPECT_EQ(clipboard, (QStringList{"topic", "Y", "x"}));

    struct Case {
        const char* what;
        bool copied;
        QStringList clipboard;
        QStringList target;          // row 2 before the paste
        QList<Prompt_Answer> answers;
        QStringList texts;           // what was shown
        bool pasted;
    };
    const QString question = "Row Already used. Do you want to overwrite the values?";
    // Without a copy, or with a clipboard of another width, the paste is refused with an error
    // text and no question. An empty row, or one holding only check-box marks ("Y", " "), is
    // overwritten silently. A row with any other text, even " t", asks first.
    const Case cases[] = {
        {"not copied", false, clipboard, Empty, {}, {"Error!!! Copy a valid row before Paste it"}, false},
        {"clipboard of another grid", true, {"a", "b"}, Empty,
            {}, {"Error in the Copy values!!! Copy a valid row before Paste it"}, false},
        {"empty row", true, clipboard, Empty, {}, {}, true},
        {"only a check box set", true, clipboard, {"", "Y", " "}, {}, {}, true},
        {"used row, No", true, clipboard, {"", "", "z"}, {Prompt_Answer::No}, {question}, false},
        {"used row, Yes", true, clipboard, {" t", "", ""}, {Prompt_Answer::Yes}, {question}, true},
    };
    for (const Case& c : cases) {
        // The grid's first row is empty and row 2 holds the case's starting content.
        Text_Grid g = Grid({{}, c.target});
        Prompt_Recorder prompts;
        // Each case lists exactly as many answers as questions it expects.
        prompts.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(Paste_Row_Asking(g, 2, c.copied, c.clipboard), c.pasted) << c.what;
        EXPECT_EQ(prompts.texts, c.texts) << c.what;
        // Row 2 is index 1 of the data: it must equal the clipboard after a paste and be untouched
        // after a refusal.
        EXPECT_EQ(Data(g)[1], c.pasted ? clipboard : c.target) << c.what;
    }
}

TEST(Topic_Rows, InsertAsksOnlyWhenTheLastRowWouldBeLost)
{
    struct Case {
        const char* what;
        bool last_in_use;
        QList<Prompt_Answer> answers;
        int questions;
        bool inserted;
    };
    const Case cases[] = {
        {"last row free", false, {}, 0, true},
        {"last row in use, No", true, {Prompt_Answer::No}, 1, false},
        {"last row in use, Yes", true, {Prompt_Answer::Yes}, 1, true},
    };
    for (const Case& c : cases) {
        // As many topics as the table has rows, so a topic in the last row is the one an insert
        // would push out.
        QStringList topics(Topic_Table_Rows);
        topics[0] = "t/1";
        if (c.last_in_use)
            topics[Topic_Table_Rows - 1] = "t/50";
        Text_Grid g = Publish_Grid(topics);
        // Copy kept to prove that a refused insert leaves every row as it was.
        const Text_Grid before = g;
        Prompt_Recorder prompts;
        prompts.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(Insert_Row_Asking(g, 1), c.inserted) << c.what;
        EXPECT_EQ(int(prompts.texts.size()), c.questions) << c.what;
        if (c.questions)
            EXPECT_EQ(prompts.texts.value(0), Msg(Msg_Insert_Pushes_Row_Out).arg(Topic_Table_Rows)) << c.what;
        if (c.inserted) {
            // Inserting at row 1 moves the old first topic to row 2, and the new row 1 shows "0"
            // in column 3.
            EXPECT_EQ(g.Cell(2, 1), "t/1") << c.what;
            EXPECT_EQ(g.Cell(1, 3), "0") << c.what << ": a new row shows QoS 0";
        } else {
            EXPECT_EQ(g.Rows, before.Rows) << c.what;
        }
    }
}

TEST(Topic_Rows, RowsAfterTheFirstEmptyTopicAreCountedWhenInUse)
{
    struct Case {
        const char* what;
        QStringList topics;
        int dropped;
    };
    // Rows counted are those after the first empty topic that still hold something. {"a", "", "c",
    // "d"} gives 2 for c and d. {"", "", "c"} gives 1, since the first row is already empty. A
    // topic of only spaces and a tab counts as empty.
    const Case cases[] = {
        {"no gap", {"a", "b"}, 0},
        {"gap before two rows", {"a", "", "c", "d"}, 2},
        {"row 1 deleted above an empty row 2", {"", "", "c"}, 1},
        {"blank topic counts as empty; its address goes too", {"a", " \t", "c"}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows_After_Empty_Topic(Publish_Grid(c.topics)), c.dropped) << c.what;

    // A row without a topic but with other texts is lost too.
    Text_Grid g = Publish_Grid({"a"});
    // Row 3 has no topic and no address, only text in column 15; with row 2 empty above it, it is
    // still counted.
    g.Set_Cell(3, 15, "left over");
    EXPECT_EQ(Rows_After_Empty_Topic(g), 1);
}
