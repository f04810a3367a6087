#include "image/compile_general.h"

#include "common/ip_address.h"
#include "common/text_rules.h"
#include "common/xml_file.h"
#include "lang/message_table.h"
#include "project/pargen_messages.h"

#include <string_view>

namespace velota {
namespace {

PG_Key Next(PG_Key key, int steps)
{
    return PG_Key(int(key) + steps);
}

// Typed access to the keys: each default and each field's limit comes from
// the key's schema row.
class Keys {
public:
    Keys(const ParGen_Texts& texts, QList<General_Note>* notes) : texts_(texts), notes_(notes) {}

    QString Text(PG_Key key) const
    {
        const char* raw = texts_[key];
        return raw ? From_Utf8(raw) : QString();
    }

    // A bank-1 text field keeps one byte per character and no more than its
    // width; the compile notes a text it has to cut or change on the way.
    template <std::size_t N>
    void Put_Text(std::array<uint8_t, N>& field, PG_Key key, std::size_t width = N)
    {
        const QString text = Text(key);
        Put_Bank1_Text(field, text, width);
        if (std::size_t(text.size()) > std::min(width, N)) {
            Note(key, Msg_Warn_Text_Cut, QString::number(std::min(width, N)));
            return;
        }
        for (const QChar c : text) {
            if (c.unicode() > 0xFF) {
                Note(key, Msg_Warn_Text_Bytes);
                return;
            }
        }
    }

    // A text bound for bank 2, which holds UTF-8: the file passed the
    // well-formedness check, so its texts are valid UTF-8 as they stand.
    QByteArray Utf8(PG_Key key) const
    {
        const char* raw = texts_[key];
        return raw ? QByteArray(raw) : QByteArray();
    }

    bool Flag(PG_Key key)
    {
        const char* raw = texts_[key];
        if (!raw)
            return false;
        const std::string_view text(raw);
        if (text == "1")
            return true;
        if (!text.empty() && text != "0")
            Note(key, Msg_Warn_Compile_Off);
        return false;
    }

    // A switch or list index outside what the editor offers is as unusable
    // as a text that is no number: 0, so that no image holds a value the
    // device has no meaning for.
    uint8_t Up_To(PG_Key key)
    {
        const char* raw = texts_[key];
        if (!raw)
            return uint8_t(Key_Info(key).Compile_Default);
        const std::optional<int32_t> value = Read_Whole_Number(std::string_view(raw));
        if (value && *value >= 0 && *value <= Key_Info(key).Image)
            return uint8_t(*value);
        Note(key, Msg_Warn_Compile_Zero);
        return 0;
    }

    // A list position or numeric switch: the editor only ever writes one of
    // its entries, so whatever else a file holds is taken as the device
    // has always taken it, and check says so.
    int32_t Number(PG_Key key)
    {
        const PG_Key_Info& info = Key_Info(key);
        const char* raw = texts_[key];
        if (!raw)
            return info.Compile_Default;
        const std::optional<int32_t> value = Read_Whole_Number(std::string_view(raw));
        if (!value) {
            Note(key, Msg_Warn_Compile_Default, QString::number(info.Compile_Default));
            return info.Compile_Default;
        }
        if (*value < 0 || *value > info.Image)
            Note(key, Msg_Warn_Compile_Low_Bits);
        return *value;
    }

    // A number the user types: refused, with the editor's message, when the
    // image cannot hold it or the text does not read. An empty text where
    // the editor's own default is empty keeps the compile's default.
    int32_t Checked(PG_Key key, int message)
    {
        const PG_Key_Info& info = Key_Info(key);
        const char* raw = texts_[key];
        if (!raw || (*raw == '\0' && *info.Missing == '\0'))
            return info.Compile_Default;
        const std::optional<int32_t> value = Read_Whole_Number(std::string_view(raw));
        if (!value || *value < 0 || *value > info.Image) {
            Refuse(message);
            return info.Compile_Default;
        }
        return *value;
    }

    // Four keys from first on, a.b.c.d, each with its own message.
    Byte_Quad Quad(PG_Key first, int first_message)
    {
        Byte_Quad q;
        for (int i = 0; i < 4; ++i)
            q[i] = uint8_t(Checked(Next(first, i), first_message + i));
        return q;
    }

    // The same keys as a u32 whose bytes read a, b, c, d (a in the low byte).
    uint32_t Quad_Number(PG_Key first, int first_message)
    {
        const Byte_Quad q = Quad(first, first_message);
        return uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
    }

