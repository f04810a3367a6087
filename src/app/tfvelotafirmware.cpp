/*
 * Main window of the program. It has a title area with information, options and close icon
 * buttons, a frame naming the open project, and step rows whose buttons open the tool dialogs. The
 * kept dialogs are made on first use by their accessors and reused afterwards. Change_Language
 * re-captions this window and whichever of those dialogs exist. The window owns the Run_State and
 * passes it by reference to the dialogs, which read and change it. Settings are saved after
 * Options OK and on close, and a timer runs the background version check.
 */
#include "app/tfvelotafirmware.h"

#include "lang/message_ids.h"

#include "app/maker_addresses.h"
#include "app/projects.h"
#include "app/report_button.h"
#include "app/report_messages.h"
#include "app/settings.h"
#include "app/fleet_window_rules.h"
#include "app/tfabout.h"
#include "app/tffleet_compile.h"
#include "app/tffleet_generate.h"
#include "app/tfverify.h"
#include "app/tfnew_project.h"
#include "app/tfopenconf.h"
#include "app/tfsoftoptions.h"
#include "state/dialog_frame.h"
#include "state/title_panel.h"
#include "app/version_service.h"
#include "common/keyboard_access.h"
#include "common/prompts.h"
#include "image/bank_files.h"
#include "image/compile_image.h"
#include "lang/message_table.h"
#include "params/tfpargen.h"
#include "topics/tfmqtt_set_topic.h"
#include "update/tfboot.h"
#include "app/app_messages.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace velota {
namespace {

// One hidden button is made per name, in this order. Set_Lang gives them tooltips from ids counted
// up from Msg_Main_Sibling_Hint1, so the order must match those messages.
const char* const Sibling_Variants[] = {"M-Bus", "Modbus", "CAN", "CANopen", "DeviceNet", "PROFINET", "PROFIBUS",
    "DMX", "KNX", "SNMP", "BACnet", "DALI"};

} // namespace

// Start_Up builds the run state from the program's folder and the message table, then the other
// constructor takes it over.
TFVelotaFirmWare::TFVelotaFirmWare(const QString& exe_dir, QWidget* parent)
    : TFVelotaFirmWare(Start_Up(exe_dir, Messages()), parent)
{
}

