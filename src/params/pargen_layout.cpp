#include "params/pargen_layout.h"

namespace velota {
namespace {

struct Row_Info {
    const char* name;
    int panel;
};

constexpr Row_Info Rows[] = {
#define VELOTA_ROW(name, panel) {#name, panel},
    VELOTA_PARGEN_ROWS(VELOTA_ROW)
#undef VELOTA_ROW
};

// Each chain runs through its addresses, every address first byte first;
// the four bytes of an address are consecutive keys.
constexpr PG_Key Address_Firsts[] = {
    PG_Key::Ethernet_IP1, PG_Key::Ethernet_SM1, PG_Key::Ethernet_GAT1,
    PG_Key::Eth_Conn_Primary_DNS1, PG_Key::Eth_Conn_Secondary_DNS1,
    PG_Key::WiFi_IP1, PG_Key::WiFi_SM1, PG_Key::WiFi_GAT1,
    PG_Key::WiFi_IP2_IP1, PG_Key::WiFi_IP2_SM1, PG_Key::WiFi_IP2_GAT1,
    PG_Key::WiFi_DHCP_First_IP1, PG_Key::WiFi_DHCP_SM1,
};

const std::array<const char*, 52> Byte_Fields = [] {
    std::array<const char*, 52> names {};
    std::size_t at = 0;
    for (PG_Key first : Address_Firsts) {
        for (int i = 0; i < 4; ++i)
            names[at++] = Key_Name(PG_Key(int(first) + i));
    }
    return names;
}();

// Index of the last byte of each chain in Byte_Fields.
constexpr int Chain_Ends[] = {11, 19, 31, 43, 51};

} // namespace

const char* Row_Name(PG_Row row)
{
    return Rows[int(row)].name;
}

int Row_Panel(PG_Row row)
{
    return Rows[int(row)].panel;
}

PG_Row Key_Row(PG_Key key)
{
    static constexpr PG_Row rows[] = {
#define VELOTA_PG_ROW(X, name, kind, entries, no_file, missing, compile, compile_default, image, row) PG_Row::row,
        VELOTA_PARGEN_SCHEMA(VELOTA_PG_ROW, ~)
#undef VELOTA_PG_ROW
    };
    return rows[int(key)];
}

ParGen_Layout Layout_ParGen(const ParGen& p)
{
    ParGen_Layout l;
    using R = PG_Row;
    const auto show = [&l](R row, bool shown) { l[row].Shown = shown; };
    const auto enable = [&l](R row, bool enabled) { l[row].Enabled = enabled; };

    // Ethernet Connection.
    enable(R::Eth_Conn_DHCP_WiFi, p.Select_Device != 0 && p.Select_Device != 2);

    // MQTT: the Will and connection-message rows follow their switches; the
    // rows of other gateway variants are kept but never shown.
    for (R row : {R::MQTT_Will_Topic_Name, R::MQTT_Will_Message, R::MQTT_Will_Retained, R::MQTT_Will_QoS})
        show(row, p.MQTT_WillFlag);
    for (R row : {R::MQTT_Connection_Topic_Name, R::MQTT_Connection_Message, R::MQTT_Connection_Retained})
        show(row, p.MQTT_PublishTopicConnection);
    for (R row : {R::MQTT_ASync_Send_Time, R::MQTT_Topic_DALI_Answer, R::MQTT_Enable_Reprogram, R::MQTT_Reprogram_Topic,
             R::MQTT_Reprogram_Value})
        show(row, false);

    // Ethernet: greyed under DHCP, yet still checked on OK.
    for (R row : {R::Ethernet_IP, R::Ethernet_SM, R::Ethernet_GAT})
        enable(row, !p.Eth_Conn_DHCP_Cable);

    // TLS.
    show(R::TLS_En_Server_Auth, p.TLS_Enable);
    show(R::TLS_En_Client_Auth, p.TLS_Enable);
    show(R::TLS_Server_Auth_Certificate, p.TLS_Enable && p.TLS_En_Server_Auth);
    for (R row : {R::TLS_Client_Auth_Certificate, R::TLS_Client_Auth_Key, R::TLS_Client_Auth_Key_Password})
        show(row, p.TLS_Enable && p.TLS_En_Client_Auth);

    // Wi-Fi: any type but Access Point (0) is Station, as in the check.
    const bool station = p.WiFi_Type != 0;
    for (R row : {R::WiFi_Block1_Heading, R::WiFi_Block2_Heading, R::WiFi_IP2_IP, R::WiFi_IP2_SM, R::WiFi_IP2_GAT})
        show(row, station);
    for (R row : {R::WiFi_Secure_Type, R::WiFi_EN_DHCP, R::WiFi_Max_Client, R::WiFi_Channel})
        show(row, !station);
    show(R::WiFi_PWD, station || p.WiFi_Secure_Type >= 1);
    for (R row : {R::WiFi_DHCP_First_IP, R::WiFi_DHCP_SM, R::WiFi_Lease_Time})
        show(row, !station && p.WiFi_EN_DHCP);
    // The station takes its addresses by DHCP when asked to; an access point
    // always has its own, which the check then reads, so they stay editable.
    const bool station_static = !(station && p.Eth_Conn_DHCP_WiFi);
    for (R row : {R::WiFi_IP, R::WiFi_SM, R::WiFi_GAT, R::WiFi_IP2_IP, R::WiFi_IP2_SM, R::WiFi_IP2_GAT})
        enable(row, station_static);

    // The uplink type: a list position outside the three (none selected)
    // counts as the mobile network.
    const bool wifi = p.Select_Device == 1;
    const bool gsm = p.Select_Device != 0 && p.Select_Device != 1;
    l.WiFi = {wifi, wifi};
    l.GSM = {gsm, gsm};
    return l;
}

const std::array<const char*, 52>& Address_Byte_Fields()
{
    return Byte_Fields;
}

QString Address_Successor(QStringView element)
{
    for (int i = 0; i < int(Byte_Fields.size()); ++i) {
        if (element != QLatin1String(Byte_Fields[i]))
            continue;
        for (int end : Chain_Ends) {
            if (i == end)
                return {};
        }
        return QLatin1String(Byte_Fields[i + 1]);
    }
    return {};
}

} // namespace velota
