/*
 * Holds the fixed description of each editor row, the panels' captions and object names, and the
 * switches and lists that trigger a new layout pass. It also defines a typing validator.
 * Row_Shapes gives a table in PG_Row order, built on its first call. Each entry names only its
 * leading members; the rest keep their defaults. Byte_Field derives the element names of address
 * bytes from a row's name, and Typing_Limit restricts only what the user types.
 */
#include "params/pargen_rows.h"

#include "lang/message_ids.h"
#include "params/params_messages.h"

namespace velota {

using R = PG_Row;

// A function-local static is built once, on the first call. It has PG_Row_Count entries, and entry
// i must describe PG_Row i, because the table is read by row order.
const Row_Shape* Row_Shapes()
{
    // Members are positional, in Row_Shape order. A list row gives either fixed entries or a first
    // message with a count, e.g. Select_Device takes three messages starting at
    // Msg_PG_Select_Device_Item1. A gateway names its switch through Key_Name. Headings carry a
    // fixed suffix with hint 0. GSM_GPRS_PIN is limited to 8 digits, and the GPRS user name and
    // password to 32 characters.
    static const Row_Shape shapes[PG_Row_Count] = {
        {R::Select_Device, Kind::List, Msg_PG_Select_Device, Msg_PG_Select_Device_Hint, "", nullptr, 0, false, {},
            Msg_PG_Select_Device_Item1, 3},
        {R::Eth_Conn_Device_Name, Kind::Edit, Msg_PG_Eth_Conn_Device_Name, Msg_PG_Eth_Conn_Device_Name_Hint, "", nullptr, 31},
        {R::Eth_Conn_DHCP_Cable, Kind::Switch, Msg_PG_Eth_Conn_DHCP_Cable, Msg_PG_Eth_Conn_DHCP_Cable_Hint},
        {R::Eth_Conn_DHCP_WiFi, Kind::Switch, Msg_PG_Eth_Conn_DHCP_WiFi, Msg_PG_Eth_Conn_DHCP_WiFi_Hint},
        {R::Eth_Conn_Enable_DNS, Kind::Switch, Msg_PG_Eth_Conn_Enable_DNS, Msg_PG_Eth_Conn_Enable_DNS_Hint},
        {R::Eth_Conn_Primary_DNS, Kind::Address, Msg_PG_Eth_Conn_Primary_DNS, Msg_PG_Eth_Conn_Primary_DNS_Hint},
        {R::Eth_Conn_Secondary_DNS, Kind::Address, Msg_PG_Eth_Conn_Secondary_DNS, Msg_PG_Eth_Conn_Secondary_DNS_Hint},
        {R::MQTT_Server_URL, Kind::Edit, Msg_PG_MQTT_Server_URL, Msg_PG_MQTT_Server_URL_Hint},
        {R::MQTT_Server_Port, Kind::Edit, Msg_PG_MQTT_Server_Port, Msg_PG_MQTT_Server_Port_Hint},
        {R::MQTT_Client_ID, Kind::Edit, Msg_PG_MQTT_Client_ID, Msg_PG_MQTT_Client_ID_Hint},
        {R::MQTT_Keep_Alive, Kind::Edit, Msg_PG_MQTT_Keep_Alive, Msg_PG_MQTT_Keep_Alive_Hint},
        {R::MQTT_Clean_Session, Kind::Switch, Msg_PG_MQTT_Clean_Session, Msg_PG_MQTT_Clean_Session_Hint},
        {R::MQTT_WillFlag, Kind::Switch, Msg_PG_MQTT_WillFlag, Msg_PG_MQTT_WillFlag_Hint},
        {R::MQTT_Will_Topic_Name, Kind::Edit, Msg_PG_MQTT_Will_Topic_Name, Msg_PG_MQTT_Will_Topic_Name_Hint},
        {R::MQTT_Will_Message, Kind::Edit, Msg_PG_MQTT_Will_Message, Msg_PG_MQTT_Will_Message_Hint},
        {R::MQTT_Will_Retained, Kind::Switch, Msg_PG_MQTT_Will_Retained, Msg_PG_MQTT_Will_Retained_Hint},
        {R::MQTT_Will_QoS, Kind::List, Msg_PG_MQTT_Will_QoS, Msg_PG_MQTT_Will_QoS_Hint, "", nullptr, 0, false,
            {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}},
        {R::MQTT_PublishTopicConnection, Kind::Switch, Msg_PG_MQTT_PublishTopicConnection, Msg_PG_MQTT_PublishTopicConnection_Hint},
        {R::MQTT_Connection_Topic_Name, Kind::Edit, Msg_PG_MQTT_Connection_Topic_Name, Msg_PG_MQTT_Connection_Topic_Name_Hint},
        {R::MQTT_Connection_Message, Kind::Edit, Msg_PG_MQTT_Connection_Message, Msg_PG_MQTT_Connection_Message_Hint},
        {R::MQTT_Connection_Retained, Kind::Switch, Msg_PG_MQTT_Connection_Retained, Msg_PG_MQTT_Connection_Retained_Hint},
        {R::MQTT_Username, Kind::Edit, Msg_PG_MQTT_Username, Msg_PG_MQTT_Username_Hint},
        {R::MQTT_Password, Kind::Memo, Msg_PG_MQTT_Password, Msg_PG_MQTT_Password_Hint},
        {R::MQTT_ASync_Send_Time, Kind::Edit, Msg_PG_MQTT_ASync_Send_Time, Msg_PG_MQTT_ASync_Send_Time_Hint},
        {R::MQTT_Topic_DALI_Answer, Kind::Edit, Msg_PG_MQTT_Topic_DALI_Answer, Msg_PG_MQTT_Topic_DALI_Answer_Hint},
        {R::MQTT_Enable_Reprogram, Kind::Switch, Msg_PG_MQTT_Enable_Reprogram, Msg_PG_MQTT_Enable_Reprogram_Hint},
        {R::MQTT_Reprogram_Topic, Kind::Edit, Msg_PG_MQTT_Reprogram_Topic, Msg_PG_MQTT_Reprogram_Topic_Hint},
        {R::MQTT_Reprogram_Value, Kind::Edit, Msg_PG_MQTT_Reprogram_Value, Msg_PG_MQTT_Reprogram_Value_Hint},
        {R::Ethernet_IP, Kind::Address, Msg_PG_Ethernet_IP, Msg_PG_Ethernet_IP_Hint},
        {R::Ethernet_SM, Kind::Address, Msg_PG_Ethernet_SM, Msg_PG_Ethernet_SM_Hint},
        {R::Ethernet_GAT, Kind::Gateway, Msg_PG_Ethernet_GAT, Msg_PG_Ethernet_GAT_Hint, "", Key_Name(PG_Key::Ethernet_EN_GAT)},
        {R::Ethernet_TCP_Port, Kind::Edit, Msg_PG_Ethernet_TCP_Port, 0},
        {R::Ethernet_UDP_Port, Kind::Edit, Msg_PG_Ethernet_UDP_Port, 0},
        {R::TLS_Enable, Kind::Switch, Msg_PG_TLS_Enable, Msg_PG_TLS_Enable_Hint},
        {R::TLS_En_Server_Auth, Kind::Switch, Msg_PG_TLS_En_Server_Auth, Msg_PG_TLS_En_Server_Auth_Hint},
        {R::TLS_Server_Auth_Certificate, Kind::Memo, Msg_PG_TLS_Server_Auth_Certificate, Msg_PG_TLS_Server_Auth_Certificate_Hint},
        {R::TLS_En_Client_Auth, Kind::Switch, Msg_PG_TLS_En_Client_Auth, Msg_PG_TLS_En_Client_Auth_Hint},
        {R::TLS_Client_Auth_Certificate, Kind::Memo, Msg_PG_TLS_Client_Auth_Certificate, Msg_PG_TLS_Client_Auth_Certificate_Hint},
        {R::TLS_Client_Auth_Key, Kind::Memo, Msg_PG_TLS_Client_Auth_Key, Msg_PG_TLS_Client_Auth_Key_Hint},
        {R::TLS_Client_Auth_Key_Password, Kind::Edit, Msg_PG_TLS_Client_Auth_Key_Password, Msg_PG_TLS_Client_Auth_Key_Password_Hint},
        {R::NTP_Server_URL, Kind::Edit, Msg_PG_NTP_Server_URL, Msg_PG_NTP_Server_URL_Hint},
        {R::NTP_Poll_Time, Kind::Edit, Msg_PG_NTP_Poll_Time, Msg_PG_NTP_Poll_Time_Hint},
        {R::WiFi_Type, Kind::List, Msg_PG_WiFi_Type, Msg_PG_WiFi_Type_Hint, "", nullptr, 0, false, {}, Msg_PG_WiFi_Type_Item1, 2},
        {R::WiFi_Block1_Heading, Kind::Heading, Msg_PG_WiFi_Block1_Heading, 0, "MQTT"},
        {R::WiFi_IP, Kind::Address, Msg_PG_WiFi_IP, Msg_PG_WiFi_IP_Hint},
        {R::WiFi_SM, Kind::Address, Msg_PG_WiFi_SM, Msg_PG_WiFi_SM_Hint},
        {R::WiFi_GAT, Kind::Gateway, Msg_PG_WiFi_GAT, Msg_PG_WiFi_GAT_Hint, "", Key_Name(PG_Key::WiFi_EN_Gateway)},
        {R::WiFi_Block2_Heading, Kind::Heading, Msg_PG_WiFi_Block2_Heading, 0, "Ethernet"},
        {R::WiFi_IP2_IP, Kind::Address, Msg_PG_WiFi_IP2_IP, Msg_PG_WiFi_IP2_IP_Hint},
        {R::WiFi_IP2_SM, Kind::Address, Msg_PG_WiFi_IP2_SM, Msg_PG_WiFi_IP2_SM_Hint},
        {R::WiFi_IP2_GAT, Kind::Gateway, Msg_PG_WiFi_IP2_GAT, Msg_PG_WiFi_IP2_GAT_Hint, "", Key_Name(PG_Key::WiFi_IP2_EN_Gateway)},
        {R::WiFi_SSID, Kind::Edit, Msg_PG_WiFi_SSID, Msg_PG_WiFi_SSID_Hint},
        {R::WiFi_Secure_Type, Kind::List, Msg_PG_WiFi_Secure_Type, Msg_PG_WiFi_Secure_Type_Hint, "", nullptr, 0, false, {}, Msg_PG_WiFi_Secure_Type_Item1, 4},
        {R::WiFi_PWD, Kind::Edit, Msg_PG_WiFi_PWD, Msg_PG_WiFi_PWD_Hint},
        {R::WiFi_EN_DHCP, Kind::Switch, Msg_PG_WiFi_EN_DHCP, Msg_PG_WiFi_EN_DHCP_Hint},
        {R::WiFi_DHCP_First_IP, Kind::Address, Msg_PG_WiFi_DHCP_First_IP, Msg_PG_WiFi_DHCP_First_IP_Hint},
        {R::WiFi_DHCP_SM, Kind::Address, Msg_PG_WiFi_DHCP_SM, Msg_PG_WiFi_DHCP_SM_Hint},
        {R::WiFi_Lease_Time, Kind::Edit, Msg_PG_WiFi_Lease_Time, Msg_PG_WiFi_Lease_Time_Hint},
        {R::WiFi_Max_Client, Kind::List, Msg_PG_WiFi_Max_Client, Msg_PG_WiFi_Max_Client_Hint, "", nullptr, 0, false,
            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                QStringLiteral("10")}},
        {R::WiFi_Channel, Kind::List, Msg_PG_WiFi_Channel, Msg_PG_WiFi_Channel_Hint, "", nullptr, 0, false, {}, Msg_PG_WiFi_Channel_Item1, 12},
        {R::GSM_GPRS_PIN, Kind::Edit, Msg_PG_GSM_GPRS_PIN, Msg_PG_GSM_GPRS_PIN_Hint, "", nullptr, 8, true},
        {R::GSM_GPRS_APN, Kind::Edit, Msg_PG_GSM_GPRS_APN, Msg_PG_GSM_GPRS_APN_Hint},
        {R::GSM_GPRS_AUTHTYPE, Kind::List, Msg_PG_GSM_GPRS_AUTHTYPE, Msg_PG_GSM_GPRS_AUTHTYPE_Hint, "", nullptr, 0, false, Gsm_Auth_Types},
        {R::GSM_GPRS_USERNAME, Kind::Edit, Msg_PG_GSM_GPRS_USERNAME, Msg_PG_GSM_GPRS_USERNAME_Hint, "", nullptr, 32},
        {R::GSM_GPRS_PASSWORD, Kind::Edit, Msg_PG_GSM_GPRS_PASSWORD, Msg_PG_GSM_GPRS_PASSWORD_Hint, "", nullptr, 32},
    };
    // Only the first element's address is returned; the length is PG_Row_Count, which the pointer
    // does not carry.
    return shapes;
}

