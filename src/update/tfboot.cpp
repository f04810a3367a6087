/*
 * Runs the network update dialog: four address fields, update options and a dry-run box, above a
 * changes view that compares what this update would send with what was sent before. Execute checks
 * that the updater (or, on a dry run, the job checker) is there, that the firmware exists and that
 * the user accepts any project doubts. It then pings the device while events are still handled,
 * using checking_ and closed_during_check_ to guard against a second press and against closing.
 * Next it writes the job and runs the chosen program through Run_Program, which blocks. After a
 * successful real update with a project open, the bank pair read before the run is kept, and the
 * view reloads.
 */
#include "update/tfboot.h"

#include "common/ip_address.h"
#include "lang/message_ids.h"

#include "common/keyboard_access.h"
#include "state/dialog_frame.h"
#include "state/run_state.h"
#include "state/title_panel.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "lang/message_table.h"
#include "image/bank_diff.h"
#include "project/project_layout.h"
#include "project/update_history.h"
#include "update/changes_view.h"
#include "update/icmp_echo_client.h"
#include "update/start_program.h"
#include "update/update_job.h"
#include "update/update_messages.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velota {

TFBoot::TFBoot(Run_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , state_(state)
    , echo_factory_([] { return std::make_unique<Icmp_Echo_Client>(); })
    , env_factory_(Real_Ping_Environment)
    , starter_([](const QString& path) { return Start_Program(path, QString(), false); })
    , checker_starter_([](const QString& path, const QString& job) { return Start_Program(path, QStringList {job}, false); })
{
    setObjectName(QStringLiteral("TFBoot"));
    auto* outer = new QVBoxLayout(this);
    // With a fixed-size constraint the dialog always takes its layout's size hint, so showing or
    // hiding a panel or label resizes it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto make_panel = [&](const char* name) {
        auto* panel = new QFrame(this);
        panel->setObjectName(QLatin1String(name));
        outer->addWidget(panel);
        return panel;
    };

    P_Title = new Title_Panel(this);
    outer->addWidget(P_Title);

    P_Address = make_panel("P_Address");
    auto* address = new QVBoxLayout(P_Address);
    L_IP_Address = new QLabel(P_Address);
    L_IP_Address->setObjectName(QStringLiteral("L_IP_Address"));
    address->addWidget(L_IP_Address);
    auto* fields = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            fields->addWidget(new QLabel(QStringLiteral("."), P_Address));
        E_IP[i] = new QLineEdit(QStringLiteral("0"), P_Address);
        E_IP[i]->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        E_IP[i]->installEventFilter(this);
        // Every edit of any field updates the changes view's device address, so the view follows
        // the address as it is typed.
        connect(E_IP[i], &QLineEdit::textChanged, this,
            [this] { V_Changes->Set_Device_Address(Join_Address_Fields(Fields())); });
        fields->addWidget(E_IP[i]);
    }
    address->addLayout(fields);
    auto* offered = new QHBoxLayout;
    Btn_Last_IP = new QPushButton(P_Address);
    Btn_Last_IP->setObjectName(QStringLiteral("Btn_Last_IP"));
    Btn_Project_IP = new QPushButton(P_Address);
    Btn_Project_IP->setObjectName(QStringLiteral("Btn_Project_IP"));
    // Each button carries its address in the dynamic "address" property, which Offer_Addresses
    // sets. A click splits that address into the four fields, and each field's textChanged then
    // updates the changes view.
    for (QPushButton* button : {Btn_Last_IP, Btn_Project_IP}) {
        button->setAutoDefault(false);
        button->setFlat(true);
        Enter_Presses_When_Focused(button);
        button->hide();
        offered->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, button] {
            std::array<QString, 4> parts;
            Split_IP_Address(button->property("address").toString(), parts);
            for (int i = 0; i < 4; ++i)
                E_IP[i]->setText(parts[size_t(i)]);
        });
    }
    offered->addStretch();
    address->addLayout(offered);
    L_Checking = new QLabel(P_Address);
    L_Checking->setObjectName(QStringLiteral("L_Checking"));
    L_Checking->setTextFormat(Qt::PlainText);
    // Its room is kept while hidden, so the fixed-size dialog does not jump.
    QSizePolicy keep_room = L_Checking->sizePolicy();
    keep_room.setRetainSizeWhenHidden(true);
    L_Checking->setSizePolicy(keep_room);
    L_Checking->hide();
    address->addWidget(L_Checking);
    L_Update_Result = new QLabel(P_Address);
    L_Update_Result->setObjectName(QStringLiteral("L_Update_Result"));
    L_Update_Result->setTextFormat(Qt::PlainText);
    L_Update_Result->setWordWrap(true);
    L_Update_Result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Word wrap with a width cap keeps a long result text, such as one naming a log path, from
    // widening the fixed-size dialog.
    L_Update_Result->setMaximumWidth(460);
    L_Update_Result->hide();
    address->addWidget(L_Update_Result);

    P_Options = make_panel("P_Options");
    auto* options = new QVBoxLayout(P_Options);
    L_Update_Options = new QLabel(P_Options);
    L_Update_Options->setObjectName(QStringLiteral("L_Update_Options"));
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setEditable(false);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    options->addWidget(L_Update_Options);
    options->addWidget(CB_Update_Options);
    options->addWidget(CB_Update_Option_Read_Back);
    // Never remembered: each update is a real one unless asked otherwise.
    CB_Dry_Run = new QCheckBox(P_Options);
    CB_Dry_Run->setObjectName(QStringLiteral("CB_Dry_Run"));
    options->addWidget(CB_Dry_Run);

    V_Changes = new Changes_View(this);
    outer->addWidget(V_Changes);
    // A pair kept from an earlier update is sent again through Send_Again rather than through the
    // button's Execute_Update.
    connect(V_Changes, &Changes_View::Send_Again_Requested, this, &TFBoot::Send_Again);

    // Panels of the serial update and the device search; never shown here.
    P_Serial = make_panel("P_Serial");
    P_Search = make_panel("P_Search");

    P_Buttons = make_panel("P_Buttons");
    auto* buttons = new QHBoxLayout(P_Buttons);
    Btn_Cancel = new QPushButton(P_Buttons);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Execute = new QPushButton(P_Buttons);
    Btn_Execute->setObjectName(QStringLiteral("Btn_Execute"));
    // Enter in an address field must not press a button.
    Btn_Cancel->setAutoDefault(false);
    Btn_Execute->setAutoDefault(false);
    Enter_Presses_When_Focused(Btn_Cancel);
    Enter_Presses_When_Focused(Btn_Execute);
    buttons->addWidget(Btn_Cancel);
    buttons->addStretch();
    buttons->addWidget(Btn_Execute);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Execute, &QPushButton::clicked, this, &TFBoot::Execute_Update);

    // Tab follows the visual order: the four fields, the offered addresses, the options, the
    // changes view, then Cancel and Execute.
    setTabOrder(E_IP[0], E_IP[1]);
    setTabOrder(E_IP[1], E_IP[2]);
    setTabOrder(E_IP[2], E_IP[3]);
    setTabOrder(E_IP[3], Btn_Last_IP);
    setTabOrder(Btn_Last_IP, Btn_Project_IP);
    setTabOrder(Btn_Project_IP, CB_Update_Options);
    setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
    setTabOrder(CB_Update_Option_Read_Back, CB_Dry_Run);
    setTabOrder(CB_Dry_Run, V_Changes);
    setTabOrder(V_Changes, Btn_Cancel);
    setTabOrder(Btn_Cancel, Btn_Execute);
    Keep_On_Screen(this);

    Set_Lang();
}

