/*
 * Lets the user edit the publish and subscribe topic tables in two grids on tabbed pages. Each
 * show reloads both grids from the topic file and clears the undo stack. Every grid change,
 * whether a cell edit, a row operation or an import, goes through Change_Grid as a whole-grid
 * snapshot on the undo stack. OK commits any open cell editor, checks the tables, points at the
 * first refused cell, confirms the rows that will be dropped, backs up a file that failed to load
 * and then saves. Export and import move the grids to and from CSV files in a remembered folder.
 */
#include "topics/tfmqtt_set_topic.h"

#include "lang/message_ids.h"

#include "common/keyboard_access.h"
#include "state/dialog_frame.h"
#include "state/title_panel.h"
#include "common/prompts.h"
#include "common/safe_save.h"
#include "lang/access_messages.h"
#include "lang/message_table.h"
#include "project/project_layout.h"
#include "common/paths.h"
#include "topics/tftopicimport.h"
#include "topics/tftopictemplate.h"
#include "topics/topic_check.h"
#include "topics/topic_csv.h"
#include "topics/topic_grid_view.h"
#include "topics/topic_rows.h"
#include "topics/topic_messages.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace velota {
namespace {

// Clears hints before filling it, so calling it again on a language change replaces the old texts.
// column_hints has one entry per column, empty where Hint is 0, so headers and hints stay aligned
// by index. hints collects only the columns that have Field set.
void Fill_Header(Topic_Grid_View* grid, QStringList& hints)
{
    const QList<Topic_Column>& columns = grid->grid_model()->columns();
    QStringList headers;
    QStringList column_hints;
    hints.clear();
    for (const Topic_Column& c : columns) {
        headers.append(Msg(c.Header));
        const QString hint = c.Hint ? Msg(c.Hint) : QString();
        column_hints.append(hint);
        if (c.Field)
            hints.append(hint);
    }
    grid->grid_model()->Set_Header_Texts(headers, column_hints);
}

// One change of one grid, kept as the texts before and after it: a row
// operation or an import moves many cells at once, and the grid's texts are
// shared copies, so a snapshot costs little.
class Grid_Change : public QUndoCommand {
public:
    Grid_Change(Topic_Grid_Model* model, Text_Grid before, Text_Grid after, const QString& what,
        std::function<void()> show)
        : QUndoCommand(what)
        , model_(model)
        , before_(std::move(before))
        , after_(std::move(after))
        , show_(std::move(show))
    {
    }
    // QUndoStack::push calls redo at once, so pushing this command is what puts the after state
    // into the grid.
    void undo() override { Put(before_); }
    void redo() override { Put(after_); }

private:
    void Put(const Text_Grid& texts)
    {
        // The whole grid is replaced, and show_ then switches to this grid's page so the user sees
        // what undo or redo changed.
        model_->Edit_Rows([&](Text_Grid& grid) { grid = texts; });
        show_();
    }

    Topic_Grid_Model* model_;
    Text_Grid before_;
    Text_Grid after_;
    std::function<void()> show_;
};

} // namespace

