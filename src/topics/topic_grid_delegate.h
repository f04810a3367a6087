#pragma once
// How a topic grid's cells are edited and painted: drop-downs and line
// editors as the columns say, and each cell's shown line laid out once and
// kept until its text, width or font changes.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <memory>

namespace velota {

class Topic_Grid_Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit Topic_Grid_Delegate(QObject* parent = nullptr);

signals:
    // Enter pressed in an open cell editor while Enter moves on.
    void Enter_Pressed(int key);

public:
    // Whether Enter in an open cell editor commits it and moves on to the
    // next cell, as the grid's options say.
    void Set_Enter_Moves(bool on) { enter_moves_ = on; }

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

    bool enter_moves_ = false;
    mutable QPointer<QWidget> open_editor_;
    mutable QHash<quint64, Shown_Line> shown_lines_;
    mutable QFont shown_font_;
    mutable qreal shown_dpi_ = 0;
    mutable Shown_Line ellipsis_;
};

} // namespace velota