// Called from the constructor and again on every show. It rebuilds the option list, which resets
// the selection to its first entry, so showEvent must restore the saved option afterwards.
// Name_Controls runs last, once every text is in place.
void TFBoot::Set_Lang()
{
    setWindowTitle(Msg(Msg_Boot_Title));
    P_Title->description()->setText(Msg(Msg_Boot_Description));
    L_IP_Address->setText(Msg(Msg_Boot_IP_Address));
    E_IP[0]->setToolTip(Msg(Msg_Boot_IP1_Hint));
    E_IP[1]->setToolTip(Msg(Msg_Boot_IP2_Hint));
    E_IP[2]->setToolTip(Msg(Msg_Boot_IP3_Hint));
    E_IP[3]->setToolTip(Msg(Msg_Boot_IP4_Hint));
    L_Update_Options->setText(Msg(Msg_Boot_Update_Options));
    CB_Update_Options->clear();
    CB_Update_Options->addItems({Msg(Msg_Boot_Firmware_And_Configuration), Msg(Msg_Boot_Firmware), Msg(Msg_Boot_Configuration)});
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Options->setToolTip(Msg(Msg_Boot_Update_Options_Hint));
    CB_Update_Option_Read_Back->setText(Msg(Msg_Boot_Read_Back));
    CB_Update_Option_Read_Back->setToolTip(Msg(Msg_Boot_Read_Back_Hint));
    CB_Dry_Run->setText(Msg(Msg_Dry_Run_Caption));
    CB_Dry_Run->setToolTip(Msg(Msg_Dry_Run_Hint));
    Btn_Cancel->setText(Msg(Msg_Boot_Cancel));
    Btn_Cancel->setToolTip(Msg(Msg_Boot_Cancel_Hint));
    Btn_Execute->setText(Msg(Msg_Boot_Execute));
    Btn_Execute->setToolTip(Msg(Msg_Boot_Execute_Hint));
    V_Changes->Set_Lang();
    Btn_Last_IP->setToolTip(Msg(Msg_Use_Address_Hint));
    Btn_Project_IP->setToolTip(Msg(Msg_Use_Address_Hint));
    Offer_Addresses();
    Name_Controls(this);
}