TFMQTT_Set_Topic::TFMQTT_Set_Topic(Run_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , ACG_Pub(new Topic_Grid_View(Topic_Grid_Kind::Publish))
    , ACG_Sub(new Topic_Grid_View(Topic_Grid_Kind::Subscribe))
    , Template_Editor(new TFTopicTemplate(this))
    , Import_Preview(new TFTopicImport(this))
    , Undo_Stack(new QUndoStack(this))
    , state_(state)
    , title_(new Title_Panel(this))
    , PC_Topics(new QTabWidget(this))
    , Btn_OK(new QPushButton(this))
    , Btn_Cancel(new QPushButton(this))
    , Btn_Delete_Row(new QPushButton(this))
    , Btn_Insert_Row(new QPushButton(this))
    , Btn_Copy_Row(new QPushButton(this))
    , Btn_Paste_Row(new QPushButton(this))
    , Btn_Undo(new QPushButton(this))
    , Btn_Redo(new QPushButton(this))
    , Btn_Export(new QPushButton(this))
    , Btn_Import(new QPushButton(this))
{
    setObjectName(QStringLiteral("TFMQTT_Set_Topic"));
    setModal(true);
    ACG_Pub->setObjectName(QStringLiteral("ACG_Pub"));
    ACG_Sub->setObjectName(QStringLiteral("ACG_Sub"));
    PC_Topics->setObjectName(QStringLiteral("PC_Topics"));
    // Its tab bar takes the focus; the pages around it are no control.
    PC_Topics->setFocusPolicy(Qt::NoFocus);
    PC_Topics->addTab(ACG_Pub, QString());
    PC_Topics->addTab(ACG_Sub, QString());

    // This order sets both the order of the buttons in the row and their tab order below.
    const std::pair<QPushButton*, const char*> buttons[] = {{Btn_OK, "Btn_OK"}, {Btn_Cancel, "Btn_Cancel"},
        {Btn_Delete_Row, "Btn_Delete_Row"}, {Btn_Insert_Row, "Btn_Insert_Row"}, {Btn_Copy_Row, "Btn_Copy_Row"},
        {Btn_Paste_Row, "Btn_Paste_Row"}, {Btn_Undo, "Btn_Undo"}, {Btn_Redo, "Btn_Redo"}, {Btn_Export, "Btn_Export"},
        {Btn_Import, "Btn_Import"}};
    auto* row = new QHBoxLayout;
    for (const auto& [button, name] : buttons) {
        button->setObjectName(QLatin1String(name));
        // Enter belongs to the grids: no button is pressed by it.
        button->setAutoDefault(false);
        button->setDefault(false);
        Enter_Presses_When_Focused(button);
        row->addWidget(button);
    }
    row->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(PC_Topics, 1);
    layout->addLayout(row);
    // This is a starting size only; Keep_On_Screen fits the window to a smaller screen each time
    // it is shown.
    resize(1180, 640);
    Keep_On_Screen(this);

    // The grids join the window when the pages take them, after the buttons:
    // put them back where they stand on screen, between the pages and OK.
    setTabOrder(PC_Topics->tabBar(), ACG_Pub);
    setTabOrder(ACG_Pub, ACG_Sub);
    QWidget* before = ACG_Sub;
    for (const auto& [button, name] : buttons) {
        setTabOrder(before, button);
        before = button;
    }

    connect(Btn_OK, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Delete_Row, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_Delete_RowClick);
    connect(Btn_Insert_Row, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_Insert_RowClick);
    connect(Btn_Copy_Row, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_Copy_RowClick);
    connect(Btn_Paste_Row, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_Paste_RowClick);
    connect(Btn_Export, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_ExportClick);
    connect(Btn_Import, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_ImportClick);
    for (Topic_Grid_View* grid : {ACG_Pub, ACG_Sub}) {
        connect(grid, &Topic_Grid_View::Template_Double_Clicked, this,
            [this, grid](int r, int c) { Show_Form_Topic(grid, r, c); });
        // Each committed cell edit becomes its own undo step through Change_Grid, named after its
        // row. The edit lambda runs inside Change_Grid, so capturing r, c and text by reference is
        // enough.
        connect(grid->grid_model(), &Topic_Grid_Model::Cell_Edit_Requested, this,
            [this, grid](int r, int c, const QString& text) {
                Change_Grid(grid, QStringLiteral("Edit row %1").arg(r), [&](Text_Grid& g) {
                    g.Set_Cell(r, c, text);
                    return true;
                });
            });
    }

    // An edit still open in a cell keeps its own undo; these act on the grids.
    auto* undo = new QAction(this);
    undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    auto* redo = new QAction(this);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addAction(undo);
    addAction(redo);
    // Any open cell editor is committed first, so the stack acts on a grid that already holds what
    // was typed.
    const auto run_undo = [this] {
        Commit_Edits();
        Undo_Stack->undo();
    };
    const auto run_redo = [this] {
        Commit_Edits();
        Undo_Stack->redo();
    };
    connect(undo, &QAction::triggered, this, run_undo);
    connect(redo, &QAction::triggered, this, run_redo);
    connect(Btn_Undo, &QPushButton::clicked, this, run_undo);
    connect(Btn_Redo, &QPushButton::clicked, this, run_redo);
    // The buttons follow the stack. They start disabled because the stack starts empty.
    connect(Undo_Stack, &QUndoStack::canUndoChanged, Btn_Undo, &QPushButton::setEnabled);
    connect(Undo_Stack, &QUndoStack::canRedoChanged, Btn_Redo, &QPushButton::setEnabled);
    Btn_Undo->setEnabled(false);
    Btn_Redo->setEnabled(false);

    // All file choices go through these two callables, and both start in Sheet_Folder.
    Choose_Export_Folder = [this] {
        return QFileDialog::getExistingDirectory(this, Msg(Msg_Topics_Export_Title), Sheet_Folder());
    };
    Choose_Import_File = [this] {
        return QFileDialog::getOpenFileName(this, Msg(Msg_Topics_Import_Title), Sheet_Folder(),
            Msg(Msg_Topics_Csv_Files));
    };
    Set_Lang();
}

void TFMQTT_Set_Topic::Set_Lang()
{
    setWindowTitle(Msg(Msg_Topics_Title));
    title_->description()->setText(Msg(Msg_Topics_Description));
    PC_Topics->setTabText(0, Msg(Msg_Topics_Publish_Page));
    PC_Topics->setTabText(1, Msg(Msg_Topics_Subscribe_Page));
    PC_Topics->tabBar()->setAccessibleName(Msg(Msg_Page_Tabs));
    // Texts and tips come in message-number pairs and are set again on every language change, as
    // are the headers and the subdialogs.
    const std::tuple<QPushButton*, int, int> texts[] = {{Btn_OK, Msg_Topics_OK, Msg_Topics_OK_Hint}, {Btn_Cancel, Msg_Topics_Cancel, Msg_Topics_Cancel_Hint},
        {Btn_Delete_Row, Msg_Topics_Delete_Row, Msg_Topics_Delete_Row_Hint},
        {Btn_Insert_Row, Msg_Topics_Insert_Row, Msg_Topics_Insert_Row_Hint}, {Btn_Copy_Row, Msg_Topics_Copy_Row, Msg_Topics_Copy_Row_Hint},
        {Btn_Paste_Row, Msg_Topics_Paste_Row, Msg_Topics_Paste_Row_Hint}};
    for (const auto& [button, text, hint] : texts) {
        button->setText(Msg(text));
        button->setToolTip(Msg(hint));
    }
    const std::tuple<QPushButton*, int, int> more[] = {{Btn_Undo, Msg_Topics_Undo, Msg_Topics_Undo_Hint},
        {Btn_Redo, Msg_Topics_Redo, Msg_Topics_Redo_Hint}, {Btn_Export, Msg_Topics_Export, Msg_Topics_Export_Hint},
        {Btn_Import, Msg_Topics_Import, Msg_Topics_Import_Hint}};
    for (const auto& [button, text, hint] : more) {
        button->setText(Msg(text));
        button->setToolTip(Msg(hint));
    }
    Import_Preview->Set_Lang();
    Fill_Header(ACG_Pub, Hint_MQTT_Set_Topic_Pub);
    Fill_Header(ACG_Sub, Hint_MQTT_Set_Topic_Sub);
    Template_Editor->Set_Lang();
    Name_Controls(this);
    // A grid is told apart from the tab of its page.
    ACG_Pub->setAccessibleName(Msg(Msg_Table_Of).arg(Msg(Msg_Topics_Publish_Page)));
    ACG_Sub->setAccessibleName(Msg(Msg_Table_Of).arg(Msg(Msg_Topics_Subscribe_Page)));
}

Topic_Grid_View* TFMQTT_Set_Topic::Current_Grid() const
{
    // Page 0 is the publish grid; any other page gives the subscribe grid.
    return PC_Topics->currentIndex() == 0 ? ACG_Pub : ACG_Sub;
}

void TFMQTT_Set_Topic::showEvent(QShowEvent* event)
{
    // The file is read on every show, so edits from an earlier showing that were never saved do
    // not survive, and neither does their undo history.
    Open_Topics();
    QDialog::showEvent(event);
    // Typing goes into the first cell at once, and Tab goes on from there.
    Current_Grid()->setFocus(Qt::OtherFocusReason);
}

QString TFMQTT_Set_Topic::Backup_File() const
{
    return Backup_File_Of(state_.Files.Topic_File);
}

void TFMQTT_Set_Topic::Open_Topics()
{
    const Topic_Grid_Options options {state_.Enter_Jumps_Field, state_.Auto_Size_On_Double_Click};
    for (Topic_Grid_View* grid : {ACG_Pub, ACG_Sub}) {
        // An open editor is committed before Set_Grid below replaces the grid under it.
        grid->delegate()->Commit_Open_Editor();
        grid->Set_Options(options);
        grid->Show_Columns();
    }
    PC_Topics->setCurrentIndex(0);

    Text_Grid publish = Empty_Topic_Grid(Topic_Grid_Kind::Publish);
    Text_Grid subscribe = Empty_Topic_Grid(Topic_Grid_Kind::Subscribe);
    Topic_Tables tables;
    QString error;
    QByteArray bytes;
    const Topic_Load loaded = Read_Topic_File(state_.Files.Topic_File, tables, error, &bytes);
    Put_Tables(tables, publish, subscribe);
    // Rows past the grid's last are not shown; OK says how many it drops.
    rows_past_grid_ = std::max(0, tables.Publish_Extent.Rows_In_File - Topic_Table_Rows)
        + std::max(0, tables.Subscribe_Extent.Rows_In_File - Topic_Table_Rows);
    ACG_Pub->grid_model()->Set_Grid(std::move(publish));
    ACG_Sub->grid_model()->Set_Grid(std::move(subscribe));
    for (Topic_Grid_View* grid : {ACG_Pub, ACG_Sub}) {
        // Each grid starts at column 1 of the first row, and this is the cell that showEvent gives
        // the focus to.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        grid->scrollToTop();
    }
    // The copy flags are reset for each showing. The row clipboard itself lives in the run state
    // and is kept.
    Do_Copy_Pub = false;
    Do_Copy_Sub = false;
    // Undo cannot reach back past the reload.
    Undo_Stack->clear();

    failed_original_.reset();
    failed_unread_ = false;
    if (loaded == Topic_Load::Failed) {
        failed_original_ = bytes;
        // When no bytes came back there is nothing to copy, so Keep_Original renames the file
        // aside instead.
        failed_unread_ = bytes.isEmpty();
        Show_Error(error + QStringLiteral("\n\n") + Msg(Msg_Topics_Kept_Note).arg(Backup_File()));
    }
}

void TFMQTT_Set_Topic::Commit_Edits()
{
    ACG_Pub->delegate()->Commit_Open_Editor();
    ACG_Sub->delegate()->Commit_Open_Editor();
}

bool TFMQTT_Set_Topic::Keep_Original()
{
    // With no failed load to keep, OK goes straight on to save.
    if (!failed_original_)
        return true;
    QString error;
    bool kept = false;
    if (failed_unread_) {
        // What could not be read is moved aside whole instead of copied.
        QString reason;
        kept = Rename_File(state_.Files.Topic_File, Backup_File(), &reason);
        if (!kept)
            error = Msg(Msg_Topics_Cannot_Rename).arg(state_.Files.Topic_File, Backup_File(), reason);
    } else {
        kept = Save_File_Atomically(Backup_File(), *failed_original_, &error);
    }
    // On failure OK stops before saving, so the file that could not be read is not overwritten.
    if (!kept) {
        Show_Error(error);
        return false;
    }
    // Reset after success so that a later OK in the same showing does not back the file up again.
    failed_original_.reset();
    return true;
}

void TFMQTT_Set_Topic::Btn_OKClick()
{
    Commit_Edits();
    // The tables are taken from the grids as they stand after the commit, and the same tables are
    // both checked and saved.
    const Topic_Tables tables = Take_Tables(ACG_Pub->grid_model()->grid(), ACG_Sub->grid_model()->grid());
    const Topic_Check failure = Controllo_dati(tables);
    if (!failure.Ok()) {
        Show_Error(Topic_Check_Text(failure));
        // Leads to the refused cell, so the user can mend it at once.
        Topic_Grid_View* grid = failure.Table == Topic_Table::Publish ? ACG_Pub : ACG_Sub;
        PC_Topics->setCurrentWidget(grid);
        // Row is 1-based and Column is already a grid column. For example, Row 4, Column 2 selects
        // model index (3, 2).
        const QModelIndex cell = grid->model()->index(failure.Row - 1, failure.Column);
        grid->setCurrentIndex(cell);
        grid->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
        grid->scrollTo(cell);
        grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The total counts rows that do not fit in the grid plus rows the grids hold after an empty
    // topic. The user is asked once for all of them.
    const int dropped = rows_past_grid_ + Rows_After_Empty_Topic(ACG_Pub->grid_model()->grid())
        + Rows_After_Empty_Topic(ACG_Sub->grid_model()->grid());
    // The steps run in order: confirm, back up, save. Declining or failing at any step leaves the
    // dialog open and the file untouched by this click.
    if (!Confirm_Dropped_Rows(dropped))
        return;
    if (!Keep_Original())
        return;
    QString error;
    if (!Save_Topic_Tables(state_.Files.Topic_File, tables, &error)) {
        Show_Error(error);
        return;
    }
    accept();
}

void TFMQTT_Set_Topic::Btn_Delete_RowClick()
{
    Commit_Edits();
    Topic_Grid_View* grid = Current_Grid();
    const int row = grid->Current_Row();
    // A Current_Row of 0 does nothing. The question ends with the row number.
    if (row == 0 || !Confirm(Msg(Msg_Topics_Delete_Row_Ask) + QString::number(row)))
        return;
    Change_Grid(grid, QStringLiteral("Delete row %1").arg(row), [row](Text_Grid& g) {
        Grid_Delete_Row(g, row);
        return true;
    });
}

void TFMQTT_Set_Topic::Btn_Insert_RowClick()
{
    Commit_Edits();
    Topic_Grid_View* grid = Current_Grid();
    const int row = grid->Current_Row();
    if (row == 0)
        return;
    // Insert_Row_Asking's result decides whether an undo step is made; false leaves the grid as it
    // was.
    Change_Grid(grid, QStringLiteral("Insert row %1").arg(row), [row](Text_Grid& g) { return Insert_Row_Asking(g, row); });
}

void TFMQTT_Set_Topic::Btn_Copy_RowClick()
{
    Commit_Edits();
    Topic_Grid_View* grid = Current_Grid();
    const int row = grid->Current_Row();
    if (row == 0)
        return;
    // Copying does not change the grid, so it makes no undo step. The flags record which grid the
    // clipboard row came from.
    Grid_Copy_Row(grid->grid_model()->grid(), row, state_.Row_Clipboard);
    Do_Copy_Pub = grid == ACG_Pub;
    Do_Copy_Sub = grid == ACG_Sub;
}

void TFMQTT_Set_Topic::Btn_Paste_RowClick()
{
    Commit_Edits();
    Topic_Grid_View* grid = Current_Grid();
    const int row = grid->Current_Row();
    // copied is true only when the clipboard row was copied from this same grid during this
    // showing. Paste_Row_Asking uses it when deciding.
    const bool copied = grid == ACG_Pub ? Do_Copy_Pub : Do_Copy_Sub;
    Change_Grid(grid, QStringLiteral("Paste row %1").arg(row),
        [&](Text_Grid& g) { return Paste_Row_Asking(g, row, copied, state_.Row_Clipboard); });
}

void TFMQTT_Set_Topic::Show_Form_Topic(Topic_Grid_View* grid, int row, int column)
{
    Commit_Edits();
    // QList::value gives a default column for an index out of range.
    Template_Editor->TopicTemplate = grid->grid_model()->columns().value(column).Template;
    // The view's row is 1-based, while the model's index is 0-based.
    const QModelIndex index = grid->model()->index(row - 1, column);
    Template_Editor->Set_Text(index.data(Qt::EditRole).toString());
    if (Template_Editor->exec() == QDialog::Accepted)
        grid->model()->setData(index, Template_Editor->Text(), Qt::EditRole);
}

void TFMQTT_Set_Topic::Change_Grid(Topic_Grid_View* grid, const QString& what, const std::function<bool(Text_Grid&)>& edit)
{
    const Text_Grid before = grid->grid_model()->grid();
    Text_Grid after = before;
    // The edit works on a copy. A refused edit, or one that leaves every row as it was, adds
    // nothing to the undo stack.
    if (!edit(after) || after.Rows == before.Rows)
        return;
    const int page = grid == ACG_Pub ? 0 : 1;
    // Only the page number is captured, so undo and redo can bring the edited page to the front.
    Undo_Stack->push(new Grid_Change(grid->grid_model(), before, std::move(after), what,
        [this, page] { PC_Topics->setCurrentIndex(page); }));
}

QString TFMQTT_Set_Topic::Sheet_Folder() const
{
    // The last folder used for export or import, or the project folder before any has been used.
    return sheet_folder_.isEmpty() ? state_.Project_Path : sheet_folder_;
}

void TFMQTT_Set_Topic::Btn_ExportClick()
{
    Commit_Edits();
    const QString folder = Choose_Export_Folder();
    if (folder.isEmpty())
        return;
    // The folder is remembered as soon as it is chosen, even if writing then fails.
    sheet_folder_ = folder;
    QStringList written;
    for (Topic_Grid_View* grid : {ACG_Pub, ACG_Sub}) {
        const Topic_Grid_Kind kind = grid == ACG_Pub ? Topic_Grid_Kind::Publish : Topic_Grid_Kind::Subscribe;
        const QString path = Join_Path(folder, Topic_Csv_File_Name(kind));
        QString error;
        // Each file is saved atomically, but the two files are independent. A failure on the
        // subscribe file leaves a publish file that has already been written.
        if (!Save_File_Atomically(path, Topic_Csv(kind, grid->grid_model()->grid()), &error)) {
            Show_Error(error);
            return;
        }
        written.append(path);
    }
    Ask_User(Prompt_Kind::Information, Msg(Msg_Topics_Exported) + QLatin1Char('\n') + written.join(QLatin1Char('\n')));
}

void TFMQTT_Set_Topic::Btn_ImportClick()
{
    Commit_Edits();
    const QString path = Choose_Import_File();
    if (path.isEmpty())
        return;
    sheet_folder_ = QFileInfo(path).absolutePath();
    // A file named as an export names it goes to its own table; any other
    // to the table shown.
    const QString name = QFileInfo(path).fileName();
    Topic_Grid_View* grid = Current_Grid();
    // The comparison ignores case, and the named table is brought to the front before the preview.
    if (name.compare(Topic_Csv_File_Name(Topic_Grid_Kind::Publish), Qt::CaseInsensitive) == 0)
        grid = ACG_Pub;
    else if (name.compare(Topic_Csv_File_Name(Topic_Grid_Kind::Subscribe), Qt::CaseInsensitive) == 0)
        grid = ACG_Sub;
    PC_Topics->setCurrentWidget(grid);
    const Topic_Grid_Kind kind = grid == ACG_Pub ? Topic_Grid_Kind::Publish : Topic_Grid_Kind::Subscribe;
    const Import_Plan plan = Plan_Topic_Import_File(kind, path, grid->grid_model()->grid());
    if (!plan.Error.isEmpty()) {
        Show_Error(plan.Error);
        return;
    }
    // The preview can cancel the import, in which case the grid stays as it was.
    if (!Import_Preview->Preview(plan, path))
        return;
    // The whole import becomes one undo step, named after the file.
    Change_Grid(grid, QStringLiteral("Import %1").arg(name), [&](Text_Grid& g) {
        g = Apply_Import(plan);
        return true;
    });
}

} // namespace velota