// CustomizeWindowHint limits the title bar to the parts listed here: title, system menu and close.
TFVelotaFirmWare::TFVelotaFirmWare(Run_State state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint)
    , state_(std::move(state))
    , timer_update_(new QTimer(this))
{
    setObjectName(QStringLiteral("TFVelotaFirmWare"));
    // Both are public members set to working defaults here. They can be replaced after
    // construction, and later calls go through whatever they hold.
    Open_Url = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    Check_Version = [] { return Ask_Version_Service(Version_Service_Base); };

    // Controls of this variant.
    title_ = new Title_Panel(this);
    // Lives in the title panel and stays hidden until a timer tick finds a newer version.
    L_New_Version = new QLabel(title_);
    L_New_Version->setObjectName(QStringLiteral("L_New_Version"));
    connect(L_New_Version, &QLabel::linkActivated, this, &TFVelotaFirmWare::Open_Link);
    L_New_Version->hide();
    Link_Reached_By_Tab(L_New_Version);
    title_->layout()->addWidget(L_New_Version);

    // Each icon button sends its own Main_Button to Btn_Click, just as the step buttons do.
    auto icon_button = [this](const char* name, QStyle::StandardPixmap pixmap, Main_Button button) {
        auto* b = new QPushButton(style()->standardIcon(pixmap), QString(), this);
        b->setObjectName(QLatin1String(name));
        b->setIconSize(QSize(32, 32));
        b->setFlat(true);
        // All three alike: none is a default button, so none carries a
        // frame the others lack; each takes the focus from Tab only, so a
        // click leaves no frame behind.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
        return b;
    };
    Btn_Information = icon_button("Btn_Information", QStyle::SP_MessageBoxInformation, Main_Button::Information);
    Btn_Options = icon_button("Btn_Options", QStyle::SP_FileDialogDetailedView, Main_Button::Options);
    Btn_Close = icon_button("Btn_Close", QStyle::SP_DialogCloseButton, Main_Button::Close);

    L_Begin = new QLabel(this);
    L_Begin->setObjectName(QStringLiteral("L_Begin"));
    L_Conf_Line1 = new QLabel(this);
    L_Conf_Line1->setObjectName(QStringLiteral("L_Conf_Line1"));
    L_Conf_Line2 = new QLabel(this);
    L_Conf_Line2->setObjectName(QStringLiteral("L_Conf_Line2"));
    // The window has a fixed size: the project name takes the width the
    // window has and is elided, never widening it.
    L_Conf_Line2->setTextFormat(Qt::PlainText);
    L_Conf_Line2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The filter re-elides the project name whenever this line is resized.
    L_Conf_Line2->installEventFilter(this);
    QFont bold = L_Conf_Line2->font();
    bold.setBold(true);
    L_Conf_Line2->setFont(bold);
    // Eight step labels take bold text, but only the first four stay visible.
    for (int i = 0; i < 8; ++i) {
        L_Step[i] = new QLabel(this);
        L_Step[i]->setObjectName(QStringLiteral("L_Step%1").arg(i + 1));
        L_Step[i]->setFont(bold);
    }
    Btn_New = Step_Button("Btn_New", Main_Button::New_Configuration);
    Btn_Open = Step_Button("Btn_Open", Main_Button::Open_Configuration);
    Btn_Set_Communication = Step_Button("Btn_Set_Communication", Main_Button::Set_Communication);
    Btn_MQTT_Set_Topic = Step_Button("Btn_MQTT_Set_Topic", Main_Button::MQTT_Set_Topic);
    Btn_Update_Device = Step_Button("Btn_Update_Device", Main_Button::Update_Device);
    Btn_Handover_Report = new QPushButton(this);
    Btn_Handover_Report->setObjectName(QStringLiteral("Btn_Handover_Report"));
    connect(Btn_Handover_Report, &QPushButton::clicked, this, [this] { Write_Report_Of_Open_Project(this, state_); });
    Btn_Fleet_Generate = new QPushButton(this);
    Btn_Fleet_Generate->setObjectName(QStringLiteral("Btn_Fleet_Generate"));
    // Both fleet dialogs are made afresh on each click and dropped after exec(), unlike the kept
    // dialogs.
    connect(Btn_Fleet_Generate, &QPushButton::clicked, this, [this] { TFFleet_Generate(state_.Projects_Dir, this).exec(); });
    Btn_Fleet_Compile = new QPushButton(this);
    Btn_Fleet_Compile->setObjectName(QStringLiteral("Btn_Fleet_Compile"));
    connect(Btn_Fleet_Compile, &QPushButton::clicked, this, [this] { TFFleet_Compile(state_.Projects_Dir, this).exec(); });
    Btn_Verify = new QPushButton(this);
    Btn_Verify->setObjectName(QStringLiteral("Btn_Verify"));
    connect(Btn_Verify, &QPushButton::clicked, this, [this] {
        // The open project's broker, refused as the steps are without one.
        if (Refused_Without_Project(Main_Button::MQTT_Set_Topic, state_))
            return Show_Error(Msg(Msg_No_Project_Open));
        TFVerify verify(this);
        // The verify dialog reads the open project's folder before it is shown.
        verify.Load(state_.Project_Path);
        verify.exec();
    });
    L_Web = new QLabel(this);
    L_Web->setObjectName(QStringLiteral("L_Web"));
    connect(L_Web, &QLabel::linkActivated, this, &TFVelotaFirmWare::Open_Link);
    L_Web->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(Maker_Home_Url(), Maker_Web_Text));
    Link_Reached_By_Tab(L_Web);

    // Sibling variants share this window but are never shown here.
    for (const char* name : Sibling_Variants) {
        auto* b = new QPushButton(QLatin1String(name), this);
        b->setObjectName(QStringLiteral("Btn_%1").arg(QLatin1String(name)));
        b->hide();
        sibling_buttons_.push_back(b);
    }
    // Step labels 5 to 8 are hidden, so only the four step rows show.
    for (int i = 4; i < 8; ++i)
        L_Step[i]->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(title_, 1);
    top->addWidget(Btn_Information, 0, Qt::AlignTop);
    top->addWidget(Btn_Options, 0, Qt::AlignTop);
    top->addWidget(Btn_Close, 0, Qt::AlignTop);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("F_Configuration"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frame_layout = new QVBoxLayout(frame);
    frame_layout->addWidget(L_Begin);
    frame_layout->addWidget(L_Conf_Line1);
    frame_layout->addWidget(L_Conf_Line2);

    auto* steps = new QGridLayout;
    steps->setVerticalSpacing(14);
    // Column 3 takes all spare width, which pushes the web link to the right edge.
    steps->setColumnStretch(3, 1);
    steps->addWidget(L_Step[0], 0, 0);
    steps->addWidget(Btn_New, 0, 1);
    steps->addWidget(Btn_Open, 0, 2);
    steps->addWidget(L_Step[1], 1, 0);
    steps->addWidget(Btn_Set_Communication, 1, 1);
    steps->addWidget(L_Step[2], 2, 0);
    steps->addWidget(Btn_MQTT_Set_Topic, 2, 1);
    steps->addWidget(L_Step[3], 3, 0);
    steps->addWidget(Btn_Update_Device, 3, 1);
    steps->addWidget(Btn_Handover_Report, 3, 2);
    steps->addWidget(L_Web, 3, 3, Qt::AlignRight);
    steps->addWidget(Btn_Fleet_Generate, 4, 1);
    steps->addWidget(Btn_Fleet_Compile, 4, 2);
    steps->addWidget(Btn_Verify, 5, 1);

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Rule_Bottom"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame);
    layout->addLayout(steps);
    layout->addWidget(rule);
    layout->addStretch();
    // The size the content needs, neither less (buttons would clip) nor more.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A focus frame that shows on every button: the native one is drawn
    // thin, or not at all until a key moved the focus, and never on the
    // flat icon buttons. Each button keeps room for it, so nothing moves.
    setStyleSheet(QStringLiteral(
        "QPushButton { border: 2px solid transparent; border-radius: 4px; }"
        "QPushButton[flat=\"true\"] { padding: 2px; }"
        "QPushButton[flat=\"false\"] { background: palette(button); padding: 5px 14px;"
        " border-color: palette(mid); border-width: 1px; margin: 1px; }"
        "QPushButton[flat=\"false\"]:hover { background: palette(light); }"
        "QPushButton[flat=\"false\"]:pressed { background: palette(midlight); }"
        "QPushButton:focus { border-color: palette(highlight); border-width: 2px; margin: 0px; }"));
    Enter_Presses_Focused_Buttons(this);
    // The web link ends the step rows; the buttons for many projects follow below.
    setTabOrder(Btn_Handover_Report, L_Web);
    setTabOrder(L_Web, Btn_Fleet_Generate);
    setTabOrder(Btn_Fleet_Generate, Btn_Fleet_Compile);
    setTabOrder(Btn_Fleet_Compile, Btn_Verify);
    // The window opens on step 1.
    Btn_New->setFocus(Qt::OtherFocusReason);

    timer_update_->setObjectName(QStringLiteral("Timer_Update"));
    // The first tick comes after First_Check_Period_Ms, and Timer_Tick then switches to the later
    // period.
    timer_update_->setInterval(First_Check_Period_Ms);
    connect(timer_update_, &QTimer::timeout, this, &TFVelotaFirmWare::Timer_Tick);
    // The timer runs only while checks are allowed. Options_Confirmed starts or stops it when that
    // changes.
    if (Version_Check_Allowed(state_))
        timer_update_->start();
    setWindowTitle(Window_Title);
    title_->description()->setText(Product_Description);
    // Set_Lang also fills the project frame through Refresh_Frame.
    Set_Lang();

    // Taken once, here, and handed to the parameter editor when it is first made.
    pargen_panel_captions_ = PG_Panel_Captions();
}

