#pragma once
// One topic grid on screen: a table view over the grid's texts, with
// check-box cells, drop-downs and hints as the column descriptions say.

#include "topics/topic_grid.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>

#include <functional>
#include <memory>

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

    // When set, an edit of one cell (typed, toggled or from the template
    // editor) is handed here instead of being made, so that it can be undone;
    // row from 1. Edits that change nothing are not handed on.
    std::function<void(int row, int column, const QString& text)> Cell_Edit;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Topic_Column> columns_;
    Text_Grid grid_;
    QStringList headers_;
    QStringList hints_; // per column; empty for none
};

class Topic_Grid_Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit Topic_Grid_Delegate(QObject* parent = nullptr);

    // Enter in an open cell editor, when the option moves to the next cell.
    std::function<bool(QWidget* editor, int key)> Enter_Key;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Writes an edit still open into its cell and closes the editor.
    void Commit_Open_Editor();

    // Drops the lines kept for painting of cells outside rows x columns.
    void Forget_Lines_Outside(int rows, int columns);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a cell shows of its text at a width, kept until the text, the
    // width or the font changes.
    struct Shown_Line {
        QString Text;
        int Width = -1;
        std::shared_ptr<QTextLayout> Layout; // a whole text that fits
        QList<QGlyphRun> Glyphs;             // else: placed from the line's top left
        QSizeF Size;
    };
    const Shown_Line& Line_Of(
        const QModelIndex& index, const QString& text, const QStyleOptionViewItem& option, int width) const;
    void Lay_Out_Line(Shown_Line& shown, const QStyleOptionViewItem& option) const;

    mutable QPointer<QWidget> open_editor_;
    mutable QHash<quint64, Shown_Line> shown_lines_;
    mutable QFont shown_font_;
    mutable qreal shown_dpi_ = 0;
    mutable Shown_Line ellipsis_;
};

class Topic_Grid_View : public QTableView {
    Q_OBJECT
public:
    Topic_Grid_View(Topic_Grid_Kind kind, const bool& enter_jumps_field, const bool& auto_size, QWidget* parent = nullptr);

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
    const bool& enter_jumps_field_;
    const bool& auto_size_;
};

} // namespace velota
