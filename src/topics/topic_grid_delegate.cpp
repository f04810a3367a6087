#include "topics/topic_grid_delegate.h"

#include "topics/topic_grid_view.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRawFont>
#include <QtMath>

#include <utility>

namespace velota {
namespace {

bool Is_Enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

const char* const Shown_Text = "velota_shown_text";

// Lays text out as one line.
QTextLine Lay_Out(QTextLayout& layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.lineAt(0);
}

// Whether every character runs left to right, so that what a line shows of
// it is a prefix drawn where the whole line would draw it.
bool Left_To_Right(const QString& text)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirFSI:
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace

Topic_Grid_Delegate::Topic_Grid_Delegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QWidget* Topic_Grid_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const Topic_Grid_Model*>(index.model());
    const Topic_Column& column = model->columns()[index.column()];
    QWidget* editor = nullptr;
    if (column.Editor == Cell_Editor::List || column.Editor == Cell_Editor::Text_List) {
        auto* combo = new QComboBox(parent);
        combo->addItems(column.Items);
        combo->setEditable(column.Editor == Cell_Editor::Text_List);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setFrame(false);
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        editor = line;
    }
    open_editor_ = editor;
    return editor;
}

void Topic_Grid_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
        combo->setProperty(Shown_Text, combo->currentText());
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
        line->setProperty(Shown_Text, line->text());
    }
}

void Topic_Grid_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // A one-line editor cannot hold a template's line breaks: a cell the user
    // only looked at keeps its text as it was.
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (!combo->isEditable() && combo->currentIndex() < 0)
            return;
        text = combo->currentText();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        text = line->text();
    }
    if (text == editor->property(Shown_Text).toString())
        return;
    model->setData(index, text, Qt::EditRole);
}

void Topic_Grid_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStyleOptionViewItem::ViewItemFeatures other
        = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    if (opt.text.isEmpty() || (opt.features & other) || opt.textElideMode != Qt::ElideRight
        || opt.direction != Qt::LeftToRight) {
        QStyledItemDelegate::paint(painter, opt, index);
        return;
    }

    // The style lays a cell's text out several times at every paint, the
    // whole of a long template included. It draws the cell without its text;
    // the line, laid out once for all paints, is drawn here where the style
    // would put it.
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QString text = std::exchange(opt.text, QString());
    opt.features &= ~QStyleOptionViewItem::HasDisplay;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect rect = opt.rect.adjusted(margin, 0, -margin, 0);
    QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const Shown_Line& line = Line_Of(index, text, opt, rect.width());
    // Placed as the style places a line, left to right in the cell's rect.
    const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    const QSize size(qCeil(line.Size.width()), qCeil(line.Size.height()));
    QPointF place = QStyle::alignedRect(Qt::LeftToRight, (align & Qt::AlignVertical_Mask) | Qt::AlignLeft, size, rect).topLeft();
    if (align & Qt::AlignHCenter)
        place.rx() += (rect.width() - line.Size.width()) / 2;
    else if (align & Qt::AlignRight)
        place.rx() += rect.width() - line.Size.width();
    painter->save();
    painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    if (line.Layout)
        line.Layout->draw(painter, place);
    for (const QGlyphRun& run : line.Glyphs)
        painter->drawGlyphRun(place, run);
    painter->restore();
}

const Topic_Grid_Delegate::Shown_Line& Topic_Grid_Delegate::Line_Of(
    const QModelIndex& index, const QString& text, const QStyleOptionViewItem& option, int width) const
{
    if (option.font != shown_font_ || option.fontMetrics.fontDpi() != shown_dpi_) {
        shown_lines_.clear();
        shown_font_ = option.font;
        shown_dpi_ = option.fontMetrics.fontDpi();
        // The ellipsis of QFontMetrics::elidedText: its own character when the
        // font has it.
        const QString mark = QRawFont::fromFont(option.font).supportsCharacter(QChar(0x2026))
            ? QString(QChar(0x2026))
            : QStringLiteral("...");
        QTextLayout layout(mark, option.font);
        const QTextLine line = Lay_Out(layout);
        ellipsis_.Glyphs = layout.glyphRuns();
        ellipsis_.Size = QSizeF(line.naturalTextWidth(), line.height());
    }
    Shown_Line& shown = shown_lines_[(quint64(quint32(index.row())) << 32) | quint32(index.column())];
    if (shown.Width != width || shown.Text != text) {
        shown.Text = text;
        shown.Width = width;
        Lay_Out_Line(shown, option);
    } else {
        // The same text read again (the file reloaded at each opening): the
        // model's copy is kept so that the old one is freed.
        shown.Text = text;
    }
    return shown;
}

