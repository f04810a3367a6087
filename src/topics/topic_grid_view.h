#pragma once
// One topic grid on screen: a table view over the grid's texts, with
// check-box cells, drop-downs and hints as the column descriptions say.

#include "topics/topic_grid.h"

#include "topics/topic_grid_delegate.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>

namespace velota {

class Topic_Grid_Model : public QAbstractTableModel {
    Q_OBJECT
public:
    Topic_Grid_Model(Topic_Grid_Kind kind, QObject* parent = nullptr);

    const QList<Topic_Column>& columns() const { return columns_; }
    const Text_Grid& grid() const { return grid_; }

    // Replaces every text at once, or changes the texts through edit and
    // repaints what it may have changed.
    void Set_Grid(Text_Grid grid);
    void Edit_Rows(const std::function<void(Text_Grid&)>& edit);

    void Set_Header_Texts(QStringList headers, QStringList hints);


    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // An edit of one cell (typed, toggled or from the template editor); row
    // from 1. While something listens, the edit is handed on instead of
    // made, so that it can be undone. Edits that change nothing are not.
    void Cell_Edit_Requested(int row, int column, const QString& text);

private:
    QList<Topic_Column> columns_;
    Text_Grid grid_;
    QStringList headers_;
    QStringList hints_; // per column; empty for none
};

// The settings a grid follows, given as values at each opening.
struct Topic_Grid_Options {
    bool Enter_Jumps_Field = false;         // Enter moves to the next cell
    bool Auto_Size_On_Double_Click = false; // a header double click fits the column
};

class Topic_Grid_View : public QTableView {
    Q_OBJECT
public:
    explicit Topic_Grid_View(Topic_Grid_Kind kind, Topic_Grid_Options options = {}, QWidget* parent = nullptr);

    void Set_Options(Topic_Grid_Options options);
    const Topic_Grid_Options& Options() const { return options_; }

    Topic_Grid_Model* grid_model() const { return model_; }
    Topic_Grid_Delegate* delegate() const { return delegate_; }

    // Makes exactly the shown columns visible.
    void Show_Columns();

    // The current data row from 1, or 0 when none.
    int Current_Row() const;

signals:
    // A double click on a template cell; row from 1.
    void Template_Double_Clicked(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void Header_Double_Click(int column);

    Topic_Grid_Model* model_;
    Topic_Grid_Delegate* delegate_;
    Topic_Grid_Options options_;
};

} // namespace velota
