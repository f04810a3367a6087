#include "image/compile_general.h"

#include "common/ip_address.h"
#include "common/text_rules.h"
#include "common/xml_file.h"

#include <string_view>
#include <unordered_map>

namespace velota {
namespace {

// The keys are looked up by name about a hundred times per compile, so the
// first element of each name is indexed once.
class Keys {
public:
    explicit Keys(pugi::xml_node root)
    {
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                first_.emplace(std::string_view(child.name()), child);
        }
    }

    // The element's UTF-8 text, when it holds a single text or nothing;
    // null for a missing element.
    const char* Raw(const char* key) const
    {
        const auto it = first_.find(std::string_view(key));
        if (it == first_.end())
            return nullptr;
        const pugi::xml_node first = it->second.first_child();
        if (!first)
            return "";
        if (first.next_sibling() || (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata))
            return nullptr;
        return first.value();
    }

    QString Text(const char* key) const
    {
        const char* raw = Raw(key);
        return raw ? From_Utf8(raw) : QString();
    }

    // A text bound for bank 2, which holds UTF-8: the file passed the
    // well-formedness check, so its texts are valid UTF-8 as they stand.
    QByteArray Utf8(const char* key) const
    {
        const char* raw = Raw(key);
        return raw ? QByteArray(raw) : QByteArray();
    }

    // Numbers and flags are plain ASCII, so they are read from the bytes.
    int32_t Number(const char* key, int32_t fallback) const
    {
        const char* raw = Raw(key);
        return raw ? Whole_Number_Or(std::string_view(raw), fallback) : fallback;
    }

    // A switch or list index outside what the editor offers is as unusable
    // as a text that is no number: the key's default, so that no image holds
    // a value the device has no meaning for.
    uint8_t Number_Up_To(const char* key, uint8_t largest) const
    {
        const int32_t value = Number(key, 0);
        return value >= 0 && value <= largest ? uint8_t(value) : 0;
    }

    bool Flag(const char* key) const
    {
        const char* raw = Raw(key);
        return raw && std::string_view(raw) == "1";
    }

    // Four number keys named prefix1 .. prefix4, each kept to its low byte.
    Byte_Quad Quad(const char* prefix, Byte_Quad fallback) const
    {
        Byte_Quad q;
        for (int i = 0; i < 4; ++i) {
            const QByteArray key = QByteArray(prefix) + char('1' + i);
            q[i] = uint8_t(Number(key.constData(), fallback[i]));
        }
        return q;
    }

    // The same keys as a u32 whose bytes read a, b, c, d (a in the low byte).
    uint32_t Quad_Number(const char* prefix, Byte_Quad fallback) const
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const QByteArray key = QByteArray(prefix) + char('1' + i);
            value += uint32_t(Number(key.constData(), fallback[i])) << (8 * i);
        }
        return value;
    }

private:
    std::unordered_map<std::string_view, pugi::xml_node> first_;
};

constexpr Byte_Quad No_Gateway = {255, 255, 255, 255};

char Auth_Type_Digit(const QString& text)
{
    const QString upper = text.toUpper();
    if (upper == QLatin1String("PAP"))
        return '1';
    if (upper == QLatin1String("CHAP"))
        return '2';
    if (upper == QLatin1String("PAP OR CHAP"))
        return '3';
    return '0';
}

} // namespace

namespace {
QString Mobile_Init_Text(const Keys& keys)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    text += QLatin1String("PIN=") + keys.Text("GSM_GPRS_PIN") + crlf;
    text += QLatin1String("APN=") + keys.Text("GSM_GPRS_APN") + crlf;
    text += QLatin1String("AUTHTYPE=") + QLatin1Char(Auth_Type_Digit(keys.Text("GSM_GPRS_AUTHTYPE"))) + crlf;
    text += QLatin1String("USERNAME=") + keys.Text("GSM_GPRS_USERNAME") + crlf;
    text += QLatin1String("PASSWORD=") + keys.Text("GSM_GPRS_PASSWORD") + crlf;
    text += QChar(0);
    return text;
}
} // namespace

QString Mobile_Init_Text(pugi::xml_node root)
{
    return Mobile_Init_Text(Keys(root));
}