// Lays out the line shown of shown.Text at shown.Width, elided at its right
// as QFontMetrics::elidedText would. Laying out a whole 400-character template
// to show its first few dozen characters is what made a full grid slow: only
// a prefix is laid out, a little longer than where the characters' advances
// say the text overflows, and made longer while it still fits. Whatever the
// line shows is drawn from that one layout.
void Topic_Grid_Delegate::Lay_Out_Line(Shown_Line& shown, const QStyleOptionViewItem& option) const
{
    const QString& text = shown.Text;
    const int width = shown.Width;
    if (!Left_To_Right(text)) {
        // What is shown of a line with right to left runs is no prefix of it.
        QTextLayout layout(option.fontMetrics.elidedText(text, Qt::ElideRight, width), option.font);
        const QTextLine line = Lay_Out(layout);
        shown.Glyphs = layout.glyphRuns();
        shown.Layout.reset();
        shown.Size = QSizeF(line.naturalTextWidth(), line.height());
        return;
    }
    qsizetype length = text.size();
    if (length * option.fontMetrics.averageCharWidth() > 2 * width) {
        length = 0;
        for (int advance = 0; length < text.size() && advance <= width; ++length)
            advance += option.fontMetrics.horizontalAdvance(text.at(length));
        length += 2;
    }
    for (;;) {
        if (length >= text.size())
            length = text.size();
        else if (text.at(length - 1).isHighSurrogate())
            ++length;
        auto held = std::make_shared<QTextLayout>(text.left(length), option.font);
        QTextLayout& layout = *held;
        layout.setCacheEnabled(true);
        const QTextLine line = Lay_Out(layout);
        if (line.naturalTextWidth() <= width) {
            if (length < text.size()) {
                length *= 2;
                continue;
            }
            shown.Glyphs.clear();
            shown.Layout = held;
            shown.Size = QSizeF(line.naturalTextWidth(), line.height());
            return;
        }
        shown.Layout.reset();
        // Whole characters while they end short of the room the ellipsis
        // leaves, then the ellipsis.
        const qreal room = width - ellipsis_.Size.width();
        int end = room > 0 ? line.xToCursor(room, QTextLine::CursorBetweenCharacters) : 0;
        while (end > 0 && line.cursorToX(end) >= room)
            end = layout.previousCursorPosition(end);
        for (int next = layout.nextCursorPosition(end); next > end && line.cursorToX(next) < room;
             next = layout.nextCursorPosition(end))
            end = next;
        shown.Glyphs = end > 0 ? layout.glyphRuns(0, end) : QList<QGlyphRun>();
        const qreal x = end > 0 ? line.cursorToX(end) : 0;
        for (QGlyphRun run : ellipsis_.Glyphs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions)
                p.rx() += x;
            run.setPositions(positions);
            shown.Glyphs.append(run);
        }
        shown.Size = QSizeF(x + ellipsis_.Size.width(), line.height());
        return;
    }
}

void Topic_Grid_Delegate::Forget_Lines_Outside(int rows, int columns)
{
    shown_lines_.removeIf([rows, columns](const QHash<quint64, Shown_Line>::iterator& line) {
        return int(line.key() >> 32) >= rows || int(quint32(line.key())) >= columns;
    });
}

void Topic_Grid_Delegate::Commit_Open_Editor()
{
    if (QWidget* editor = open_editor_.data()) {
        open_editor_ = nullptr;
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool Topic_Grid_Delegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (Is_Enter(key) && enter_moves_) {
            emit Enter_Pressed(key);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace velota