// Entry i is the caption of panel i + 1 as numbered in VELOTA_PARGEN_ROWS, e.g. index 6 is panel
// 7, the Wi-Fi rows.
const int PG_Panel_Caption_Messages[PG_Panel_Count] = {Msg_PG_Panel_Select_Device, Msg_PG_Panel_Ethernet_Connection,
    Msg_PG_Panel_MQTT, Msg_PG_Panel_Ethernet, Msg_PG_Panel_TLS, Msg_PG_Panel_NTP, Msg_PG_Panel_WiFi, Msg_PG_Panel_GSM};
// These are the panels' object names, in the same order as the captions.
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
// Layout_ParGen reads all three of these lists to show, hide or enable rows and panels. They are
// the uplink type, the Wi-Fi type and the Wi-Fi security type.
const char* const Layout_Lists[Layout_List_Count] = {
    Key_Name(PG_Key::Select_Device),
    Key_Name(PG_Key::WiFi_Type),
    Key_Name(PG_Key::WiFi_Secure_Type)};

// The validator is a child of parent and is deleted with it.
Typing_Limit::Typing_Limit(int max_length, bool digits, QObject* parent)
    : QValidator(parent)
    , max_length_(max_length)
    , digits_(digits)
{
}

// Judges the whole text after each edit. A text over max_length, or a digit field with any other
// character, is Invalid, and QLineEdit refuses such an edit. No Intermediate state exists, and an
// empty text is Acceptable. For example, with max_length 8 and digits, a ninth digit or any letter
// is refused. The cursor position is ignored.
QValidator::State Typing_Limit::validate(QString& input, int&) const
{
    // size counts UTF-16 units, so a character outside the Basic Multilingual Plane uses two of
    // the limit.
    if (input.size() > max_length_)
        return Invalid;
    if (digits_) {
        // QChar compares code units, so only ASCII 0 to 9 pass; digits of other scripts are
        // refused.
        for (QChar c : input) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
        }
    }
    return Acceptable;
}

// For example, the Ethernet_IP row with byte 1 gives Ethernet_IP1, the first name of the address
// chains. This works only because address rows are named after the address without its byte
// number.
QString Byte_Field(const Row_Shape& shape, int byte)
{
    return QLatin1String(Row_Name(shape.row)) + QString::number(byte);
}

} // namespace velota
