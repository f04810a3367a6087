#include "params/tfpargen.h"

#include "commission/bank2_budget.h"
#include "commission/broker_test.h"
#include "commission/tls_check.h"
#include "common/keyboard_access.h"
#include "state/run_state.h"
#include "state/title_panel.h"
#include "common/prompts.h"
#include "common/read_file.h"
#include "common/xml_file.h"
#include "lang/message_table.h"
#include "params/collapsible_panel.h"
#include "params/pargen_check.h"
#include "params/tfbroker_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextDocument>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

namespace velota {
namespace {

constexpr int Client_Width = 460;
constexpr int Client_Height = 700;
constexpr int Caption_Width = 150;

enum class Kind {
    Edit,    // one line
    Memo,    // several lines
    Switch,  // a check box with the row's caption
    List,    // a drop-down list
    Address, // four bytes
    Gateway, // a switch, then four bytes
    Heading, // a caption alone
};

struct Row_Shape {
    PG_Row row;
    Kind kind;
    int caption = 0;        // message; 0 for a fixed caption
    int hint = 0;           // an address row's first byte hint; a gateway's switch hint
    const char* fixed = ""; // fixed caption, or a heading's suffix
    const char* switch_field = nullptr; // a gateway's switch
    int max_length = 0;     // typing limit
    bool digits = false;    // only digits can be typed
    QStringList entries {}; // a list that is the same in every language
    int first_entry = 0;    // a translated list: its first message
    int entry_count = 0;
};

using R = PG_Row;

// Marks the fields in which the point key moves on instead of typing.
const char* const Address_Byte_Property = "velota_address_byte";

const Row_Shape* Row_Shapes()
{
    static const Row_Shape shapes[PG_Row_Count] = {
        {R::Select_Device, Kind::List, 4248, 4249, "", nullptr, 0, false,
            {QStringLiteral("Only Ethernet Cable "), QStringLiteral("Ethernet Cable + Wi-Fi"),
                QStringLiteral("Ethernet Cable + Mobile Connection")}},
        {R::Eth_Conn_Device_Name, Kind::Edit, 4251, 4252, "", nullptr, 31},
        {R::Eth_Conn_DHCP_Cable, Kind::Switch, 4253, 4254},
        {R::Eth_Conn_DHCP_WiFi, Kind::Switch, 4255, 4256},
        {R::Eth_Conn_Enable_DNS, Kind::Switch, 4257, 4258},
        {R::Eth_Conn_Primary_DNS, Kind::Address, 4263, 4259},
        {R::Eth_Conn_Secondary_DNS, Kind::Address, 4264, 4265},
        {R::MQTT_Server_URL, Kind::Edit, 429, 430},
        {R::MQTT_Server_Port, Kind::Edit, 431, 432},
        {R::MQTT_Client_ID, Kind::Edit, 433, 434},
        {R::MQTT_Keep_Alive, Kind::Edit, 435, 436},
        {R::MQTT_Clean_Session, Kind::Switch, 437, 438},
        {R::MQTT_WillFlag, Kind::Switch, 439, 440},
        {R::MQTT_Will_Topic_Name, Kind::Edit, 441, 442},
        {R::MQTT_Will_Message, Kind::Edit, 443, 444},
        {R::MQTT_Will_Retained, Kind::Switch, 445, 446},
        {R::MQTT_Will_QoS, Kind::List, 447, 448, "", nullptr, 0, false,
            {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}},
        {R::MQTT_PublishTopicConnection, Kind::Switch, 4226, 4227},
        {R::MQTT_Connection_Topic_Name, Kind::Edit, 4228, 4229},
        {R::MQTT_Connection_Message, Kind::Edit, 4230, 4231},
        {R::MQTT_Connection_Retained, Kind::Switch, 4232, 4233},
        {R::MQTT_Username, Kind::Edit, 449, 450},
        {R::MQTT_Password, Kind::Memo, 451, 452},
        {R::MQTT_ASync_Send_Time, Kind::Edit, 453, 454},
        {R::MQTT_Topic_DALI_Answer, Kind::Edit, 4234, 4235},
        {R::MQTT_Enable_Reprogram, Kind::Switch, 4236, 4237},
        {R::MQTT_Reprogram_Topic, Kind::Edit, 4238, 4239},
        {R::MQTT_Reprogram_Value, Kind::Edit, 4240, 4241},
        {R::Ethernet_IP, Kind::Address, 456, 457},
        {R::Ethernet_SM, Kind::Address, 461, 462},
        {R::Ethernet_GAT, Kind::Gateway, 466, 467, "", "Ethernet_EN_GAT"},
        {R::Ethernet_TCP_Port, Kind::Edit, 0, 0, "TCP Port"},
        {R::Ethernet_UDP_Port, Kind::Edit, 0, 0, "UDP Port"},
        {R::TLS_Enable, Kind::Switch, 555, 556},
        {R::TLS_En_Server_Auth, Kind::Switch, 557, 558},
        {R::TLS_Server_Auth_Certificate, Kind::Memo, 559, 560},
        {R::TLS_En_Client_Auth, Kind::Switch, 561, 562},
        {R::TLS_Client_Auth_Certificate, Kind::Memo, 563, 564},
        {R::TLS_Client_Auth_Key, Kind::Memo, 565, 566},
        {R::TLS_Client_Auth_Key_Password, Kind::Edit, 567, 568},
        {R::NTP_Server_URL, Kind::Edit, 570, 571},
        {R::NTP_Poll_Time, Kind::Edit, 572, 573},
        {R::WiFi_Type, Kind::List, 5101, 5102, "", nullptr, 0, false, {}, 5103, 2},
        {R::WiFi_Block1_Heading, Kind::Heading, 5105, 0, "MQTT"},
        {R::WiFi_IP, Kind::Address, 5106, 5107},
        {R::WiFi_SM, Kind::Address, 5111, 5112},
        {R::WiFi_GAT, Kind::Gateway, 5116, 5117, "", "WiFi_EN_Gateway"},
        {R::WiFi_Block2_Heading, Kind::Heading, 5122, 0, "Ethernet"},
        {R::WiFi_IP2_IP, Kind::Address, 5123, 5124},
        {R::WiFi_IP2_SM, Kind::Address, 5128, 5129},
        {R::WiFi_IP2_GAT, Kind::Gateway, 5133, 5134, "", "WiFi_IP2_EN_Gateway"},
        {R::WiFi_SSID, Kind::Edit, 5139, 5140},
        {R::WiFi_Secure_Type, Kind::List, 5143, 5144, "", nullptr, 0, false, {}, 5145, 4},
        {R::WiFi_PWD, Kind::Edit, 5141, 5142},
        {R::WiFi_EN_DHCP, Kind::Switch, 5149, 5150},
        {R::WiFi_DHCP_First_IP, Kind::Address, 5151, 5152},
        {R::WiFi_DHCP_SM, Kind::Address, 5156, 5157},
        {R::WiFi_Lease_Time, Kind::Edit, 5161, 5162},
        {R::WiFi_Max_Client, Kind::List, 5163, 5164, "", nullptr, 0, false,
            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                QStringLiteral("10")}},
        {R::WiFi_Channel, Kind::List, 5165, 5166, "", nullptr, 0, false, {}, 5167, 12},
        {R::GSM_GPRS_PIN, Kind::Edit, 4151, 4152, "", nullptr, 8, true},
        {R::GSM_GPRS_APN, Kind::Edit, 4153, 4154},
        {R::GSM_GPRS_AUTHTYPE, Kind::List, 4220, 4221, "", nullptr, 0, false, Gsm_Auth_Types},
        {R::GSM_GPRS_USERNAME, Kind::Edit, 4222, 4223, "", nullptr, 32},
        {R::GSM_GPRS_PASSWORD, Kind::Edit, 4224, 4225, "", nullptr, 32},
    };
    return shapes;
}

const int Panel_Captions[PG_Panel_Count] = {4247, 4250, 428, 455, 554, 569, 478, 4150};
const char* const Panel_Names[PG_Panel_Count] = {"CP_Select_Device", "CP_Ethernet_Connection", "CP_MQTT", "CP_Ethernet",
    "CP_TLS", "CP_NTP", "CP_WiFi2", "CP_GSM_GPRS"};

// Switches whose toggling changes the layout.
const char* const Layout_Switches[] = {"MQTT_WillFlag", "TLS_Enable", "TLS_En_Server_Auth", "TLS_En_Client_Auth",
    "MQTT_PublishTopicConnection", "MQTT_Enable_Reprogram", "Eth_Conn_DHCP_Cable", "Eth_Conn_DHCP_WiFi",
    "WiFi_EN_DHCP"};
const char* const Layout_Lists[] = {"Select_Device", "WiFi_Type", "WiFi_Secure_Type"};

// Limits what can be typed, not what a file brings: QLineEdit's own length
// limit would cut a longer stored value on display and so change it on OK.
// A text loaded beyond the limit can be edited until it fits again.
class Typing_Limit : public QValidator {
public:
    Typing_Limit(int max_length, bool digits, QObject* parent)
        : QValidator(parent)
        , max_length_(max_length)
        , digits_(digits)
    {
    }

