#pragma once
// The two grid behaviours the software options switch on, for any table view
// whose rows are the grid's data rows.

class QTableView;

namespace velota {

// Enter with the option on moves the current cell as Grid_Enter_Target says
// and is consumed (true); otherwise the key passes (false).
bool Grid_Enter_Key(QTableView* view, int key, bool enter_jumps_field);

// A double click at row (0 being the header) and column: with the option on,
// a header double click fits the column to its widest text.
void Grid_Auto_Size_Column(QTableView* view, int row, int column, bool auto_size);

} // namespace velota
