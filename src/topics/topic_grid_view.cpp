#include "topics/topic_grid_view.h"

#include "common/grid_view.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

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

void Topic_Grid_Delegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Laying out a long template only to elide it makes a full grid slow to
    // paint: no more is passed on than the cell could show with glyphs two
    // pixels wide.
    const qsizetype fits = qsizetype(option->rect.width()) / 2 + 2;
    if (option->text.size() > fits)
        option->text = option->text.left(fits) + QChar(0x2026);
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
