/*
 * Puts one topic grid on screen as a table model and view over a Text_Grid. Model row r reads and
 * writes grid row r + 1, and every row number handed out in signals and Current_Row counts from 1
 * in the same way. The model turns cell texts into display, check and tooltip roles. While
 * something listens to Cell_Edit_Requested, the model passes edits on instead of writing them. The
 * view sets up the model and delegate, opens template cells through a signal rather than an inline
 * editor, and hands Enter and header double clicks to the shared grid routines under the current
 * options.
 */
#include "topics/topic_grid_view.h"

#include "common/grid_view.h"

#include <QMetaMethod>

#include <QHeaderView>
#include <QKeyEvent>

#include <utility>

namespace velota {
namespace {

// A cell shows one line; the hint and the editors show the whole text.
QString One_Line(const QString& text)
{
    // The common case of a single line returns the text itself, with no copy and no replacing.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString line = text;
    // "\r\n" is replaced before the single characters so that a two-character break gives one
    // space: "a\r\nb" becomes "a b", not "a  b".
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

int Default_Width(const Topic_Column& column)
{
    // The row number column is tested before Template, so it gets 36 even if it were also marked a
    // template.
    if (column.Editor == Cell_Editor::Row_Number)
        return 36;
    if (column.Template)
        return 200;
    // The column's field is matched to an attribute by comparing its name string, so the test
    // follows Attribute_Of's names and not the attributes' order.
    const auto is = [&column](Publish_Attribute a) { return qstrcmp(column.Field, Attribute_Of(a).Name) == 0; };
    if (is(Publish_Attribute::Topic) || is(Publish_Attribute::Mnemonic))
        return 170;
    if (is(Publish_Attribute::IPAddress))
        return 110;
    return 70;
}

} // namespace

// The header and hint lists start with one empty entry per column, so headerData has a value for
// every section before Set_Header_Texts is called.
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
    // A reset rather than dataChanged, because the new grid may have a different number of rows or
    // columns; the view's modelReset handler then drops the delegate's lines for cells that no
    // longer exist.
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

void Topic_Grid_Model::Edit_Rows(const std::function<void(Text_Grid&)>& edit)
{
    // The edit may touch any cell, so the whole range is announced as changed.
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
    // The view's row 0 is the grid's row 1.
    const QString& text = grid_.Cell(index.row() + 1, index.column());
    const bool check = columns_[index.column()].Editor == Cell_Editor::Check;
    switch (role) {
    case Qt::DisplayRole:
        // Check cells show only their box, with no text; any other cell shows its text on one
        // line, while EditRole keeps the line breaks for the editor.
        return check ? QVariant() : QVariant(One_Line(text));
    case Qt::EditRole:
        return text;
    case Qt::CheckStateRole:
        if (!check)
            return {};
        // Only the exact text "Y" is checked; "N", an empty cell or any other text shows
        // unchecked.
        return text == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        // Empty cells and column 0 get no tooltip; any other cell shows its whole text, line
        // breaks included.
        return text.isEmpty() || index.column() == 0 ? QVariant() : QVariant(text);
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? QVariant(Qt::AlignCenter) : QVariant();
    default:
        return {};
    }
}

bool Topic_Grid_Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Column 0 is never written through the model.
    if (!index.isValid() || index.column() == 0)
        return false;
    const bool check = columns_[index.column()].Editor == Cell_Editor::Check;
    QString text;
    // Each kind of cell takes one role only: a check cell takes a toggle and stores "Y" or "N",
    // any other cell takes edited text, and every other combination is refused.
    if (role == Qt::CheckStateRole && check)
        text = value.value<Qt::CheckState>() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N");
    else if (role == Qt::EditRole && !check)
        text = value.toString();
    else
        return false;
    // An edit that leaves the text as it is reports success but emits nothing, so no empty step
    // reaches whoever listens.
    if (text == grid_.Cell(index.row() + 1, index.column()))
        return true;
    // While a listener is connected the grid is left as it is here; the cell changes only if the
    // listener writes it.
    if (isSignalConnected(QMetaMethod::fromSignal(&Topic_Grid_Model::Cell_Edit_Requested))) {
        emit Cell_Edit_Requested(index.row() + 1, index.column(), text);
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
    // The Row_Number column can only be selected, check cells toggle through the check role
    // instead of an editor, and every other column is editable.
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
    // Vertical headers and sections out of range fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    // value() gives an empty string for a section beyond the list, so lists shorter than the
    // column count are harmless.
    if (role == Qt::DisplayRole)
        return headers_.value(section);
    if (role == Qt::ToolTipRole) {
        const QString hint = hints_.value(section);
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    return {};
}

Topic_Grid_View::Topic_Grid_View(Topic_Grid_Kind kind, Topic_Grid_Options options, QWidget* parent)
    : QTableView(parent)
    , model_(new Topic_Grid_Model(kind, this))
    , delegate_(new Topic_Grid_Delegate(this))
    , options_(options)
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
    // Rows have a fixed height taken from the font, with 8 pixels added for the cell margins.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    // Widths are set for every column, hidden ones included, so a column that is shown later
    // already has its default width.
    for (int c = 0; c < model_->columnCount(); ++c)
        setColumnWidth(c, Default_Width(model_->columns()[c]));
    // Hidden before the first show: columns hidden only then leave the scroll
    // range of all of them behind, a horizontal scroll bar with nothing to
    // scroll until the next layout.
    Show_Columns();

    // Fitting a column on a header double click is an option; the view's own
    // fitting on a divider double click would bypass it.
    disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, &QTableView::resizeColumnToContents);
    // A double click on a divider now goes through Header_Double_Click, which fits the column only
    // when the option is on.
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, &Topic_Grid_View::Header_Double_Click);
    // Tab leaves the grid like any other control; the arrows (and Enter,
    // when so set) move between cells.
    setTabKeyNavigation(false);
    // A double click on the header section itself takes the same path as one on its divider.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &Topic_Grid_View::Header_Double_Click);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Row index + 1 names the grid row, while the header handler passes row 0 for the whole
        // column.
        Grid_Auto_Size_Column(this, index.row() + 1, index.column(), options_.Auto_Size_On_Double_Click);
        if (model_->columns()[index.column()].Template)
            emit Template_Double_Clicked(index.row() + 1, index.column());
    });
    // The delegate emits Enter_Pressed only while Enter moves on, so the edit is written first and
    // Grid_Enter_Key is told to move unconditionally.
    connect(delegate_, &Topic_Grid_Delegate::Enter_Pressed, this, [this](int key) {
        delegate_->Commit_Open_Editor();
        Grid_Enter_Key(this, key, true);
    });
    // Pushes the Enter option into the delegate, which the member initializer alone does not do.
    Set_Options(options_);
}

