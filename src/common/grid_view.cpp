/*
 * Applies the Enter-moves option and the header auto-size option to a QTableView. It maps the
 * view's zero-based rows onto the 1-based rows that Grid_Enter_Target uses.
 */
#include "common/grid_view.h"

#include "common/grid_rows.h"

#include <QTableView>

namespace velota {

bool Grid_Enter_Key(QTableView* view, int key, bool enter_jumps_field)
{
    if (!enter_jumps_field || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    const QAbstractItemModel* model = view->model();
    if (!model)
        return true;
    // Column 0 is included in shown, since Grid_Enter_Target indexes shown by model column.
    QList<bool> shown(model->columnCount());
    for (int c = 0; c < shown.size(); ++c)
        shown[c] = !view->isColumnHidden(c);
    const QModelIndex current = view->currentIndex();
    // Enter is consumed even when there is no model or no current cell, so the key does nothing
    // instead of passing on.
    if (!current.isValid())
        return true;
    const Grid_Cell target
        = Grid_Enter_Target({current.row() + 1, current.column()}, shown, model->rowCount());
    view->setCurrentIndex(model->index(target.Row - 1, target.Column));
    return true;
}

void Grid_Auto_Size_Column(QTableView* view, int row, int column, bool auto_size)
{
    if (auto_size && row == 0)
        view->resizeColumnToContents(column);
}

} // namespace velota