void Compile_General_Parameters(pugi::xml_node root, TBank1_Record& b, TMQTT& m)
{
    const Keys k(root);

    // The device name field always keeps its closing 0 byte.
    Put_Bank1_Text(b.Device_Name, k.Text("Eth_Conn_Device_Name"), b.Device_Name.size() - 1);
    b.DHCP_Client_Flags = 0;
    if (k.Flag("Eth_Conn_DHCP_Cable"))
        b.DHCP_Client_Flags |= 1u << 0;
    if (k.Flag("Eth_Conn_DHCP_WiFi"))
        b.DHCP_Client_Flags |= 1u << 1;
    if (k.Flag("Eth_Conn_Enable_DNS")) {
        b.DNS_Primary = k.Quad("Eth_Conn_Primary_DNS", {8, 8, 8, 8});
        b.DNS_Secondary = k.Quad("Eth_Conn_Secondary_DNS", {8, 8, 4, 4});
    }
    Put_Bank1_Text(b.Mobile_Init_Text, Mobile_Init_Text(k));

    m.Server_Address = k.Utf8("MQTT_Server_URL");
    m.Server_Port = uint16_t(k.Number("MQTT_Server_Port", 1883));
    TMQTTPacket_ConnectData& c = m.Connect_Data;
    c.ClientID.CString = k.Utf8("MQTT_Client_ID");
    c.KeepAliveInterval = uint16_t(k.Number("MQTT_Keep_Alive", 0));
    c.CleanSession = k.Number_Up_To("MQTT_Clean_Session", 1);
    c.WillFlag = k.Number_Up_To("MQTT_WillFlag", 1);
    c.Will.TopicName.CString = k.Utf8("MQTT_Will_Topic_Name");
    c.Will.WillMessage.CString = k.Utf8("MQTT_Will_Message");
    c.Will.Retained = k.Number_Up_To("MQTT_Will_Retained", 1);
    c.Will.QoS = k.Number_Up_To("MQTT_Will_QoS", 2);
    m.onconnectFlag = k.Number_Up_To("MQTT_PublishTopicConnection", 1);
    m.onconnect.topicName.CString = k.Utf8("MQTT_Connection_Topic_Name");
    m.onconnect.conn_message.CString = k.Utf8("MQTT_Connection_Message");
    m.onconnect.reteined = k.Number_Up_To("MQTT_Connection_Retained", 1);
    m.onconnect.qos = 0;
    c.Username.CString = k.Utf8("MQTT_Username");
    c.Password.CString = k.Utf8("MQTT_Password");
    m.Time_Poll = uint32_t(k.Number("MQTT_ASync_Send_Time", 10));
    m.topic_answer_dali = {};

    b.Eth_IP_Address = k.Quad("Ethernet_IP", {192, 168, 0, 10});
    b.Eth_Subnet_Mask = k.Quad("Ethernet_SM", {255, 255, 255, 0});
    const Byte_Quad eth_gateway = k.Quad("Ethernet_GAT", {192, 168, 0, 1});
    b.Eth_Gateway = k.Flag("Ethernet_EN_GAT") ? eth_gateway : No_Gateway;
    b.Eth_TCP_Port = uint16_t(k.Number("Ethernet_TCP_Port", 10001));
    b.Eth_UDP_Port = uint16_t(k.Number("Ethernet_UDP_Port", 10001));

    b.WiFi_Mode = uint8_t(k.Number("WiFi_Type", 0));
    b.WiFi_IP_Address = k.Quad("WiFi_IP", {192, 168, 0, 100});
    b.WiFi_Subnet_Mask = k.Quad("WiFi_SM", {255, 255, 255, 0});
    const Byte_Quad wifi_gateway = k.Quad("WiFi_GAT", {192, 168, 0, 1});
    b.WiFi_Gateway = k.Flag("WiFi_EN_Gateway") ? wifi_gateway : No_Gateway;
    if (b.WiFi_Mode == 1) {
        // The second station address exists only on a variant with two sides.
        if (Variant_Interfaces() == 2) {
            b.WiFi_IP2_Address = k.Quad("WiFi_IP2_IP", {192, 168, 0, 110});
            b.WiFi_IP2_Subnet_Mask = k.Quad("WiFi_IP2_SM", {255, 255, 255, 0});
            b.WiFi_IP2_Gateway = k.Quad("WiFi_IP2_GAT", {192, 168, 0, 1});
            if (!k.Flag("WiFi_IP2_EN_Gateway"))
                b.WiFi_IP2_Gateway = No_Gateway;
        }
    } else {
        b.WiFi_IP2_Address = {};
        b.WiFi_IP2_Subnet_Mask = {};
        b.WiFi_Gateway = {};
    }
    Put_Bank1_Text(b.WiFi_SSID_Text, k.Text("WiFi_SSID"));
    Put_Bank1_Text(b.WiFi_Password_Text, k.Text("WiFi_PWD"));
    if (b.WiFi_Mode == 0) {
        b.WiFi_Security = uint8_t(k.Number("WiFi_Secure_Type", 0));
        b.WiFi_DHCP_Server = uint8_t(k.Number("WiFi_EN_DHCP", 0));
        b.WiFi_DHCP_First_IP = k.Quad_Number("WiFi_DHCP_First_IP", {192, 168, 0, 200});
        b.WiFi_DHCP_Mask = k.Quad_Number("WiFi_DHCP_SM", {255, 255, 255, 0});
        b.WiFi_DHCP_Lease = uint32_t(k.Number("WiFi_Lease_Time", 86400));
        b.WiFi_Max_Clients = uint8_t(uint32_t(k.Number("WiFi_Max_Client", 9)) + 1);
        b.WiFi_Channel_No = uint8_t(k.Number("WiFi_Channel", 1));
        b.WiFi_Auto_Channel = b.WiFi_Channel_No == 0 ? 1 : 0;
    }

    m.TLS_Flag = uint32_t(k.Number("TLS_Enable", 0));
    m.TLS_Server_Authentication = uint32_t(k.Number("TLS_En_Server_Auth", 0));
    m.TLS_Server_Cert = k.Utf8("TLS_Server_Auth_Certificate");
    m.TLS_Client_Authentication = uint32_t(k.Number("TLS_En_Client_Auth", 0));
    m.TLS_Client_Cert = k.Utf8("TLS_Client_Auth_Certificate");
    m.TLS_Client_Key = k.Utf8("TLS_Client_Auth_Key");
    m.TLS_Client_Key_Pass = k.Utf8("TLS_Client_Auth_Key_Password");
    m.NTP_Server_Address = k.Utf8("NTP_Server_URL");
    m.NTP_Server_Poll = uint32_t(k.Number("NTP_Poll_Time", 1000));
}

} // namespace velota
