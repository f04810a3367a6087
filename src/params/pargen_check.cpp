#include "params/pargen_check.h"

#include "lang/message_ids.h"

#include "common/text_rules.h"
#include "project/pargen_messages.h"

#include <initializer_list>

namespace velota {
namespace {

// A field's number; a text that does not read fails every range.
int64_t Number(const QString& text)
{
    return Whole_Number_Or(QStringView(text), -1);
}

bool In_Range(const QString& text, int64_t low, int64_t high)
{
    const int64_t v = Number(text);
    return v >= low && v <= high;
}

struct Field {
    const QString* Text;
    PG_Key Key;
};

// The bytes of one address, first byte first; each has its own message,
// numbered from first_message on. Passes when all are octets.
ParGen_Failure Octets(std::initializer_list<Field> bytes, int first_message)
{
    int message = first_message;
    for (const Field& byte : bytes) {
        if (!In_Range(*byte.Text, 0, 255))
            return {message, byte.Key};
        ++message;
    }
    return {};
}

ParGen_Failure Unless(bool ok, int message, PG_Key key)
{
    return ok ? ParGen_Failure {} : ParGen_Failure {message, key};
}

bool Port_Ok(const QString& text)
{
    // 10000 is the device's own service port.
    return In_Range(text, 0, 65535) && Number(text) != 10000;
}

// A session number as the image holds it. An empty text keeps its meaning
// where the editor's own default is empty: the compile then takes its default.
bool Image_Number_Ok(PG_Key key, const QString& text)
{
    const PG_Key_Info& info = Key_Info(key);
    if (text.isEmpty() && *info.Missing == '\0')
        return true;
    const std::optional<int32_t> value = Read_Whole_Number(QStringView(text));
    return value && *value >= 0 && *value <= info.Image;
}

} // namespace

ParGen_Failure First_ParGen_Failure(const ParGen& p)
{
#define F(name) Field {&p.name, PG_Key::name}
    ParGen_Failure failed;
    const auto check = [&failed](const ParGen_Failure& result) {
        if (failed.Ok())
            failed = result;
    };

    if (p.Eth_Conn_Enable_DNS) {
        check(Octets({F(Eth_Conn_Primary_DNS1), F(Eth_Conn_Primary_DNS2), F(Eth_Conn_Primary_DNS3),
                         F(Eth_Conn_Primary_DNS4)}, Msg_Primary_DNS1));
        check(Octets({F(Eth_Conn_Secondary_DNS1), F(Eth_Conn_Secondary_DNS2), F(Eth_Conn_Secondary_DNS3),
                         F(Eth_Conn_Secondary_DNS4)}, Msg_Secondary_DNS1));
    }
    // The cable address is checked even while DHCP disables its fields.
    check(Octets({F(Ethernet_IP1), F(Ethernet_IP2), F(Ethernet_IP3), F(Ethernet_IP4)}, Msg_Ethernet_IP1));
    check(Octets({F(Ethernet_SM1), F(Ethernet_SM2), F(Ethernet_SM3), F(Ethernet_SM4)}, Msg_Ethernet_SM1));
    if (p.Ethernet_EN_GAT)
        check(Octets({F(Ethernet_GAT1), F(Ethernet_GAT2), F(Ethernet_GAT3), F(Ethernet_GAT4)}, Msg_Ethernet_GAT1));
    check(Unless(Port_Ok(p.Ethernet_TCP_Port), Msg_Ethernet_TCP_Port, PG_Key::Ethernet_TCP_Port));
    check(Unless(Port_Ok(p.Ethernet_UDP_Port), Msg_Ethernet_UDP_Port, PG_Key::Ethernet_UDP_Port));

    // The Wi-Fi rules run whatever the uplink, also while the panel is
    // collapsed; any type but Access Point (0), a stored -1 included, is a station.
    if (p.WiFi_Type != 0) {
        if (!p.Eth_Conn_DHCP_WiFi) {
            check(Octets({F(WiFi_IP1), F(WiFi_IP2), F(WiFi_IP3), F(WiFi_IP4)}, Msg_Station_IP1));
            check(Octets({F(WiFi_SM1), F(WiFi_SM2), F(WiFi_SM3), F(WiFi_SM4)}, Msg_Station_SM1));
            if (p.WiFi_EN_Gateway)
                check(Octets({F(WiFi_GAT1), F(WiFi_GAT2), F(WiFi_GAT3), F(WiFi_GAT4)}, Msg_Station_GAT1));
            check(Octets({F(WiFi_IP2_IP1), F(WiFi_IP2_IP2), F(WiFi_IP2_IP3), F(WiFi_IP2_IP4)}, Msg_Station2_IP1));
            check(Octets({F(WiFi_IP2_SM1), F(WiFi_IP2_SM2), F(WiFi_IP2_SM3), F(WiFi_IP2_SM4)}, Msg_Station2_SM1));
            if (p.WiFi_IP2_EN_Gateway)
                check(Octets({F(WiFi_IP2_GAT1), F(WiFi_IP2_GAT2), F(WiFi_IP2_GAT3), F(WiFi_IP2_GAT4)}, Msg_Station2_GAT1));
        }
    } else {
        check(Octets({F(WiFi_IP1), F(WiFi_IP2), F(WiFi_IP3), F(WiFi_IP4)}, Msg_AP_IP1));
        check(Octets({F(WiFi_SM1), F(WiFi_SM2), F(WiFi_SM3), F(WiFi_SM4)}, Msg_AP_SM1));
        if (p.WiFi_EN_Gateway)
            check(Octets({F(WiFi_GAT1), F(WiFi_GAT2), F(WiFi_GAT3), F(WiFi_GAT4)}, Msg_AP_GAT1));
        if (p.WiFi_EN_DHCP) {
            check(Octets({F(WiFi_DHCP_First_IP1), F(WiFi_DHCP_First_IP2), F(WiFi_DHCP_First_IP3),
                             F(WiFi_DHCP_First_IP4)}, Msg_AP_DHCP_First_IP1));
            check(Octets({F(WiFi_DHCP_SM1), F(WiFi_DHCP_SM2), F(WiFi_DHCP_SM3), F(WiFi_DHCP_SM4)}, Msg_AP_DHCP_SM1));
            check(Unless(In_Range(p.WiFi_Lease_Time, 1, 99999999), Msg_AP_Lease_Time, PG_Key::WiFi_Lease_Time));
        }
    }
    check(Unless(In_Range(p.NTP_Poll_Time, 0, 10000000), Msg_NTP_Poll_Time, PG_Key::NTP_Poll_Time));

    // The broker session, in the order the editor shows its fields: the
    // device needs an address, and every number must fit its image field.
    check(Unless(!Trim_Blanks(QStringView(p.MQTT_Server_URL)).isEmpty(), Msg_MQTT_Server_URL_Required, PG_Key::MQTT_Server_URL));
    check(Unless(Image_Number_Ok(PG_Key::MQTT_Server_Port, p.MQTT_Server_Port), Msg_MQTT_Server_Port_Range, PG_Key::MQTT_Server_Port));
    check(Unless(Image_Number_Ok(PG_Key::MQTT_Keep_Alive, p.MQTT_Keep_Alive), Msg_MQTT_Keep_Alive_Range, PG_Key::MQTT_Keep_Alive));
    check(Unless(Image_Number_Ok(PG_Key::MQTT_ASync_Send_Time, p.MQTT_ASync_Send_Time), Msg_MQTT_ASync_Send_Time_Range, PG_Key::MQTT_ASync_Send_Time));
#undef F
    return failed;
}

int Controllo_Dati(const ParGen& p)
{
    return First_ParGen_Failure(p).Message;
}

} // namespace velota
