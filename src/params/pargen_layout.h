#pragma once
// What the parameter editor shows, enables and expands, computed from the
// values alone, and the address chains the point key moves along. The
// window only applies these.

#include "project/pargen_file.h"

#include <QString>
#include <QStringView>
#include <array>

namespace velota {

// The editor's rows, panel by panel and top to bottom; a row is named after
// its field (address rows after the address without the byte number).
//   ROW(name, panel)
#define VELOTA_PARGEN_ROWS(ROW) \
    ROW(Select_Device, 1) \
    ROW(Eth_Conn_Device_Name, 2) \
    ROW(Eth_Conn_DHCP_Cable, 2) \
    ROW(Eth_Conn_DHCP_WiFi, 2) \
    ROW(Eth_Conn_Enable_DNS, 2) \
    ROW(Eth_Conn_Primary_DNS, 2) \
    ROW(Eth_Conn_Secondary_DNS, 2) \
    ROW(MQTT_Server_URL, 3) \
    ROW(MQTT_Server_Port, 3) \
    ROW(MQTT_Client_ID, 3) \
    ROW(MQTT_Keep_Alive, 3) \
    ROW(MQTT_Clean_Session, 3) \
    ROW(MQTT_WillFlag, 3) \
    ROW(MQTT_Will_Topic_Name, 3) \
    ROW(MQTT_Will_Message, 3) \
    ROW(MQTT_Will_Retained, 3) \
    ROW(MQTT_Will_QoS, 3) \
    ROW(MQTT_PublishTopicConnection, 3) \
    ROW(MQTT_Connection_Topic_Name, 3) \
    ROW(MQTT_Connection_Message, 3) \
    ROW(MQTT_Connection_Retained, 3) \
    ROW(MQTT_Username, 3) \
    ROW(MQTT_Password, 3) \
    ROW(MQTT_ASync_Send_Time, 3) \
    ROW(MQTT_Topic_DALI_Answer, 3) \
    ROW(MQTT_Enable_Reprogram, 3) \
    ROW(MQTT_Reprogram_Topic, 3) \
    ROW(MQTT_Reprogram_Value, 3) \
    ROW(Ethernet_IP, 4) \
    ROW(Ethernet_SM, 4) \
    ROW(Ethernet_GAT, 4) \
    ROW(Ethernet_TCP_Port, 4) \
    ROW(Ethernet_UDP_Port, 4) \
    ROW(TLS_Enable, 5) \
    ROW(TLS_En_Server_Auth, 5) \
    ROW(TLS_Server_Auth_Certificate, 5) \
    ROW(TLS_En_Client_Auth, 5) \
    ROW(TLS_Client_Auth_Certificate, 5) \
    ROW(TLS_Client_Auth_Key, 5) \
    ROW(TLS_Client_Auth_Key_Password, 5) \
    ROW(NTP_Server_URL, 6) \
    ROW(NTP_Poll_Time, 6) \
    ROW(WiFi_Type, 7) \
    ROW(WiFi_Block1_Heading, 7) \
    ROW(WiFi_IP, 7) \
    ROW(WiFi_SM, 7) \
    ROW(WiFi_GAT, 7) \
    ROW(WiFi_Block2_Heading, 7) \
    ROW(WiFi_IP2_IP, 7) \
    ROW(WiFi_IP2_SM, 7) \
    ROW(WiFi_IP2_GAT, 7) \
    ROW(WiFi_SSID, 7) \
    ROW(WiFi_Secure_Type, 7) \
    ROW(WiFi_PWD, 7) \
    ROW(WiFi_EN_DHCP, 7) \
    ROW(WiFi_DHCP_First_IP, 7) \
    ROW(WiFi_DHCP_SM, 7) \
    ROW(WiFi_Lease_Time, 7) \
    ROW(WiFi_Max_Client, 7) \
    ROW(WiFi_Channel, 7) \
    ROW(GSM_GPRS_PIN, 8) \
    ROW(GSM_GPRS_APN, 8) \
    ROW(GSM_GPRS_AUTHTYPE, 8) \
    ROW(GSM_GPRS_USERNAME, 8) \
    ROW(GSM_GPRS_PASSWORD, 8)

enum class PG_Row {
#define VELOTA_ROW(name, panel) name,
    VELOTA_PARGEN_ROWS(VELOTA_ROW)
#undef VELOTA_ROW
};

inline constexpr int PG_Row_Count = 0
#define VELOTA_ROW(name, panel) +1
    VELOTA_PARGEN_ROWS(VELOTA_ROW)
#undef VELOTA_ROW
    ;

inline constexpr int PG_Panel_Count = 8;

// The row's name as written above, and its panel (1 to 8).
const char* Row_Name(PG_Row row);
int Row_Panel(PG_Row row);

// The row that shows a key of ParGen.xml, as its schema row says.
PG_Row Key_Row(PG_Key key);

struct Row_Layout {
    bool Shown = true;
    bool Enabled = true;
    bool operator==(const Row_Layout&) const = default;
};

struct Panel_Layout {
    bool Enabled = true;
    bool Expanded = true;
    bool operator==(const Panel_Layout&) const = default;
};

struct ParGen_Layout {
    std::array<Row_Layout, PG_Row_Count> Rows;
    // The uplink type governs these two whole panels; panels 1 to 6 are the
    // user's to collapse and are never touched.
    Panel_Layout WiFi;
    Panel_Layout GSM;

    const Row_Layout& operator[](PG_Row row) const { return Rows[std::size_t(row)]; }
    Row_Layout& operator[](PG_Row row) { return Rows[std::size_t(row)]; }
};

// One layout pass: everything from the values, nothing from earlier passes.
ParGen_Layout Layout_ParGen(const ParGen& p);

// The 52 address-byte fields, chain by chain.
const std::array<const char*, 52>& Address_Byte_Fields();

// The field the point key moves to from this address byte; empty for the
// last byte of a chain and for a name that is not an address byte.
QString Address_Successor(QStringView element);

} // namespace velota
