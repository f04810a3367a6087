#pragma once
// The general parameter set and its project file ParGen.xml.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pugi {
class xml_document;
}

namespace velota {

// One line per element of ParGen.xml, in file order:
//   TEXT(name, no-file default, missing-element default)   text, multi-line text, octet
//   SWITCH(name)            true only for the text "1"
//   NUM_SWITCH(name)        true when the text reads as the whole number 1
//   INDEX(name, entries, default, unreadable)   list position, -1 for none
//   ENTRY(name)             GSM authentication, stored by its entry text
#define VELOTA_PARGEN_FIELDS(TEXT, SWITCH, NUM_SWITCH, INDEX, ENTRY) \
    INDEX(Select_Device, 3, 0, 0) \
    TEXT(Eth_Conn_Device_Name, "", "") \
    SWITCH(Eth_Conn_DHCP_Cable) \
    SWITCH(Eth_Conn_DHCP_WiFi) \
    SWITCH(Eth_Conn_Enable_DNS) \
    TEXT(Eth_Conn_Primary_DNS1, "8", "8") \
    TEXT(Eth_Conn_Primary_DNS2, "8", "8") \
    TEXT(Eth_Conn_Primary_DNS3, "8", "8") \
    TEXT(Eth_Conn_Primary_DNS4, "8", "8") \
    TEXT(Eth_Conn_Secondary_DNS1, "8", "8") \
    TEXT(Eth_Conn_Secondary_DNS2, "8", "8") \
    TEXT(Eth_Conn_Secondary_DNS3, "8", "8") \
    TEXT(Eth_Conn_Secondary_DNS4, "8", "8") \
    TEXT(MQTT_Server_URL, "", "") \
    TEXT(MQTT_Server_Port, "1883", "1883") \
    TEXT(MQTT_Client_ID, "", "") \
    TEXT(MQTT_Keep_Alive, "", "") \
    SWITCH(MQTT_Clean_Session) \
    SWITCH(MQTT_WillFlag) \
    TEXT(MQTT_Will_Topic_Name, "", "") \
    TEXT(MQTT_Will_Message, "", "") \
    SWITCH(MQTT_Will_Retained) \
    INDEX(MQTT_Will_QoS, 3, 0, 0) \
    SWITCH(MQTT_PublishTopicConnection) \
    TEXT(MQTT_Connection_Topic_Name, "", "") \
    TEXT(MQTT_Connection_Message, "", "") \
    SWITCH(MQTT_Connection_Retained) \
    TEXT(MQTT_Username, "", "") \
    TEXT(MQTT_Password, "", "") \
    TEXT(MQTT_ASync_Send_Time, "10", "") \
    TEXT(MQTT_Topic_DALI_Answer, "", "") \
    SWITCH(MQTT_Enable_Reprogram) \
    TEXT(MQTT_Reprogram_Topic, "", "") \
    TEXT(MQTT_Reprogram_Value, "", "") \
    TEXT(Ethernet_IP1, "192", "192") \
    TEXT(Ethernet_IP2, "168", "168") \
    TEXT(Ethernet_IP3, "0", "0") \
    TEXT(Ethernet_IP4, "10", "10") \
    TEXT(Ethernet_SM1, "255", "255") \
    TEXT(Ethernet_SM2, "255", "255") \
    TEXT(Ethernet_SM3, "255", "255") \
    TEXT(Ethernet_SM4, "0", "0") \
    TEXT(Ethernet_GAT1, "192", "192") \
    TEXT(Ethernet_GAT2, "168", "168") \
    TEXT(Ethernet_GAT3, "0", "0") \
    TEXT(Ethernet_GAT4, "1", "1") \
    SWITCH(Ethernet_EN_GAT) \
    TEXT(Ethernet_TCP_Port, "10001", "10001") \
    TEXT(Ethernet_UDP_Port, "10001", "10001") \
    INDEX(WiFi_Type, 2, 0, 0) \
    TEXT(WiFi_IP1, "192", "192") \
    TEXT(WiFi_IP2, "168", "168") \
    TEXT(WiFi_IP3, "0", "0") \
    TEXT(WiFi_IP4, "100", "100") \
    TEXT(WiFi_SM1, "255", "255") \
    TEXT(WiFi_SM2, "255", "255") \
    TEXT(WiFi_SM3, "255", "255") \
    TEXT(WiFi_SM4, "0", "0") \
    NUM_SWITCH(WiFi_EN_Gateway) \
    TEXT(WiFi_GAT1, "192", "192") \
    TEXT(WiFi_GAT2, "168", "168") \
    TEXT(WiFi_GAT3, "0", "0") \
    TEXT(WiFi_GAT4, "1", "1") \
    TEXT(WiFi_IP2_IP1, "192", "192") \
    TEXT(WiFi_IP2_IP2, "168", "168") \
    TEXT(WiFi_IP2_IP3, "0", "0") \
    TEXT(WiFi_IP2_IP4, "110", "110") \
    TEXT(WiFi_IP2_SM1, "255", "255") \
    TEXT(WiFi_IP2_SM2, "255", "255") \
    TEXT(WiFi_IP2_SM3, "255", "255") \
    TEXT(WiFi_IP2_SM4, "0", "0") \
    NUM_SWITCH(WiFi_IP2_EN_Gateway) \
    TEXT(WiFi_IP2_GAT1, "192", "192") \
    TEXT(WiFi_IP2_GAT2, "168", "168") \
    TEXT(WiFi_IP2_GAT3, "0", "0") \
    TEXT(WiFi_IP2_GAT4, "1", "1") \
    TEXT(WiFi_SSID, "", "") \
    TEXT(WiFi_PWD, "", "") \
    INDEX(WiFi_Secure_Type, 4, 0, 0) \
    NUM_SWITCH(WiFi_EN_DHCP) \
    TEXT(WiFi_DHCP_First_IP1, "192", "192") \
    TEXT(WiFi_DHCP_First_IP2, "168", "168") \
    TEXT(WiFi_DHCP_First_IP3, "0", "0") \
    TEXT(WiFi_DHCP_First_IP4, "200", "200") \
    TEXT(WiFi_DHCP_SM1, "255", "255") \
    TEXT(WiFi_DHCP_SM2, "255", "255") \
    TEXT(WiFi_DHCP_SM3, "255", "255") \
    TEXT(WiFi_DHCP_SM4, "0", "0") \
    TEXT(WiFi_Lease_Time, "86400", "86400") \
    INDEX(WiFi_Max_Client, 10, 0, 0) \
    INDEX(WiFi_Channel, 12, 1, 1) \
    NUM_SWITCH(TLS_Enable) \
    NUM_SWITCH(TLS_En_Server_Auth) \
    TEXT(TLS_Server_Auth_Certificate, "", "") \
    NUM_SWITCH(TLS_En_Client_Auth) \
    TEXT(TLS_Client_Auth_Certificate, "", "") \
    TEXT(TLS_Client_Auth_Key, "", "") \
    TEXT(TLS_Client_Auth_Key_Password, "", "") \
    TEXT(NTP_Server_URL, "", "") \
    TEXT(NTP_Poll_Time, "", "") \
    TEXT(GSM_GPRS_PIN, "", "") \
    TEXT(GSM_GPRS_APN, "", "") \
    ENTRY(GSM_GPRS_AUTHTYPE) \
    TEXT(GSM_GPRS_USERNAME, "", "") \
    TEXT(GSM_GPRS_PASSWORD, "", "")

// The entries of the GSM authentication list, as stored in the file.
inline const QStringList Gsm_Auth_Types = {QStringLiteral("None"), QStringLiteral("PAP"), QStringLiteral("CHAP"),
    QStringLiteral("PAP or CHAP")};

// Numbers are held as the texts the user typed; the defaults are the no-file
// defaults.
struct ParGen {
#define VELOTA_TEXT(name, no_file, missing) QString name = QStringLiteral(no_file);
#define VELOTA_SWITCH(name) bool name = false;
#define VELOTA_INDEX(name, entries, def, unreadable) int name = def;
#define VELOTA_ENTRY(name) QString name = QStringLiteral("None");
    VELOTA_PARGEN_FIELDS(VELOTA_TEXT, VELOTA_SWITCH, VELOTA_SWITCH, VELOTA_INDEX, VELOTA_ENTRY)
#undef VELOTA_TEXT
#undef VELOTA_SWITCH
#undef VELOTA_INDEX
#undef VELOTA_ENTRY

    bool operator==(const ParGen&) const = default;
};

inline constexpr int ParGen_Field_Count = 105;

// Larger than any file the tool writes, certificates and key included.
inline constexpr qint64 ParGen_Max_File_Size = 64 * 1024 * 1024;

// Reads the file; a missing file gives the no-file defaults. A file that is
// not well-formed XML, is not a regular file, is too large or cannot be read
// also gives the no-file defaults, with the reason in error (when given) so
// the caller can report it before anything is written.
ParGen Read_ParGen(const QString& path, QString* error = nullptr);

// The same from bytes already in memory; name is used in the error text.
ParGen Read_ParGen_Bytes(const QByteArray& bytes, const QString& name, QString* error = nullptr);

// Fills a record from a parsed document: each field missing from the root
// (the first top-level node) takes its missing-element default.
ParGen Parse_ParGen(const pugi::xml_document& doc);

// The whole file: the root with all 105 elements, then the version comment.
QByteArray ParGen_Document(const ParGen& values);

// Replaces the file; on failure error holds the reason and the old file stays.
bool Write_ParGen(const QString& path, const ParGen& values, QString* error = nullptr);

} // namespace velota
