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

// The bytes of one address, first byte first; each has its own message,
// numbered from first_message on. 0 when all are octets.
int Octets(std::initializer_list<const QString*> bytes, int first_message)
{
    int message = first_message;
    for (const QString* byte : bytes) {
        if (!In_Range(*byte, 0, 255))
            return message;
        ++message;
    }
    return 0;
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

int Controllo_Dati(const ParGen& p)
{
    int failed = 0;
    const auto check = [&failed](int result) {
        if (failed == 0)
            failed = result;
        return failed == 0;
    };

    if (p.Eth_Conn_Enable_DNS) {
        check(Octets({&p.Eth_Conn_Primary_DNS1, &p.Eth_Conn_Primary_DNS2, &p.Eth_Conn_Primary_DNS3,
                         &p.Eth_Conn_Primary_DNS4}, Msg_Primary_DNS1));
        check(Octets({&p.Eth_Conn_Secondary_DNS1, &p.Eth_Conn_Secondary_DNS2, &p.Eth_Conn_Secondary_DNS3,
                         &p.Eth_Conn_Secondary_DNS4}, Msg_Secondary_DNS1));
    }
    // The cable address is checked even while DHCP disables its fields.
    check(Octets({&p.Ethernet_IP1, &p.Ethernet_IP2, &p.Ethernet_IP3, &p.Ethernet_IP4}, Msg_Ethernet_IP1));
    check(Octets({&p.Ethernet_SM1, &p.Ethernet_SM2, &p.Ethernet_SM3, &p.Ethernet_SM4}, Msg_Ethernet_SM1));
    if (p.Ethernet_EN_GAT)
        check(Octets({&p.Ethernet_GAT1, &p.Ethernet_GAT2, &p.Ethernet_GAT3, &p.Ethernet_GAT4}, Msg_Ethernet_GAT1));
    check(Port_Ok(p.Ethernet_TCP_Port) ? 0 : Msg_Ethernet_TCP_Port);
    check(Port_Ok(p.Ethernet_UDP_Port) ? 0 : Msg_Ethernet_UDP_Port);

    // The Wi-Fi rules run whatever the uplink, also while the panel is
    // collapsed; any type but Access Point (0), a stored -1 included, is a station.
    if (p.WiFi_Type != 0) {
        if (!p.Eth_Conn_DHCP_WiFi) {
            check(Octets({&p.WiFi_IP1, &p.WiFi_IP2, &p.WiFi_IP3, &p.WiFi_IP4}, Msg_Station_IP1));
            check(Octets({&p.WiFi_SM1, &p.WiFi_SM2, &p.WiFi_SM3, &p.WiFi_SM4}, Msg_Station_SM1));
            if (p.WiFi_EN_Gateway)
                check(Octets({&p.WiFi_GAT1, &p.WiFi_GAT2, &p.WiFi_GAT3, &p.WiFi_GAT4}, Msg_Station_GAT1));
            check(Octets({&p.WiFi_IP2_IP1, &p.WiFi_IP2_IP2, &p.WiFi_IP2_IP3, &p.WiFi_IP2_IP4}, Msg_Station2_IP1));
            check(Octets({&p.WiFi_IP2_SM1, &p.WiFi_IP2_SM2, &p.WiFi_IP2_SM3, &p.WiFi_IP2_SM4}, Msg_Station2_SM1));
            if (p.WiFi_IP2_EN_Gateway)
                check(Octets({&p.WiFi_IP2_GAT1, &p.WiFi_IP2_GAT2, &p.WiFi_IP2_GAT3, &p.WiFi_IP2_GAT4}, Msg_Station2_GAT1));
        }
    } else {
        check(Octets({&p.WiFi_IP1, &p.WiFi_IP2, &p.WiFi_IP3, &p.WiFi_IP4}, Msg_AP_IP1));
        check(Octets({&p.WiFi_SM1, &p.WiFi_SM2, &p.WiFi_SM3, &p.WiFi_SM4}, Msg_AP_SM1));
        if (p.WiFi_EN_Gateway)
            check(Octets({&p.WiFi_GAT1, &p.WiFi_GAT2, &p.WiFi_GAT3, &p.WiFi_GAT4}, Msg_AP_GAT1));
        if (p.WiFi_EN_DHCP) {
            check(Octets({&p.WiFi_DHCP_First_IP1, &p.WiFi_DHCP_First_IP2, &p.WiFi_DHCP_First_IP3,
                             &p.WiFi_DHCP_First_IP4}, Msg_AP_DHCP_First_IP1));
            check(Octets({&p.WiFi_DHCP_SM1, &p.WiFi_DHCP_SM2, &p.WiFi_DHCP_SM3, &p.WiFi_DHCP_SM4}, Msg_AP_DHCP_SM1));
            check(In_Range(p.WiFi_Lease_Time, 1, 99999999) ? 0 : Msg_AP_Lease_Time);
        }
    }
    check(In_Range(p.NTP_Poll_Time, 0, 10000000) ? 0 : Msg_NTP_Poll_Time);

    // The broker session, in the order the editor shows its fields: the
    // device needs an address, and every number must fit its image field.
    check(Trim_Blanks(QStringView(p.MQTT_Server_URL)).isEmpty() ? Msg_MQTT_Server_URL_Required : 0);
    check(Image_Number_Ok(PG_Key::MQTT_Server_Port, p.MQTT_Server_Port) ? 0 : Msg_MQTT_Server_Port_Range);
    check(Image_Number_Ok(PG_Key::MQTT_Keep_Alive, p.MQTT_Keep_Alive) ? 0 : Msg_MQTT_Keep_Alive_Range);
    check(Image_Number_Ok(PG_Key::MQTT_ASync_Send_Time, p.MQTT_ASync_Send_Time) ? 0 : Msg_MQTT_ASync_Send_Time_Range);
    return failed;
}

} // namespace velota