void TFBoot::Offer_Addresses()
{
    // Offered only when there is a choice to make: the fields open with the
    // last used address.
    const QString last = state_.Device_IP;
    const QString project = Project_Device_Address(state_.Files);
    std::array<QString, 4> parts;
    const bool choice = !project.isEmpty() && Split_IP_Address(last, parts) && Address_Number(QStringView(last)) != Address_Number(QStringView(project));
    Btn_Last_IP->setProperty("address", last.trimmed());
    Btn_Last_IP->setText(Msg(Msg_Last_Address).arg(last.trimmed()));
    Btn_Project_IP->setProperty("address", project);
    Btn_Project_IP->setText(Msg(Msg_Project_Address).arg(project));
    Btn_Last_IP->setVisible(choice);
    Btn_Project_IP->setVisible(choice);
}

void TFBoot::showEvent(QShowEvent* event)
{
    // Set_Lang comes first because it resets the option list; the saved choices are applied after
    // it.
    Set_Lang();
    P_Title->code()->setText(Software_Code);
    // Only Form_Type 1 shows the address and option panels; any other value leaves both hidden.
    const bool ethernet = Form_Type == 1;
    P_Address->setVisible(ethernet);
    P_Options->setVisible(ethernet);
    P_Serial->setVisible(false);
    P_Search->setVisible(false);

    const Address_Fields shown = Fields_For_Opening(state_.Device_IP, Fields());
    for (int i = 0; i < 4; ++i)
        E_IP[i]->setText(shown[size_t(i)]);
    const int option = state_.Update_Option_Index;
    // A saved index outside the list falls back to the first entry. For example, a saved 5 with
    // three entries gives 0.
    CB_Update_Options->setCurrentIndex(option >= 0 && option < CB_Update_Options->count() ? option : 0);
    CB_Update_Option_Read_Back->setChecked(state_.Read_Back_Enabled);
    CB_Dry_Run->setChecked(false);
    // What this update sends, to compare with what was sent before.
    std::optional<Image_Content> current;
    Bank_Images images;
    Image_Content content;
    // If either bank file or its content cannot be read, current stays empty and the view is given
    // no current content to compare.
    if (Read_Bank_Pair(state_.Bank1_File(), state_.Bank2_File(), images, nullptr)
        && Read_Image_Content(images, content, nullptr))
        current = std::move(content);
    V_Changes->Set_Project(state_.Project_Path, current);
    V_Changes->Set_Device_Address(Join_Address_Fields(Fields()));
    L_Update_Result->hide();
    QDialog::showEvent(event);
    // Focus is set after the base showEvent, so the first address field takes it once the dialog
    // is visible.
    E_IP[0]->setFocus();
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed only on the four address fields. A dot in one of the first three
    // moves focus to the next field; a dot in the fourth is swallowed without moving focus.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Period) {
        for (int i = 0; i < 3; ++i) {
            if (watched == E_IP[i])
                E_IP[i + 1]->setFocus(Qt::TabFocusReason);
        }
        return true; // the dot never enters a field
    }
    return QDialog::eventFilter(watched, event);
}