    State validate(QString& input, int&) const override
    {
        if (input.size() > max_length_)
            return Invalid;
        if (digits_) {
            for (QChar c : input) {
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return Invalid;
            }
        }
        return Acceptable;
    }

private:
    int max_length_;
    bool digits_;
};

// The three TLS texts that get a file button and the checks beside them.
const char* const Tls_Text_Fields[3] = {"TLS_Server_Auth_Certificate", "TLS_Client_Auth_Certificate", "TLS_Client_Auth_Key"};

int Tls_Text_Index(const QString& name)
{
    for (int i = 0; i < 3; ++i) {
        if (name == QLatin1String(Tls_Text_Fields[i]))
            return i;
    }
    return -1;
}

QString Byte_Field(const Row_Shape& shape, int byte)
{
    return QLatin1String(Row_Name(shape.row)) + QString::number(byte);
}

// The memo's text with its line breaks as "\n"; toPlainText would also turn
// no-break spaces into blanks and so change a stored password.
QString Memo_Text(const QPlainTextEdit* memo)
{
    QString text = memo->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

QStringList PG_Panel_Captions()
{
    QStringList captions;
    for (int i = 0; i < PG_Panel_Count; ++i)
        captions << QStringLiteral("%1. ").arg(i + 1) + Msg(Panel_Captions[i]);
    return captions;
}

TFParGen::TFParGen(Run_State& state, QWidget* parent)
    : TFParGen(state, PG_Panel_Captions(), parent)
{
}

TFParGen::TFParGen(Run_State& state, const QStringList& panel_captions, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , state_(state)
    , title_(new Title_Panel(this))
    , CPG(new QScrollArea(this))
    , Btn_OK(new QPushButton(this))
    , Btn_Cancel(new QPushButton(this))
    , Btn_Test_Connection(new QPushButton(this))
    , L_Bank2_Budget(new QLabel(this))
    , budget_timer_(new QTimer(this))
    , broker_test_(new TFBroker_Test(this))
{
    setObjectName(QStringLiteral("TFParGen"));
    setModal(true);
    CPG->setObjectName(QStringLiteral("CPG"));
    CPG->setWidgetResizable(true);
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CPG->setFrameShape(QFrame::NoFrame);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    // Return in a field must not confirm the whole configuration.
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    Enter_Presses_When_Focused(Btn_OK);
    Enter_Presses_When_Focused(Btn_Cancel);

    Order_TAB_Panels(panel_captions);
    Build_Rows();

    // The connection test sits at the foot of the MQTT panel.
    Btn_Test_Connection->setObjectName(QStringLiteral("Btn_Test_Connection"));
    Btn_Test_Connection->setAutoDefault(false);
    Btn_Test_Connection->setText(QStringLiteral("Test connection"));
    Btn_Test_Connection->setToolTip(QStringLiteral(
        "Connect to the broker from this computer with the values the device will get, then disconnect"));
    auto* test_row = new QHBoxLayout;
    test_row->addStretch(1);
    test_row->addWidget(Btn_Test_Connection);
    panels_[2]->Body_Layout()->addLayout(test_row);
    connect(Btn_Test_Connection, &QPushButton::clicked, this, &TFParGen::Test_Connection);

    L_Bank2_Budget->setObjectName(QStringLiteral("L_Bank2_Budget"));
    L_Bank2_Budget->setWordWrap(true);
    budget_timer_->setSingleShot(true);
    budget_timer_->setInterval(200);
    connect(budget_timer_, &QTimer::timeout, this, &TFParGen::Update_Budget);
    // Any change may move the figure; it is measured once typing pauses.
    for (QWidget* w : std::as_const(fields_)) {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            connect(edit, &QLineEdit::textChanged, budget_timer_, qOverload<>(&QTimer::start));
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
            connect(memo, &QPlainTextEdit::textChanged, budget_timer_, qOverload<>(&QTimer::start));
        else if (auto* box = qobject_cast<QCheckBox*>(w))
            connect(box, &QCheckBox::toggled, budget_timer_, qOverload<>(&QTimer::start));
        else if (auto* list = qobject_cast<QComboBox*>(w))
            connect(list, &QComboBox::currentIndexChanged, budget_timer_, qOverload<>(&QTimer::start));
    }
    for (const char* name : Tls_Text_Fields)
        connect(static_cast<QPlainTextEdit*>(fields_.value(QLatin1String(name))), &QPlainTextEdit::textChanged, this,
            &TFParGen::Update_Tls_Checks);
    connect(static_cast<QLineEdit*>(fields_.value(QStringLiteral("TLS_Client_Auth_Key_Password"))),
        &QLineEdit::textChanged, this, &TFParGen::Update_Tls_Checks);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(CPG, 1);
    layout->addWidget(L_Bank2_Budget);
    layout->addLayout(buttons);

    // The width is fixed; the height is the user's.
    setMinimumSize(Client_Width, 240);
    setMaximumWidth(Client_Width);
    resize(Client_Width, Client_Height);

    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The wheel scrolls the stack wherever the pointer is over it, also over
    // a list or a text box, which would otherwise take the turn for itself.
    CPG->viewport()->installEventFilter(this);
    for (QWidget* w : CPG->widget()->findChildren<QWidget*>())
        w->installEventFilter(this);
    CPG->widget()->installEventFilter(this);

    // Set_Lang ends with the layout pass (Move_GroupBoxs), run once here.
    Set_Lang();
}

TFParGen::~TFParGen() = default;

void TFParGen::Order_TAB_Panels(const QStringList& captions)
{
    auto* stack = new QWidget;
    stack->setObjectName(QStringLiteral("Stack"));
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (int i = 0; i < PG_Panel_Count; ++i) {
        auto* panel = new Collapsible_Panel(stack);
        panel->setObjectName(QLatin1String(Panel_Names[i]));
        panel->Set_Caption(captions.value(i));
        column->addWidget(panel);
        panels_[i] = panel;
    }
    column->addStretch(1);
    CPG->setWidget(stack);
    connect(panels_[2], &Collapsible_Panel::Expanded_By_User, this, [this](bool expanded) {
        if (expanded)
            Move_GroupBoxs();
    });
}

void TFParGen::Build_Rows()
{
    const Row_Shape* shapes = Row_Shapes();
    for (int i = 0; i < PG_Row_Count; ++i) {
        const Row_Shape& shape = shapes[i];
        Q_ASSERT(int(shape.row) == i);
        Collapsible_Panel* panel = panels_[Row_Panel(shape.row) - 1];
        auto* row = new QWidget(panel);
        const QString name = QLatin1String(Row_Name(shape.row));
        row->setObjectName(QStringLiteral("Row_") + name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        panel->Body_Layout()->addWidget(row);
        rows_[i] = row;

        const auto caption_label = [&] {
            auto* label = new QLabel(row);
            label->setObjectName(QStringLiteral("L_") + name);
            label->setWordWrap(true);
            label->setFixedWidth(Caption_Width);
            line->addWidget(label);
            return label;
        };
        const auto add_bytes = [&](const QString& prefix) {
            for (int b = 1; b <= 4; ++b) {
                auto* edit = new QLineEdit(row);
                edit->setObjectName(QStringLiteral("E_") + prefix + QString::number(b));
                edit->setFixedWidth(44);
                edit->setAlignment(Qt::AlignRight);
                edit->setProperty(Address_Byte_Property, true);
                line->addWidget(edit);
                fields_.insert(prefix + QString::number(b), edit);
                if (b < 4)
                    line->addWidget(new QLabel(QStringLiteral("."), row));
            }
            line->addStretch(1);
        };
        const auto add_check = [&](const QString& field) {
            auto* box = new QCheckBox(row);
            box->setObjectName(QStringLiteral("CB_") + field);
            fields_.insert(field, box);
            for (const char* s : Layout_Switches) {
                if (field == QLatin1String(s))
                    connect(box, &QCheckBox::toggled, this, &TFParGen::On_Change);
            }
            return box;
        };

        switch (shape.kind) {
        case Kind::Edit: {
            caption_label();
            auto* edit = new QLineEdit(row);
            edit->setObjectName(QStringLiteral("E_") + name);
            if (shape.max_length > 0)
                edit->setValidator(new Typing_Limit(shape.max_length, shape.digits, edit));
            line->addWidget(edit, 1);
            fields_.insert(name, edit);
            break;
        }
        case Kind::Memo: {
            caption_label();
            auto* memo = new QPlainTextEdit(row);
            memo->setObjectName(QStringLiteral("RE_") + name);
            memo->setFixedHeight(64);
            memo->setTabChangesFocus(true);
            fields_.insert(name, memo);
            const int tls = Tls_Text_Index(name);
            if (tls < 0) {
                line->addWidget(memo, 1);
                break;
            }
            // Under a TLS text: its file button, what it holds, what is wrong.
            auto* column = new QWidget(row);
            auto* stack = new QVBoxLayout(column);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(2);
            memo->setParent(column);
            stack->addWidget(memo);
            auto* load = new QPushButton(QStringLiteral("Load from file…"), column);
            load->setObjectName(QStringLiteral("Btn_Load_") + name);
            load->setAutoDefault(false);
            auto* load_row = new QHBoxLayout;
            load_row->addWidget(load);
            load_row->addStretch(1);
            stack->addLayout(load_row);
            auto* facts = new QLabel(column);
            facts->setObjectName(QStringLiteral("L_Facts_") + name);
            facts->setWordWrap(true);
            facts->setTextInteractionFlags(Qt::TextSelectableByMouse);
            auto* warnings = new QLabel(column);
            warnings->setObjectName(QStringLiteral("L_Warnings_") + name);
            warnings->setWordWrap(true);
            warnings->setStyleSheet(QStringLiteral("color: #b00020;"));
            stack->addWidget(facts);
            stack->addWidget(warnings);
            facts->hide();
            warnings->hide();
            tls_facts_[tls] = facts;
            tls_warnings_[tls] = warnings;
            line->addWidget(column, 1);
            connect(load, &QPushButton::clicked, this, [this, name] {
                const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Load from file"), QString(),
                    QStringLiteral("PEM files (*.pem *.crt *.cer *.key);;All files (*)"));
                if (!path.isEmpty())
                    Load_Pem_File(name, path);
            });
            break;
        }
        case Kind::Switch:
            line->addWidget(add_check(name), 1);
            break;
        case Kind::List: {
            caption_label();
            auto* list = new QComboBox(row);
            list->setObjectName(QStringLiteral("CB_") + name);
            list->addItems(shape.entries);
            line->addWidget(list, 1);
            fields_.insert(name, list);
            for (const char* s : Layout_Lists) {
                if (name == QLatin1String(s))
                    connect(list, &QComboBox::currentIndexChanged, this, &TFParGen::On_Change);
            }
            break;
        }
        case Kind::Address:
            caption_label();
            add_bytes(name);
            break;
        case Kind::Gateway: {
            QCheckBox* box = add_check(QLatin1String(shape.switch_field));
            box->setFixedWidth(Caption_Width);
            line->addWidget(box);
            add_bytes(name);
            break;
        }
        case Kind::Heading: {
            auto* label = new QLabel(row);
            label->setObjectName(QStringLiteral("L_") + name);
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            line->addWidget(label, 1);
            break;
        }
        }
    }
}

void TFParGen::Set_Lang()
{
    setWindowTitle(Msg(400));
    title_->description()->setText(Msg(401));
    Btn_OK->setText(Msg(402));
    Btn_OK->setToolTip(Msg(404));
    Btn_Cancel->setText(Msg(403));
    Btn_Cancel->setToolTip(Msg(405));

    const Row_Shape* shapes = Row_Shapes();
    for (int i = 0; i < PG_Row_Count; ++i) {
        const Row_Shape& shape = shapes[i];
        QWidget* row = rows_[i];
        const QString name = QLatin1String(Row_Name(shape.row));
        if (QLabel* label = row->findChild<QLabel*>(QStringLiteral("L_") + name, Qt::FindDirectChildrenOnly)) {
            if (shape.kind == Kind::Heading)
                label->setText(Msg(shape.caption) + QStringLiteral(" - ") + QLatin1String(shape.fixed));
            else if (shape.caption != 0)
                label->setText(Msg(shape.caption));
            else
                label->setText(QLatin1String(shape.fixed));
        }
        switch (shape.kind) {
        case Kind::Edit:
        case Kind::Memo:
        case Kind::List:
            if (shape.hint != 0)
                fields_.value(name)->setToolTip(Msg(shape.hint));
            break;
        case Kind::Switch: {
            auto* box = static_cast<QCheckBox*>(fields_.value(name));
            box->setText(Msg(shape.caption));
            box->setToolTip(Msg(shape.hint));
            break;
        }
        case Kind::Address:
            for (int b = 1; b <= 4; ++b)
                fields_.value(Byte_Field(shape, b))->setToolTip(Msg(shape.hint + b - 1));
            break;
        case Kind::Gateway: {
            auto* box = static_cast<QCheckBox*>(fields_.value(QLatin1String(shape.switch_field)));
            box->setText(Msg(shape.caption));
            box->setToolTip(Msg(shape.hint));
            for (int b = 1; b <= 4; ++b)
                fields_.value(Byte_Field(shape, b))->setToolTip(Msg(shape.hint + b));
            break;
        }
        case Kind::Heading:
            break;
        }
        // Lists whose entries are translated start over at their first entry.
        if (shape.kind == Kind::List && shape.entry_count > 0) {
            auto* list = static_cast<QComboBox*>(fields_.value(name));
            const bool was_filling = std::exchange(filling_, true);
            list->clear();
            for (int e = 0; e < shape.entry_count; ++e)
                list->addItem(Msg(shape.first_entry + e));
            list->setCurrentIndex(0);
            filling_ = was_filling;
        }
    }
    Move_GroupBoxs();
    Name_Controls(this);
}

void TFParGen::Fill(const ParGen& p)
{
    const bool was_filling = std::exchange(filling_, true);
    const auto text = [this](const char* name, const QString& value) {
        QWidget* w = fields_.value(QLatin1String(name));
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(value);
        else
            static_cast<QPlainTextEdit*>(w)->setPlainText(value);
    };
    const auto check = [this](const char* name, bool on) {
        static_cast<QCheckBox*>(fields_.value(QLatin1String(name)))->setChecked(on);
    };
    const auto index = [this](const char* name, int i) {
        static_cast<QComboBox*>(fields_.value(QLatin1String(name)))->setCurrentIndex(i);
    };
#define VELOTA_TEXT(name, no_file, missing) text(#name, p.name);
#define VELOTA_SWITCH(name) check(#name, p.name);
#define VELOTA_INDEX(name, entries, def, unreadable) index(#name, p.name);
#define VELOTA_ENTRY(name) index(#name, int(Gsm_Auth_Types.indexOf(p.name)));
    VELOTA_PARGEN_FIELDS(VELOTA_TEXT, VELOTA_SWITCH, VELOTA_SWITCH, VELOTA_INDEX, VELOTA_ENTRY)
#undef VELOTA_TEXT
#undef VELOTA_SWITCH
#undef VELOTA_INDEX
#undef VELOTA_ENTRY
    filling_ = was_filling;
    Update_Tls_Checks();
    Update_Budget();
}

ParGen TFParGen::Current_Values() const
{
    ParGen p;
    const auto text = [this](const char* name) {
        QWidget* w = fields_.value(QLatin1String(name));
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->text();
        return Memo_Text(static_cast<QPlainTextEdit*>(w));
    };
    const auto check = [this](const char* name) {
        return static_cast<QCheckBox*>(fields_.value(QLatin1String(name)))->isChecked();
    };
    const auto list = [this](const char* name) { return static_cast<QComboBox*>(fields_.value(QLatin1String(name))); };
#define VELOTA_TEXT(name, no_file, missing) p.name = text(#name);
#define VELOTA_SWITCH(name) p.name = check(#name);
#define VELOTA_INDEX(name, entries, def, unreadable) p.name = list(#name)->currentIndex();
#define VELOTA_ENTRY(name) p.name = list(#name)->currentText();
    VELOTA_PARGEN_FIELDS(VELOTA_TEXT, VELOTA_SWITCH, VELOTA_SWITCH, VELOTA_INDEX, VELOTA_ENTRY)
#undef VELOTA_TEXT
#undef VELOTA_SWITCH
#undef VELOTA_INDEX
#undef VELOTA_ENTRY
    return p;
}

void TFParGen::Move_GroupBoxs()
{
    const ParGen_Layout layout = Layout_ParGen(Current_Values());
    for (int i = 0; i < PG_Row_Count; ++i) {
        rows_[i]->setVisible(layout.Rows[i].Shown);
        rows_[i]->setEnabled(layout.Rows[i].Enabled);
    }
    Collapsible_Panel* wifi = panels_[6];
    Collapsible_Panel* gsm = panels_[7];
    wifi->setEnabled(layout.WiFi.Enabled);
    wifi->Set_Expanded(layout.WiFi.Expanded);
    gsm->setEnabled(layout.GSM.Enabled);
    gsm->Set_Expanded(layout.GSM.Expanded);
}

void TFParGen::On_Change()
{
    if (!filling_)
        Move_GroupBoxs();
}

bool TFParGen::Fill_From_File()
{
    // The topic file only feeds the bank 2 figure here; this editor never
    // writes it.
    File_Read topics = Read_Regular_File(state_.Files.Topic_File, Max_Project_File_Size);
    topic_bytes_.reset();
    topic_error_ = topics.Status == Read_Status::Failed ? topics.Error : QString();
    if (topics.Ok())
        topic_bytes_ = std::move(topics.Bytes);
    QString error;
    const ParGen values = Read_ParGen(state_.Files.ParGen_File, &error);
    if (!error.isEmpty()) {
        Show_Error(error);
        return false;
    }
    Fill(values);
    Move_GroupBoxs();
    return true;
}

int TFParGen::exec()
{
    if (!Fill_From_File())
        return QDialog::Rejected;
    return QDialog::exec();
}

void TFParGen::Btn_OKClick()
{
    const ParGen values = Current_Values();
    if (const int message = Controllo_Dati(values)) {
        Show_Error(Msg(message));
        return;
    }
    QString error;
    if (!Write_ParGen(state_.Files.ParGen_File, values, &error)) {
        Show_Error(error);
        return;
    }
    accept();
}

void TFParGen::Update_Tls_Checks()
{
    const auto text = [this](const char* name) {
        return Memo_Text(static_cast<QPlainTextEdit*>(fields_.value(QLatin1String(name))));
    };
    const QString password = static_cast<QLineEdit*>(fields_.value(QStringLiteral("TLS_Client_Auth_Key_Password")))->text();
    const Tls_Report report = Check_Tls_Texts(text(Tls_Text_Fields[0]), text(Tls_Text_Fields[1]), text(Tls_Text_Fields[2]),
        password, QDateTime::currentDateTimeUtc());
    const Tls_Field_Report* fields[3] = {&report.Server_Cert, &report.Client_Cert, &report.Client_Key};
    for (int i = 0; i < 3; ++i) {
        tls_facts_[i]->setText(fields[i]->Facts.join(QLatin1Char('\n')));
        tls_facts_[i]->setVisible(!fields[i]->Facts.isEmpty());
        QStringList lines;
        for (const QString& w : fields[i]->Warnings)
            lines << QStringLiteral("Warning: ") + w;
        tls_warnings_[i]->setText(lines.join(QLatin1Char('\n')));
        tls_warnings_[i]->setVisible(!lines.isEmpty());
    }
}

void TFParGen::Update_Budget()
{
    budget_timer_->stop();
    if (!topic_error_.isEmpty()) {
        L_Bank2_Budget->setText(QStringLiteral("Bank 2 not measured: %1").arg(topic_error_));
        return;
    }
    // The figure is the compile's own: the working copy as it would be
    // written, with the topic file, laid out as the image will be.
    Project_Sources sources;
    sources.ParGen = ParGen_Document(Current_Values());
    sources.ParGen_Name = state_.Files.ParGen_File;
    sources.Topics = topic_bytes_;
    sources.Topic_Name = state_.Files.Topic_File;
    Bank2_Budget budget;
    QString error;
    if (!Measure_Bank2(std::move(sources), budget, &error)) {
        L_Bank2_Budget->setText(QStringLiteral("Bank 2 not measured: %1").arg(error));
        return;
    }
    L_Bank2_Budget->setText(Budget_Lines(budget).join(QLatin1Char('\n')));
    L_Bank2_Budget->setStyleSheet(budget.Near_Full() ? QStringLiteral("color: #b00020;") : QString());
}

bool TFParGen::Load_Pem_File(const QString& field, const QString& path)
{
    auto* memo = qobject_cast<QPlainTextEdit*>(fields_.value(field));
    if (!memo || Tls_Text_Index(field) < 0)
        return false;
    const File_Read read = Read_Regular_File(path, Max_Pem_File_Size);
    if (!read.Ok()) {
        Show_Error(read.Status == Read_Status::Missing ? QStringLiteral("%1: no such file").arg(path) : read.Error);
        return false;
    }
    QString text;
    QString error;
    if (!Pem_File_Text(read.Bytes, text, &error)) {
        Show_Error(QStringLiteral("%1: %2").arg(path, error));
        return false;
    }
    memo->setPlainText(text);
    return true;
}

void TFParGen::Test_Connection()
{
    // Through the compile, so that what is tried is what the device gets.
    Broker_Settings settings;
    QString error;
    if (!Compiled_Broker_Settings(ParGen_Document(Current_Values()), state_.Files.ParGen_File, settings, &error)) {
        Show_Error(error);
        return;
    }
    broker_test_->Run(settings);
}

void TFParGen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

bool TFParGen::Point_Key(QWidget* field)
{
    const QString successor = Address_Successor(QStringView(field->objectName()).mid(2));
    if (successor.isEmpty())
        return true;
    QWidget* next = fields_.value(successor);
    // Only a field the user could click takes the focus: shown, enabled,
    // and in an unfolded, enabled panel.
    if (next && next->isVisibleTo(this) && next->isEnabled())
        next->setFocus(Qt::TabFocusReason);
    return true;
}

bool TFParGen::Wheel(QEvent* event)
{
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const int lines = QGuiApplication::styleHints()->wheelScrollLines();
    const int turn = wheel->angleDelta().y();
    if (turn == 0)
        return true;
    QScrollBar* bar = CPG->verticalScrollBar();
    for (int i = 0; i < lines; ++i)
        bar->triggerAction(turn > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    return true;
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel)
        return Wheel(event);
    if (event->type() == QEvent::KeyPress && watched->property(Address_Byte_Property).toBool()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String("."))
            return Point_Key(static_cast<QWidget*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velota