// The dialogs were all made with this window as parent, so Qt deletes them with it.
TFVelotaFirmWare::~TFVelotaFirmWare() = default;

QPushButton* TFVelotaFirmWare::Step_Button(const char* name, Main_Button button)
{
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    // A common minimum width keeps the step buttons in line across the rows.
    b->setMinimumWidth(190);
    connect(b, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
    return b;
}

void TFVelotaFirmWare::Set_Lang()
{
    Btn_Information->setToolTip(Msg(Msg_Main_Information_Hint));
    Btn_Options->setToolTip(Msg(Msg_Main_Options_Hint));
    Btn_Close->setToolTip(Msg(Msg_Main_Close_Hint));
    L_Begin->setText(Msg(Msg_Main_Begin));
    for (int i = 0; i < 8; ++i)
        L_Step[i]->setText(Msg(Msg_Main_Step1 + i));
    Btn_New->setText(Msg(Msg_Main_New));
    Btn_New->setToolTip(Msg(Msg_Main_New_Hint));
    Btn_Open->setText(Msg(Msg_Main_Open));
    Btn_Open->setToolTip(Msg(Msg_Main_Open_Hint));
    Btn_Set_Communication->setText(Msg(Msg_Main_Set_Communication));
    Btn_Set_Communication->setToolTip(Msg(Msg_Main_Set_Communication_Hint));
    Btn_MQTT_Set_Topic->setText(Msg(Msg_Main_MQTT_Set_Topic));
    Btn_MQTT_Set_Topic->setToolTip(Msg(Msg_Main_MQTT_Set_Topic_Hint));
    Btn_Update_Device->setText(Msg(Msg_Main_Update_Device));
    Btn_Update_Device->setToolTip(Msg(Msg_Main_Update_Device_Hint));
    Btn_Handover_Report->setText(Msg(Msg_Report_Button));
    Btn_Handover_Report->setToolTip(Msg(Msg_Report_Button_Hint));
    Btn_Fleet_Generate->setText(Msg(Msg_Fleet_New_From_Template));
    Btn_Fleet_Compile->setText(Msg(Msg_Fleet_Compile_All));
    Btn_Verify->setText(Msg(Msg_Verify_On_Broker));
    for (std::size_t i = 0; i < sibling_buttons_.size(); ++i)
        sibling_buttons_[i]->setToolTip(Msg(Msg_Main_Sibling_Hint1 + int(i)));
    // Rebuilds the frame lines and their tooltip in the new language.
    Refresh_Frame();
    Name_Controls(this);
}

void TFVelotaFirmWare::Change_Language()
{
    // A window not made yet takes its texts when it is made.
    Set_Lang();
    // A pointer stays null until its accessor has run once, and such dialogs are captioned when
    // they are made.
    if (new_project_)
        new_project_->Set_Lang();
    if (open_conf_)
        open_conf_->Set_Lang();
    if (soft_options_)
        soft_options_->Set_Lang();
    if (boot_)
        boot_->Set_Lang();
    if (pargen_)
        pargen_->Set_Lang();
    // The topic editor re-captions its payload template editor last.
    if (mqtt_set_topic_)
        mqtt_set_topic_->Set_Lang();
}

void TFVelotaFirmWare::Create_Windows()
{
    // Makes every kept dialog now instead of on first use. Later accessor calls then return these
    // same objects.
    Par_Gen();
    New_Project();
    Open_Conf();
    About();
    Soft_Options();
    MQTT_Set_Topic();
    Boot();
}

// Each accessor makes its dialog once, with this window as parent, and returns the same object on
// later calls.
TFNew_Project& TFVelotaFirmWare::New_Project()
{
    if (!new_project_)
        new_project_ = new TFNew_Project(state_, this);
    return *new_project_;
}

TFOpenConf& TFVelotaFirmWare::Open_Conf()
{
    if (!open_conf_)
        open_conf_ = new TFOpenConf(state_, this);
    return *open_conf_;
}

TFAbout& TFVelotaFirmWare::About()
{
    if (!about_) {
        about_ = new TFAbout(this);
        // Links in the about dialog go through this window, so a failed browser start is reported
        // the same way everywhere.
        about_->Open_Link = [this](const QString& link) { Open_Link(link); };
    }
    return *about_;
}

TFSoftOptions& TFVelotaFirmWare::Soft_Options()
{
    if (!soft_options_) {
        soft_options_ = new TFSoftOptions(state_, this);
        // Reads this window's Check_Version at call time, so a later replacement is used. An empty
        // function gives a default, empty result.
        soft_options_->Check_Version = [this] { return Check_Version ? Check_Version() : Version_Check_Result(); };
        soft_options_->Change_Language = [this] { Change_Language(); };
        soft_options_->Open_Link = [this](const QString& link) { Open_Link(link); };
    }
    return *soft_options_;
}

TFBoot& TFVelotaFirmWare::Boot()
{
    if (!boot_)
        boot_ = new TFBoot(state_, this);
    return *boot_;
}

TFParGen& TFVelotaFirmWare::Par_Gen()
{
    if (!pargen_)
        pargen_ = new TFParGen(state_, pargen_panel_captions_, this);
    return *pargen_;
}

TFMQTT_Set_Topic& TFVelotaFirmWare::MQTT_Set_Topic()
{
    if (!mqtt_set_topic_)
        mqtt_set_topic_ = new TFMQTT_Set_Topic(state_, this);
    return *mqtt_set_topic_;
}

void TFVelotaFirmWare::Refresh_Frame()
{
    // The second line is kept whole in frame_second_line_, so every later resize can elide it
    // again from the full text.
    const Frame_Lines lines = Configuration_Frame(state_.Project_Name);
    L_Conf_Line1->setText(lines.first);
    frame_second_line_ = lines.second;
    L_Conf_Line2->setToolTip(
        state_.Project_Name.isEmpty() ? QString() : Qt::convertFromPlainText(state_.Project_Name, Qt::WhiteSpaceNoWrap));
    Elide_Frame_Name();
    // The handover report is offered only while a project is open.
    Btn_Handover_Report->setVisible(state_.Project_Open());
}

void TFVelotaFirmWare::Elide_Frame_Name()
{
    // Until the layout has given the line its width there is none to fit.
    if (!L_Conf_Line2->testAttribute(Qt::WA_Resized)) {
        L_Conf_Line2->setText(frame_second_line_);
        return;
    }
    L_Conf_Line2->setText(
        L_Conf_Line2->fontMetrics().elidedText(frame_second_line_, Qt::ElideRight, L_Conf_Line2->contentsRect().width()));
}

bool TFVelotaFirmWare::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == L_Conf_Line2 && event->type() == QEvent::Resize)
        Elide_Frame_Name();
    return QWidget::eventFilter(watched, event);
}