// Closing during the ping only raises a flag; the ping environment's abandoned callback reads it,
// and Execute then returns without updating or showing anything.
void TFBoot::done(int result)
{
    if (checking_)
        closed_during_check_ = true;
    QDialog::done(result);
}

Address_Fields TFBoot::Fields() const
{
    return {E_IP[0]->text(), E_IP[1]->text(), E_IP[2]->text(), E_IP[3]->text()};
}

void TFBoot::Execute_Update() { Execute(nullptr); }

void TFBoot::Send_Again(const Sent_Update& kept)
{
    // The view's own copy may be replaced while the update runs.
    const Sent_Update chosen = kept;
    Execute(&chosen);
}

// The steps run in a fixed order: the program checks, the firmware check, the project question,
// the ping, remembering the choices, writing the job, running the program and keeping the pair.
// Any failure returns before the later steps, and on a dry run nothing is kept.
void TFBoot::Execute(const Sent_Update* kept)
{
    // Events are handled while the check waits; a second press must not
    // start a second check inside the first.
    if (checking_)
        return;
    const QString address_text = Join_Address_Fields(Fields());
    const int option = CB_Update_Options->currentIndex();
    // A kept pair is sent as it was: its two banks, without the firmware.
    const int job_option = kept ? int(Configuration_Only) : option;
    const Job_Banks banks = kept ? Job_Banks{kept->Bank1_File(), kept->Bank2_File()}
                                 : Job_Banks{state_.Bank1_File(), state_.Bank2_File()};
    const bool read_back = CB_Update_Option_Read_Back->isChecked();
    const bool dry_run = CB_Dry_Run->isChecked();

    // Only the maker's updater, placed by the user, runs under the updater's
    // name; until it is there nothing is checked, written or started.
    const QString updater = Join_Path(state_.Updater_Folder(), Updater_Name);
    const QString checker = Join_Path(state_.Exe_Dir, Job_Checker_Name);
    if (!dry_run && !Is_Runnable_Program(updater)) {
        // The updater folder is created so the user has a place to put the updater that the
        // message names.
        QDir().mkpath(state_.Updater_Folder());
        Show_Error(Updater_Missing_Text(state_.Updater_Folder()));
        return;
    }
    if (dry_run && !Is_Runnable_Program(checker)) {
        Show_Error(Msg(Msg_Job_Checker_Missing).arg(checker));
        return;
    }

    // The updater could not write a firmware that is not there; say so before
    // the check, the job and the updater.
    const QString firmware = Missing_Firmware(state_, job_option);
    if (!firmware.isEmpty()) {
        Show_Error(Missing_Firmware_Text(firmware));
        return;
    }
    // What the editors would refuse, or never wrote, goes to the device only
    // when the user says so.
    if (const QString question = Project_Check_Question(state_.Files); !question.isEmpty() && !Confirm(question))
        return;
    L_Update_Result->hide();

    // The flags and the disabled button stay in place for the whole ping and are cleared before
    // any message, so the message boxes do not meet a running check.
    checking_ = true;
    closed_during_check_ = false;
    Btn_Execute->setEnabled(false);
    L_Checking->setText(Checking_Address_Text(address_text));
    L_Checking->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    std::unique_ptr<Echo_Client> client = echo_factory_();
    Ping_Environment env = env_factory_();
    env.abandoned = [this] { return closed_during_check_; };
    // A factory that returns no client makes the address unreachable without any ping.
    const bool reachable = client && ping_.Send_Ping(*client, address_text, env);
    const bool permission_denied = !reachable && client && client->Permission_Denied();
    client.reset();
    QApplication::restoreOverrideCursor();
    L_Checking->hide();
    Btn_Execute->setEnabled(true);
    checking_ = false;
    if (closed_during_check_)
        return; // the user left the dialog: no update, no message

    if (!reachable) {
        if (permission_denied)
            Show_Error(No_Echo_Permission_Text(QCoreApplication::applicationFilePath()));
        else if (Failed_Check_Message(ping_.ping_res) == 1036)
            Show_Warning(Msg(Msg_Boot_Device_Not_Found) + QLatin1Char('\n') + Device_Not_Found_Hint(address_text, Local_Interfaces()));
        else
            Show_Error(Msg(Msg_Boot_Check_IP_Address));
        return;
    }
    // The choices are remembered as soon as the device answers, even if writing the job or running
    // the program fails afterwards. The combo's option is stored, not the Configuration_Only used
    // for a kept pair.
    Remember_Update_Choices(state_, address_text, option, read_back);
    QString error;
    // The job is written into the updater folder on a dry run too; the checker is given that
    // file's path.
    if (!Compile_XML_Parameter_New_Boot(state_, address_text, job_option, read_back, banks, &error)) {
        Show_Error(error);
        return;
    }
    const QString job = Join_Path(state_.Updater_Folder(), Job_File_Name);
    // The dry run stops after the checker; its result is shown by Run_Program and nothing is kept.
    if (dry_run) {
        Run_Program(checker, Join_Path(state_.Updater_Folder(), Job_Checker_Log_File_Name),
            [&] { return checker_starter_(checker, job); });
        return;
    }
    // The pair is read before the updater runs: what is kept is what it was handed.
    Bank_Images sent;
    // A failed read does not stop the update; it only leaves have_pair false and error filled in,
    // for the warning shown after a successful run.
    const bool have_pair = Read_Bank_Pair(banks.Bank1_File, banks.Bank2_File, sent, &error);
    const Start_Result ran = Run_Program(updater, Join_Path(state_.Updater_Folder(), Updater_Log_File_Name),
        [&] { return starter_(updater); });
    // A failed or unfinished run, or no open project, keeps nothing; the result label already
    // describes the run.
    if (!ran.Succeeded() || state_.Project_Path.isEmpty())
        return;
    const Sent_Update record{QString(), QDateTime::currentDateTimeUtc(), address_text, job_option, read_back};
    if (!have_pair || !Keep_Sent_Update(state_.Project_Path, sent.Bank1, sent.Bank2, record, &error)) {
        Show_Warning(Msg(Msg_Update_Not_Kept).arg(error));
        return;
    }
    // The view reloads so the newly kept pair becomes the one compared against.
    V_Changes->Reload();
}

// The start function blocks, with the default starters for up to Updater_Wait_Limit_Ms (150000
// ms), and no events are handled meanwhile. Program_End_Text is given that limit, the start time
// and the log path to describe how the run ended.
Start_Result TFBoot::Run_Program(const QString& program, const QString& log, const std::function<Start_Result()>& start)
{
    // The wait does not service the windows: what runs is said beforehand.
    L_Checking->setText(Running_Program_Text(program));
    L_Checking->show();
    // Without a direct repaint the label would not be drawn before the blocking start, since no
    // events run until it returns.
    L_Checking->repaint();
    const QDateTime started = QDateTime::currentDateTime();
    const Start_Result result = start();
    L_Checking->hide();
    L_Update_Result->setText(Program_End_Text(program, result, Updater_Wait_Limit_Ms, log, started));
    L_Update_Result->show();
    return result;
}

} // namespace velota
