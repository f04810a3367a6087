#include "topics/topic_grid_view.h"

#include "common/grid_view.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>

#include <memory>
#include <utility>

namespace velota {
namespace {

bool Is_Enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A cell shows one line; the hint and the editors show the whole text.
QString One_Line(const QString& text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

int Default_Width(const Topic_Column& column)
{
    if (column.Editor == Cell_Editor::Row_Number)
        return 36;
    if (column.Template)
        return 200;
    if (qstrcmp(column.Field, "Topic") == 0 || qstrcmp(column.Field, "Mnemonic") == 0)
        return 170;
    if (qstrcmp(column.Field, "IPAddress") == 0)
        return 110;
    return 70;
}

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

Topic_Grid_Model::Topic_Grid_Model(Topic_Grid_Kind kind, QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(Topic_Columns(kind))
    , grid_(Empty_Topic_Grid(kind))
    , headers_(int(columns_.size()))
    , hints_(int(columns_.size()))
{
}

void Topic_Grid_Model::Set_Grid(Text_Grid grid)
{
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

void Topic_Grid_Model::Edit_Rows(const std::function<void(Text_Grid&)>& edit)
{
    edit(grid_);
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void Topic_Grid_Model::Set_Header_Texts(QStringList headers, QStringList hints)
{
    headers_ = std::move(headers);
    hints_ = std::move(hints);
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int Topic_Grid_Model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_.Data_Rows();
}

int Topic_Grid_Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_.Column_Count();
}

QVariant Topic_Grid_Model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QString& text = grid_.Cell(index.row() + 1, index.column());
    const bool check = columns_[index.column()].Editor == Cell_Editor::Check;
    switch (role) {
    case Qt::DisplayRole:
        return check ? QVariant() : QVariant(One_Line(text));
    case Qt::EditRole:
        return text;
    case Qt::CheckStateRole:
        if (!check)
            return {};
        return text == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        return text.isEmpty() || index.column() == 0 ? QVariant() : QVariant(text);
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? QVariant(Qt::AlignCenter) : QVariant();
    default:
        return {};
    }
}

bool Topic_Grid_Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() == 0)
        return false;
    const bool check = columns_[index.column()].Editor == Cell_Editor::Check;
    QString text;
    if (role == Qt::CheckStateRole && check)
        text = value.value<Qt::CheckState>() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N");
    else if (role == Qt::EditRole && !check)
        text = value.toString();
    else
        return false;
    if (text == grid_.Cell(index.row() + 1, index.column()))
        return true;
    if (Cell_Edit) {
        Cell_Edit(index.row() + 1, index.column(), text);
        return true;
    }
    grid_.Set_Cell(index.row() + 1, index.column(), text);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags Topic_Grid_Model::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (columns_[index.column()].Editor) {
    case Cell_Editor::Row_Number:
        return base;
    case Cell_Editor::Check:
        return base | Qt::ItemIsUserCheckable;
    default:
        return base | Qt::ItemIsEditable;
    }
}

QVariant Topic_Grid_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return headers_.value(section);
    if (role == Qt::ToolTipRole) {
        const QString hint = hints_.value(section);
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    return {};
}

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
        if (Is_Enter(key) && Enter_Key && Enter_Key(qobject_cast<QWidget*>(watched), key))
            return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

Topic_Grid_View::Topic_Grid_View(Topic_Grid_Kind kind, const bool& enter_jumps_field, const bool& auto_size, QWidget* parent)
    : QTableView(parent)
    , model_(new Topic_Grid_Model(kind, this))
    , delegate_(new Topic_Grid_Delegate(this))
    , enter_jumps_field_(enter_jumps_field)
    , auto_size_(auto_size)
{
    setModel(model_);
    setItemDelegate(delegate_);
    // The file is read again at every opening, mostly as it was: a cell's
    // line is laid out again only when its text or width differs, and none is
    // kept for a cell that is gone.
    connect(model_, &QAbstractItemModel::modelReset, delegate_,
        [this] { delegate_->Forget_Lines_Outside(model_->rowCount(), model_->columnCount()); });
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < model_->columnCount(); ++c)
        setColumnWidth(c, Default_Width(model_->columns()[c]));
    // Hidden before the first show: columns hidden only then leave the scroll
    // range of all of them behind, a horizontal scroll bar with nothing to
    // scroll until the next layout.
    Show_Columns();

    // Fitting a column on a header double click is an option; the view's own
    // fitting on a divider double click would bypass it.
    disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, &QTableView::resizeColumnToContents);
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, &Topic_Grid_View::Header_Double_Click);
    // Tab leaves the grid like any other control; the arrows (and Enter,
    // when so set) move between cells.
    setTabKeyNavigation(false);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &Topic_Grid_View::Header_Double_Click);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        Grid_Auto_Size_Column(this, index.row() + 1, index.column(), auto_size_);
        if (model_->columns()[index.column()].Template)
            emit Template_Double_Clicked(index.row() + 1, index.column());
    });
    delegate_->Enter_Key = [this](QWidget*, int key) {
        if (!enter_jumps_field_)
            return false;
        delegate_->Commit_Open_Editor();
        return Grid_Enter_Key(this, key, true);
    };
}

void Topic_Grid_View::Show_Columns()
{
    const QList<Topic_Column>& columns = model_->columns();
    for (int c = 0; c < columns.size(); ++c)
        setColumnHidden(c, !columns[c].Shown);
}

int Topic_Grid_View::Current_Row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void Topic_Grid_View::keyPressEvent(QKeyEvent* event)
{
    if (Grid_Enter_Key(this, event->key(), enter_jumps_field_)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool Topic_Grid_View::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A double click on a template cell opens the template editor instead,
    // and so does the edit key (F2), so the keyboard reaches it too.
    if (index.isValid() && model_->columns()[index.column()].Template) {
        if (trigger == QAbstractItemView::DoubleClicked)
            return false;
        if (trigger == QAbstractItemView::EditKeyPressed) {
            emit Template_Double_Clicked(index.row() + 1, index.column());
            return false;
        }
    }
    return QTableView::edit(index, trigger, event);
}

void Topic_Grid_View::Header_Double_Click(int column)
{
    Grid_Auto_Size_Column(this, 0, column, auto_size_);
}

} // namespace velota
