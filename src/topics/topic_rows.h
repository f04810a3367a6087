#pragma once
// The topic editor's row operations with their questions: the grid routines
// work on texts alone, these turn what they meet into prompts.

#include "common/grid_rows.h"

namespace velota {

inline constexpr int Msg_Insert_Pushes_Row_Out = 5356;
inline constexpr int Msg_Ok_Drops_Rows = 5357;
inline constexpr int Msg_Import_Would_Drop = 5358;

// Pastes the clipboard onto row; tells why it cannot, and asks before it
// overwrites a row in use. True when the row was written.
bool Paste_Row_Asking(Text_Grid& grid, int row, bool copied, const QStringList& clipboard);

// Inserts a new row at row; when the last row is in use it would leave the
// grid, so the user is asked first. True when the row was inserted.
bool Insert_Row_Asking(Text_Grid& grid, int row);

// Rows of the grid that the save leaves out: those in use after the first
// row without a topic.
int Rows_After_Empty_Topic(const Text_Grid& grid);

// Asks before a save that leaves out dropped rows (none: no question).
// True when the save may go on.
bool Confirm_Dropped_Rows(int dropped);

} // namespace velota