    bool Failed() const { return failed_ != 0; }
    int Failed_Message() const { return failed_; }

private:
    void Refuse(int message)
    {
        if (failed_ == 0)
            failed_ = message;
    }

    void Note(PG_Key key, int message, const QString& value = QString())
    {
        if (notes_)
            notes_->append({key, message, value});
    }

    const ParGen_Texts& texts_;
    QList<General_Note>* notes_;
    int failed_ = 0;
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

QString Mobile_Init_Text(const ParGen_Texts& texts)
{
    const Keys keys(texts, nullptr);
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    text += QLatin1String("PIN=") + keys.Text(PG_Key::GSM_GPRS_PIN) + crlf;
    text += QLatin1String("APN=") + keys.Text(PG_Key::GSM_GPRS_APN) + crlf;
    text += QLatin1String("AUTHTYPE=") + QLatin1Char(Auth_Type_Digit(keys.Text(PG_Key::GSM_GPRS_AUTHTYPE))) + crlf;
    text += QLatin1String("USERNAME=") + keys.Text(PG_Key::GSM_GPRS_USERNAME) + crlf;
    text += QLatin1String("PASSWORD=") + keys.Text(PG_Key::GSM_GPRS_PASSWORD) + crlf;
    text += QChar(0);
    return text;
}

bool Compile_General_Parameters(const ParGen_Texts& texts, TBank1_Record& b, TMQTT& m, QString* error,
    QList<General_Note>* notes)
{
    using K = PG_Key;
    Keys k(texts, notes);

    // The device name field always keeps its closing 0 byte.
    k.Put_Text(b.Device_Name, K::Eth_Conn_Device_Name, b.Device_Name.size() - 1);
    b.DHCP_Client_Flags = 0;
    if (k.Flag(K::Eth_Conn_DHCP_Cable))
        b.DHCP_Client_Flags |= 1u << 0;
    if (k.Flag(K::Eth_Conn_DHCP_WiFi))
        b.DHCP_Client_Flags |= 1u << 1;
    if (k.Flag(K::Eth_Conn_Enable_DNS)) {
        b.DNS_Primary = k.Quad(K::Eth_Conn_Primary_DNS1, Msg_Primary_DNS1);
        b.DNS_Secondary = k.Quad(K::Eth_Conn_Secondary_DNS1, Msg_Secondary_DNS1);
    }
    Put_Bank1_Text(b.Mobile_Init_Text, Mobile_Init_Text(texts));

    m.Server_Address = k.Utf8(K::MQTT_Server_URL);
    m.Server_Port = uint16_t(k.Checked(K::MQTT_Server_Port, Msg_MQTT_Server_Port_Range));
    TMQTTPacket_ConnectData& c = m.Connect_Data;
    c.ClientID.CString = k.Utf8(K::MQTT_Client_ID);
    c.KeepAliveInterval = uint16_t(k.Checked(K::MQTT_Keep_Alive, Msg_MQTT_Keep_Alive_Range));
    c.CleanSession = k.Up_To(K::MQTT_Clean_Session);
    c.WillFlag = k.Up_To(K::MQTT_WillFlag);
    c.Will.TopicName.CString = k.Utf8(K::MQTT_Will_Topic_Name);
    c.Will.WillMessage.CString = k.Utf8(K::MQTT_Will_Message);
    c.Will.Retained = k.Up_To(K::MQTT_Will_Retained);
    c.Will.QoS = k.Up_To(K::MQTT_Will_QoS);
    m.onconnectFlag = k.Up_To(K::MQTT_PublishTopicConnection);
    m.onconnect.topicName.CString = k.Utf8(K::MQTT_Connection_Topic_Name);
    m.onconnect.conn_message.CString = k.Utf8(K::MQTT_Connection_Message);
    m.onconnect.reteined = k.Up_To(K::MQTT_Connection_Retained);
    m.onconnect.qos = 0;
    c.Username.CString = k.Utf8(K::MQTT_Username);
    c.Password.CString = k.Utf8(K::MQTT_Password);
    m.Time_Poll = uint32_t(k.Checked(K::MQTT_ASync_Send_Time, Msg_MQTT_ASync_Send_Time_Range));
    m.topic_answer_dali = {};

    b.Eth_IP_Address = k.Quad(K::Ethernet_IP1, Msg_Ethernet_IP1);
    b.Eth_Subnet_Mask = k.Quad(K::Ethernet_SM1, Msg_Ethernet_SM1);
    b.Eth_Gateway = k.Flag(K::Ethernet_EN_GAT) ? k.Quad(K::Ethernet_GAT1, Msg_Ethernet_GAT1) : No_Gateway;
    b.Eth_TCP_Port = uint16_t(k.Checked(K::Ethernet_TCP_Port, Msg_Ethernet_TCP_Port));
    b.Eth_UDP_Port = uint16_t(k.Checked(K::Ethernet_UDP_Port, Msg_Ethernet_UDP_Port));

    b.WiFi_Mode = uint8_t(k.Number(K::WiFi_Type));
    // The editor checks these under the access point's messages or the
    // station's, by the same choice.
    const bool access_point = b.WiFi_Mode == 0;
    b.WiFi_IP_Address = k.Quad(K::WiFi_IP1, access_point ? Msg_AP_IP1 : Msg_Station_IP1);
    b.WiFi_Subnet_Mask = k.Quad(K::WiFi_SM1, access_point ? Msg_AP_SM1 : Msg_Station_SM1);
    if (b.WiFi_Mode == 1) {
        // The gateway survives only in client mode, so only there is it read.
        b.WiFi_Gateway = k.Flag(K::WiFi_EN_Gateway) ? k.Quad(K::WiFi_GAT1, Msg_Station_GAT1) : No_Gateway;
        // The second station address exists only on a variant with two sides.
        if (Variant_Interfaces() == 2) {
            b.WiFi_IP2_Address = k.Quad(K::WiFi_IP2_IP1, Msg_Station2_IP1);
            b.WiFi_IP2_Subnet_Mask = k.Quad(K::WiFi_IP2_SM1, Msg_Station2_SM1);
            b.WiFi_IP2_Gateway = k.Flag(K::WiFi_IP2_EN_Gateway) ? k.Quad(K::WiFi_IP2_GAT1, Msg_Station2_GAT1)
                                                                 : No_Gateway;
        }
    } else {
        b.WiFi_IP2_Address = {};
        b.WiFi_IP2_Subnet_Mask = {};
        b.WiFi_Gateway = {};
    }
    k.Put_Text(b.WiFi_SSID_Text, K::WiFi_SSID);
    k.Put_Text(b.WiFi_Password_Text, K::WiFi_PWD);
    if (access_point) {
        b.WiFi_Security = uint8_t(k.Number(K::WiFi_Secure_Type));
        b.WiFi_DHCP_Server = uint8_t(k.Number(K::WiFi_EN_DHCP));
        b.WiFi_DHCP_First_IP = k.Quad_Number(K::WiFi_DHCP_First_IP1, Msg_AP_DHCP_First_IP1);
        b.WiFi_DHCP_Mask = k.Quad_Number(K::WiFi_DHCP_SM1, Msg_AP_DHCP_SM1);
        b.WiFi_DHCP_Lease = uint32_t(k.Checked(K::WiFi_Lease_Time, Msg_AP_Lease_Time));
        b.WiFi_Max_Clients = uint8_t(uint32_t(k.Number(K::WiFi_Max_Client)) + 1);
        b.WiFi_Channel_No = uint8_t(k.Number(K::WiFi_Channel));
        b.WiFi_Auto_Channel = b.WiFi_Channel_No == 0 ? 1 : 0;
    }

    m.TLS_Flag = uint32_t(k.Number(K::TLS_Enable));
    m.TLS_Server_Authentication = uint32_t(k.Number(K::TLS_En_Server_Auth));
    m.TLS_Server_Cert = k.Utf8(K::TLS_Server_Auth_Certificate);
    m.TLS_Client_Authentication = uint32_t(k.Number(K::TLS_En_Client_Auth));
    m.TLS_Client_Cert = k.Utf8(K::TLS_Client_Auth_Certificate);
    m.TLS_Client_Key = k.Utf8(K::TLS_Client_Auth_Key);
    m.TLS_Client_Key_Pass = k.Utf8(K::TLS_Client_Auth_Key_Password);
    m.NTP_Server_Address = k.Utf8(K::NTP_Server_URL);
    m.NTP_Server_Poll = uint32_t(k.Checked(K::NTP_Poll_Time, Msg_NTP_Poll_Time));

    if (k.Failed()) {
        if (error)
            *error = Msg(k.Failed_Message());
        return false;
    }
    return true;
}

} // namespace velota