void TFVelotaFirmWare::Open_Link(const QString& link)
{
    // When no browser opens, the link is shown in a message so the user can still reach it by
    // hand.
    if (!Open_Url(QUrl(link)))
        Ask_User(Prompt_Kind::Information, Msg(Msg_No_Browser) + QStringLiteral("\n\n") + link);
}

void TFVelotaFirmWare::Btn_Click(Main_Button button)
{
    // This first switch handles the buttons that need no project. Everything else must pass the
    // project check below.
    switch (button) {
    case Main_Button::New_Configuration:
        Create_New_Project();
        return;
    case Main_Button::Open_Configuration:
        Open_Project();
        return;
    case Main_Button::Close:
        close();
        return;
    case Main_Button::Information:
        About().exec();
        return;
    case Main_Button::Options:
        if (Soft_Options().exec() == QDialog::Accepted)
            Options_Confirmed();
        return;
    default:
        break;
    }
    if (Refused_Without_Project(button, state_)) {
        Show_Error(Msg(Msg_Main_Project_Not_Valid));
        return;
    }
    switch (button) {
    case Main_Button::Set_Communication:
        // The result does not matter here: the editor wrote its file or not.
        Par_Gen().exec();
        return;
    case Main_Button::Update_Device:
        Update_Device();
        return;
    case Main_Button::MQTT_Set_Topic:
        MQTT_Set_Topic().exec();
        return;
    default:
        // The other buttons are handled before the switch.
        return;
    }
}

