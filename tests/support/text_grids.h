#pragma once
// Small grids for the row-operation tests: four data rows, column 2 a
// check-box column, filled from a list of rows.

#include "common/grid_rows.h"

namespace velota::testing {

inline Text_Grid Grid(const QList<QStringList>& data)
{
    Text_Grid g(4, {false, false, true, false});
    for (int r = 0; r < data.size(); ++r)
        for (int c = 0; c < data[r].size(); ++c)
            g.Set_Cell(r + 1, c + 1, data[r][c]);
    return g;
}

// The data columns of every row.
inline QList<QStringList> Data(const Text_Grid& g)
{
    QList<QStringList> out;
    for (const QStringList& row : g.Rows)
        out.append(row.mid(1));
    return out;
}

inline const QStringList Empty_Row = {"", "", ""};

} // namespace velota::testing
