#include "params/pargen_rows.h"

namespace velota {

using R = PG_Row;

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
        {R::Ethernet_GAT, Kind::Gateway, 466, 467, "", Key_Name(PG_Key::Ethernet_EN_GAT)},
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
        {R::WiFi_GAT, Kind::Gateway, 5116, 5117, "", Key_Name(PG_Key::WiFi_EN_Gateway)},
        {R::WiFi_Block2_Heading, Kind::Heading, 5122, 0, "Ethernet"},
        {R::WiFi_IP2_IP, Kind::Address, 5123, 5124},
        {R::WiFi_IP2_SM, Kind::Address, 5128, 5129},
        {R::WiFi_IP2_GAT, Kind::Gateway, 5133, 5134, "", Key_Name(PG_Key::WiFi_IP2_EN_Gateway)},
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

const int PG_Panel_Caption_Messages[PG_Panel_Count] = {4247, 4250, 428, 455, 554, 569, 478, 4150};
const char* const PG_Panel_Names[PG_Panel_Count] = {"CP_Select_Device", "CP_Ethernet_Connection", "CP_MQTT", "CP_Ethernet",
    "CP_TLS", "CP_NTP", "CP_WiFi2", "CP_GSM_GPRS"};

// Switches whose toggling changes the layout.
const char* const Layout_Switches[Layout_Switch_Count] = {
    Key_Name(PG_Key::MQTT_WillFlag),
    Key_Name(PG_Key::TLS_Enable),
    Key_Name(PG_Key::TLS_En_Server_Auth),
    Key_Name(PG_Key::TLS_En_Client_Auth),
    Key_Name(PG_Key::MQTT_PublishTopicConnection),
    Key_Name(PG_Key::MQTT_Enable_Reprogram),
    Key_Name(PG_Key::Eth_Conn_DHCP_Cable),
    Key_Name(PG_Key::Eth_Conn_DHCP_WiFi),
    Key_Name(PG_Key::WiFi_EN_DHCP)};
const char* const Layout_Lists[Layout_List_Count] = {
    Key_Name(PG_Key::Select_Device),
    Key_Name(PG_Key::WiFi_Type),
    Key_Name(PG_Key::WiFi_Secure_Type)};

Typing_Limit::Typing_Limit(int max_length, bool digits, QObject* parent)
    : QValidator(parent)
    , max_length_(max_length)
    , digits_(digits)
{
}

QValidator::State Typing_Limit::validate(QString& input, int&) const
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

QString Byte_Field(const Row_Shape& shape, int byte)
{
    return QLatin1String(Row_Name(shape.row)) + QString::number(byte);
}

} // namespace velota
