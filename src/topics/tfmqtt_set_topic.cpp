#include "topics/tfmqtt_set_topic.h"

#include "state/title_panel.h"
#include "common/prompts.h"
#include "common/safe_save.h"
#include "lang/message_table.h"
#include "topics/tftopictemplate.h"
#include "topics/topic_check.h"
#include "topics/topic_grid_view.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velota {
namespace {

const char* const Kept_Note
    = "\n\nIf you confirm with OK, the file is rewritten with the rows shown and its present content is kept "
      "beside it as %1.";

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

} // namespace

TFMQTT_Set_Topic::TFMQTT_Set_Topic(Run_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , ACG_Pub(new Topic_Grid_View(Topic_Grid_Kind::Publish, state.Enter_Jumps_Field, state.Auto_Size_On_Double_Click))
    , ACG_Sub(new Topic_Grid_View(Topic_Grid_Kind::Subscribe, state.Enter_Jumps_Field, state.Auto_Size_On_Double_Click))
    , Template_Editor(new TFTopicTemplate(this))
    , state_(state)
    , title_(new Title_Panel(this))
    , PC_Topics(new QTabWidget(this))
    , Btn_OK(new QPushButton(this))
    , Btn_Cancel(new QPushButton(this))
    , Btn_Delete_Row(new QPushButton(this))
    , Btn_Insert_Row(new QPushButton(this))
    , Btn_Copy_Row(new QPushButton(this))
    , Btn_Paste_Row(new QPushButton(this))
{
    setObjectName(QStringLiteral("TFMQTT_Set_Topic"));
    setModal(true);
    ACG_Pub->setObjectName(QStringLiteral("ACG_Pub"));
    ACG_Sub->setObjectName(QStringLiteral("ACG_Sub"));
    PC_Topics->setObjectName(QStringLiteral("PC_Topics"));
    PC_Topics->addTab(ACG_Pub, QString());
    PC_Topics->addTab(ACG_Sub, QString());

    const std::pair<QPushButton*, const char*> buttons[] = {{Btn_OK, "Btn_OK"}, {Btn_Cancel, "Btn_Cancel"},
        {Btn_Delete_Row, "Btn_Delete_Row"}, {Btn_Insert_Row, "Btn_Insert_Row"}, {Btn_Copy_Row, "Btn_Copy_Row"},
        {Btn_Paste_Row, "Btn_Paste_Row"}};
    auto* row = new QHBoxLayout;
    for (const auto& [button, name] : buttons) {
        button->setObjectName(QLatin1String(name));
        // Enter belongs to the grids: no button is pressed by it.
        button->setAutoDefault(false);
        button->setDefault(false);
        row->addWidget(button);
    }
    row->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(PC_Topics, 1);
    layout->addLayout(row);
    resize(1180, 640);

    connect(Btn_OK, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Delete_Row, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_Delete_RowClick);
    connect(Btn_Insert_Row, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_Insert_RowClick);
    connect(Btn_Copy_Row, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_Copy_RowClick);
    connect(Btn_Paste_Row, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_Paste_RowClick);
    for (Topic_Grid_View* grid : {ACG_Pub, ACG_Sub}) {
        connect(grid, &Topic_Grid_View::Template_Double_Clicked, this,
            [this, grid](int r, int c) { Show_Form_Topic(grid, r, c); });
    }
    Set_Lang();
}

void TFMQTT_Set_Topic::Set_Lang()
{
    setWindowTitle(Msg(700));
    title_->description()->setText(Msg(701));
    PC_Topics->setTabText(0, Msg(733));
    PC_Topics->setTabText(1, Msg(734));
    const std::tuple<QPushButton*, int, int> texts[] = {{Btn_OK, 702, 708}, {Btn_Cancel, 703, 709},
        {Btn_Delete_Row, 704, 710}, {Btn_Insert_Row, 705, 711}, {Btn_Copy_Row, 706, 712}, {Btn_Paste_Row, 707, 713}};
    for (const auto& [button, text, hint] : texts) {
        button->setText(Msg(text));
        button->setToolTip(Msg(hint));
    }
    Fill_Header(ACG_Pub, Hint_MQTT_Set_Topic_Pub);
    Fill_Header(ACG_Sub, Hint_MQTT_Set_Topic_Sub);
    Template_Editor->Set_Lang();
}

Topic_Grid_View* TFMQTT_Set_Topic::Current_Grid() const
{
    return PC_Topics->currentIndex() == 0 ? ACG_Pub : ACG_Sub;
}

void TFMQTT_Set_Topic::showEvent(QShowEvent* event)
{
    Open_Topics();
    QDialog::showEvent(event);
}

QString TFMQTT_Set_Topic::Backup_File() const
{
    return state_.Files.Topic_File + QStringLiteral(".bak");
}

void TFMQTT_Set_Topic::Open_Topics()
{
    for (Topic_Grid_View* grid : {ACG_Pub, ACG_Sub}) {
        grid->delegate()->Commit_Open_Editor();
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
    ACG_Pub->grid_model()->Set_Grid(std::move(publish));
    ACG_Sub->grid_model()->Set_Grid(std::move(subscribe));
    for (Topic_Grid_View* grid : {ACG_Pub, ACG_Sub}) {
        grid->setCurrentIndex(grid->model()->index(0, 1));
        grid->scrollToTop();
    }
    Do_Copy_Pub = false;
    Do_Copy_Sub = false;

    failed_original_.reset();
    failed_unread_ = false;
    if (loaded == Topic_Load::Failed) {
        failed_original_ = bytes;
        failed_unread_ = bytes.isEmpty();
        Show_Error(error + QString::fromLatin1(Kept_Note).arg(Backup_File()));
    }
}

void TFMQTT_Set_Topic::Commit_Edits()
{
    ACG_Pub->delegate()->Commit_Open_Editor();
    ACG_Sub->delegate()->Commit_Open_Editor();
}

bool TFMQTT_Set_Topic::Keep_Original()
{
    if (!failed_original_)
        return true;
    QString error;
    bool kept = false;
    if (failed_unread_) {
        // What could not be read is moved aside whole instead of copied.
        QString reason;
        kept = Rename_File(state_.Files.Topic_File, Backup_File(), &reason);
        if (!kept)
            error = QStringLiteral("%1 cannot be renamed to %2: %3").arg(state_.Files.Topic_File, Backup_File(), reason);
    } else {
        kept = Save_File_Atomically(Backup_File(), *failed_original_, &error);
    }
    if (!kept) {
        Show_Error(error);
        return false;
    }
    failed_original_.reset();
    return true;
}

void TFMQTT_Set_Topic::Btn_OKClick()
{
    Commit_Edits();
    const Topic_Tables tables = Take_Tables(ACG_Pub->grid_model()->grid(), ACG_Sub->grid_model()->grid());
    const Topic_Check failure = Controllo_dati(tables);
    if (!failure.Ok()) {
        Show_Error(Topic_Check_Text(failure));
        return;
    }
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
    if (row == 0 || !Confirm(Msg(723) + QString::number(row)))
        return;
    grid->grid_model()->Edit_Rows([row](Text_Grid& g) { Grid_Delete_Row(g, row); });
}

void TFMQTT_Set_Topic::Btn_Insert_RowClick()
{
    Commit_Edits();
    Topic_Grid_View* grid = Current_Grid();
    const int row = grid->Current_Row();
    if (row != 0)
        grid->grid_model()->Edit_Rows([row](Text_Grid& g) { Grid_Insert_Row(g, row, false); });
}

void TFMQTT_Set_Topic::Btn_Copy_RowClick()
{
    Commit_Edits();
    Topic_Grid_View* grid = Current_Grid();
    const int row = grid->Current_Row();
    if (row == 0)
        return;
    Grid_Copy_Row(grid->grid_model()->grid(), row, state_.Row_Clipboard);
    Do_Copy_Pub = grid == ACG_Pub;
    Do_Copy_Sub = grid == ACG_Sub;
}

void TFMQTT_Set_Topic::Btn_Paste_RowClick()
{
    Commit_Edits();
    Topic_Grid_View* grid = Current_Grid();
    const int row = grid->Current_Row();
    const bool copied = grid == ACG_Pub ? Do_Copy_Pub : Do_Copy_Sub;
    grid->grid_model()->Edit_Rows(
        [&](Text_Grid& g) { Grid_Paste_Row(g, row, copied, state_.Row_Clipboard); });
}

void TFMQTT_Set_Topic::Show_Form_Topic(Topic_Grid_View* grid, int row, int column)
{
    Commit_Edits();
    Template_Editor->TopicTemplate = grid->grid_model()->columns().value(column).Template;
    Template_Editor->RE_TopicTemplate->clear();
    const QModelIndex index = grid->model()->index(row - 1, column);
    Template_Editor->RE_TopicTemplate->setPlainText(index.data(Qt::EditRole).toString());
    if (Template_Editor->exec() == QDialog::Accepted)
        grid->model()->setData(index, Template_Editor->RE_TopicTemplate->toPlainText(), Qt::EditRole);
}

} // namespace velota