void Topic_Grid_View::Set_Options(Topic_Grid_Options options)
{
    options_ = options;
    // The delegate keeps its own copy of the Enter setting, so it is updated on every change of
    // options.
    delegate_->Set_Enter_Moves(options_.Enter_Jumps_Field);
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
    // Gives 0 when no cell is current, otherwise the 1-based grid row.
    return current.isValid() ? current.row() + 1 : 0;
}

void Topic_Grid_View::keyPressEvent(QKeyEvent* event)
{
    // Grid_Enter_Key returns true when it handled the key; any other key, or Enter while the
    // option is off, goes to the table view's own handling.
    if (Grid_Enter_Key(this, event->key(), options_.Enter_Jumps_Field)) {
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
        // No inline editor for a double click here: the doubleClicked handler in the constructor
        // already emits Template_Double_Clicked, so emitting here too would send it twice.
        if (trigger == QAbstractItemView::DoubleClicked)
            return false;
        if (trigger == QAbstractItemView::EditKeyPressed) {
            emit Template_Double_Clicked(index.row() + 1, index.column());
            // The signal is emitted here because the edit key causes no doubleClicked; other
            // triggers, such as typing, still open the inline editor.
            return false;
        }
    }
    return QTableView::edit(index, trigger, event);
}

void Topic_Grid_View::Header_Double_Click(int column)
{
    // Row 0 asks for the column as a whole, not for one cell.
    Grid_Auto_Size_Column(this, 0, column, options_.Auto_Size_On_Double_Click);
}

} // namespace velota
