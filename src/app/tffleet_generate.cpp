/*
 * Creates projects from a template project of the workspace and a device list file.
 * Refresh_Preview runs Plan_Fleet on the chosen template, the trimmed list path and the replace
 * box. It then fills the table, the status line and the Create button. plan_current_ records
 * whether plan_ matches the present inputs. Typing in the path clears it and disables Create until
 * editing ends, while the template and replace boxes re-plan at once. Create plans again just
 * before writing, then either shows the error or reports how many devices were written and closes
 * the dialog.
 */
#include "app/tffleet_generate.h"
#include "state/dialog_frame.h"

#include "app/fleet_window_rules.h"
#include "common/keyboard_access.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "fleet/fleet_messages.h"
#include "lang/message_table.h"
#include "project/project_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velota {

TFFleet_Generate::TFFleet_Generate(const QString& projects_dir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , CB_Template(new QComboBox(this))
    , E_Devices(new QLineEdit(this))
    , Btn_Browse(new QPushButton(this))
    , CB_Replace(new QCheckBox(this))
    , Grid_Preview(new QTableWidget(this))
    , L_Status(new QLabel(this))
    , Btn_Create(new QPushButton(this))
    , Btn_Cancel(new QPushButton(this))
    , projects_dir_(projects_dir)
{
    setObjectName(QStringLiteral("TFFleet_Generate"));
    setModal(true);
    CB_Template->setObjectName(QStringLiteral("CB_Template"));
    E_Devices->setObjectName(QStringLiteral("E_Devices"));
    Btn_Browse->setObjectName(QStringLiteral("Btn_Browse"));
    CB_Replace->setObjectName(QStringLiteral("CB_Replace"));
    Grid_Preview->setObjectName(QStringLiteral("Grid_Preview"));
    L_Status->setObjectName(QStringLiteral("L_Status"));
    Btn_Create->setObjectName(QStringLiteral("Btn_Create"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));

    Grid_Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_Preview->verticalHeader()->hide();
    Grid_Preview->horizontalHeader()->setStretchLastSection(true);
    // The table is read, not walked: Tab goes on to the buttons.
    Grid_Preview->setTabKeyNavigation(false);
    L_Status->setWordWrap(true);
    L_Status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* captions = new QGridLayout;
    auto* template_caption = new QLabel(this);
    template_caption->setObjectName(QStringLiteral("L_Template"));
    // The buddy lets the caption's mnemonic focus the field; Set_Lang supplies the caption texts
    // later.
    template_caption->setBuddy(CB_Template);
    auto* devices_caption = new QLabel(this);
    devices_caption->setObjectName(QStringLiteral("L_Devices"));
    devices_caption->setBuddy(E_Devices);
    captions->addWidget(template_caption, 0, 0);
    // The template box spans two columns, over both the path field and Browse.
    captions->addWidget(CB_Template, 0, 1, 1, 2);
    captions->addWidget(devices_caption, 1, 0);
    captions->addWidget(E_Devices, 1, 1);
    captions->addWidget(Btn_Browse, 1, 2);
    captions->addWidget(CB_Replace, 2, 1, 1, 2);
    captions->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_Create);
    buttons->addWidget(Btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(captions);
    layout->addWidget(Grid_Preview, 1);
    layout->addWidget(L_Status);
    layout->addLayout(buttons);

    setTabOrder(CB_Template, E_Devices);
    setTabOrder(E_Devices, Btn_Browse);
    setTabOrder(Btn_Browse, CB_Replace);
    setTabOrder(CB_Replace, Grid_Preview);
    setTabOrder(Grid_Preview, Btn_Create);
    setTabOrder(Btn_Create, Btn_Cancel);
    // Return in the path field reads the list; only a focused button acts.
    Btn_Create->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    Btn_Browse->setAutoDefault(false);
    // A focused button still answers Return even though none is the default.
    Enter_Presses_When_Focused(Btn_Create);
    Enter_Presses_When_Focused(Btn_Cancel);
    Enter_Presses_When_Focused(Btn_Browse);

    // Reload blocks this signal while refilling, then refreshes once.
    connect(CB_Template, &QComboBox::currentIndexChanged, this, &TFFleet_Generate::Refresh_Preview);
    // textEdited fires for typing but not for setText, so Create turns off at the first keystroke.
    connect(E_Devices, &QLineEdit::textEdited, this, &TFFleet_Generate::Plan_Outdated);
    // editingFinished comes on Return or loss of focus. It re-plans only if the plan is outdated,
    // so leaving an unchanged field does not read the file again.
    connect(E_Devices, &QLineEdit::editingFinished, this, [this] {
        if (!plan_current_)
            Refresh_Preview();
    });
    connect(CB_Replace, &QCheckBox::toggled, this, &TFFleet_Generate::Refresh_Preview);
    connect(Btn_Browse, &QPushButton::clicked, this, [this] {
        // The dialog opens at the path already in the field.
        const QString file = QFileDialog::getOpenFileName(this, Msg(Msg_Fleet_Device_List_Caption), E_Devices->text(),
            QStringLiteral("CSV (*.csv *.txt);;* (*)"), nullptr, QFileDialog::DontUseNativeDialog);
        // Cancelling the file dialog leaves the field and the plan untouched.
        if (file.isEmpty())
            return;
        E_Devices->setText(file);
        // setText emits no textEdited, so the preview is refreshed here directly.
        Refresh_Preview();
    });
    connect(Btn_Create, &QPushButton::clicked, this, &TFFleet_Generate::Create);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Fits a 1024x600 screen with the task bar.
    resize(760, 460);
    Keep_On_Screen(this);
    Set_Lang();
    Reload();
}

void TFFleet_Generate::Set_Lang()
{
    setWindowTitle(Msg(Msg_Fleet_New_From_Template));
    // Found by the object names set in the constructor; the two must stay equal.
    findChild<QLabel*>(QStringLiteral("L_Template"))->setText(Msg(Msg_Fleet_Template_Caption));
    findChild<QLabel*>(QStringLiteral("L_Devices"))->setText(Msg(Msg_Fleet_Device_List_Caption));
    Btn_Browse->setText(Msg(Msg_Fleet_Browse));
    CB_Replace->setText(Msg(Msg_Fleet_Replace_Existing));
    Btn_Create->setText(Msg(Msg_Fleet_Create));
    Btn_Cancel->setText(Msg(Msg_Window_Cancel));
    // The column count is set before the header labels.
    Grid_Preview->setColumnCount(3);
    Grid_Preview->setHorizontalHeaderLabels(Preview_Header());
    Name_Controls(this);
}

void TFFleet_Generate::Reload()
{
    // Stops a refresh for each added item; Refresh_Preview below runs once instead.
    const QSignalBlocker block(CB_Template);
    CB_Template->clear();
    CB_Template->addItems(Load_Existing_Configuration(projects_dir_));
    Refresh_Preview();
}

void TFFleet_Generate::Plan_Outdated()
{
    plan_current_ = false;
    Btn_Create->setEnabled(false);
}

void TFFleet_Generate::Refresh_Preview()
{
    // A blank template or path leaves an empty plan with plan_current_ false, so Create stays off.
    plan_ = {};
    plan_current_ = false;
    const QString name = CB_Template->currentText();
    // A path of spaces only counts as blank.
    const QString csv = E_Devices->text().trimmed();
    if (!name.isEmpty() && !csv.isEmpty()) {
        plan_ = Plan_Fleet(Join_Path(projects_dir_, name), csv, projects_dir_, CB_Replace->isChecked());
        plan_current_ = true;
    }
    // The table is rebuilt from scratch from the plan on each call.
    const QList<QStringList> cells = Preview_Cells(plan_);
    Grid_Preview->setRowCount(int(cells.size()));
    for (int r = 0; r < cells.size(); ++r) {
        for (int c = 0; c < cells[r].size(); ++c)
            Grid_Preview->setItem(r, c, new QTableWidgetItem(cells[r][c]));
    }
    Grid_Preview->resizeColumnToContents(0);
    Grid_Preview->resizeColumnToContents(1);
    L_Status->setText(Preview_Status(plan_));
    // Create needs both a current plan and Create_Enabled's verdict on it.
    Btn_Create->setEnabled(Create_Enabled(plan_, plan_current_));
}

void TFFleet_Generate::Create()
{
    // The files may have changed since the preview: what is written is what
    // was checked just now.
    Refresh_Preview();
    // If the fresh plan cannot be written, nothing happens beyond the refreshed preview and
    // status.
    if (!Create_Enabled(plan_, plan_current_))
        return;
    QString error;
    if (!Write_Fleet(plan_, projects_dir_, &error)) {
        Show_Error(error);
        // Re-plans after a failed write, so the preview reflects the files as they now stand.
        Refresh_Preview();
        return;
    }
    // The message is filled with the device count, then the projects folder.
    Ask_User(Prompt_Kind::Information, Msg(Msg_Fleet_Written).arg(plan_.Devices.size()).arg(projects_dir_));
    accept();
}

} // namespace velota