void TFVelotaFirmWare::Create_New_Project()
{
    // The frame changes only when a project was actually made.
    if (New_Project().exec() == QDialog::Accepted)
        Refresh_Frame();
}

void TFVelotaFirmWare::Open_Project()
{
    if (Open_Conf().exec() != QDialog::Accepted)
        return;
    // Name_Conf may be empty when the list was empty. Activate_Project gets it as it is.
    Activate_Project(state_, open_conf_->Name_Conf);
    Refresh_Frame();
}

void TFVelotaFirmWare::Update_Device()
{
    // The dialog opens only on a complete pair of bank files.
    const Compile_Result compiled = Compile_Image(state_.Files);
    // On a compile failure no bank file is written and the update dialog does not open.
    if (!compiled.Ok()) {
        Show_Error(compiled.Error);
        return;
    }
    QString error;
    if (!Write_Bank_Files(state_.Project_Path, compiled.Images, &error)) {
        Show_Error(error);
        return;
    }
    // Boot() returns the kept dialog, so Form_Type is set again before each showing.
    Boot().Form_Type = 1;
    Boot().exec();
}

void TFVelotaFirmWare::Options_Confirmed()
{
    QString error;
    // A failed save is reported, but the timer is still brought in line with the new options.
    if (!Save_Setting(state_, &error))
        Show_Error(error);
    // Starting a running timer again would restart its period; leave it be.
    if (!Version_Check_Allowed(state_))
        timer_update_->stop();
    else if (!timer_update_->isActive())
        timer_update_->start();
}

void TFVelotaFirmWare::Timer_Tick()
{
    // Stopped while the blocking check runs, then restarted, so the next period counts from the
    // end of this check.
    timer_update_->stop();
    // Unasked, an unreachable service is no news: only a newer version is shown.
    if (Check_Version && Check_Version().Newer) {
        L_New_Version->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(Download_Url(), Msg(Msg_Main_New_Version).toHtmlEscaped()));
        L_New_Version->show();
    } else {
        L_New_Version->hide();
    }
    // Every tick after the first waits Later_Check_Period_Ms.
    timer_update_->setInterval(Later_Check_Period_Ms);
    timer_update_->start();
}

void TFVelotaFirmWare::closeEvent(QCloseEvent* event)
{
    // The window closes even when the settings cannot be kept: the user is
    // told why, and a window that refuses to close would help nobody.
    QString error;
    if (!Save_Setting(state_, &error))
        Show_Error(error);
    event->accept();
}

void TFVelotaFirmWare::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centred on the first showing only, so a window the user has moved stays where it was put.
    if (!centred_) {
        centred_ = true;
        Centre_On_Screen(this);
    }
}

} // namespace velota
