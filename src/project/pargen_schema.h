#pragma once
// The schema of ParGen.xml: one row per element, in file order. Every other
// file reaches a parameter through this table (the editor's record, its
// reading and writing, the compile, check), so a key is spelled here only.
// Adding a parameter is one row here plus its widget in the editor.

#include <QString>
#include <cstdint>

namespace velota {

// The largest number an image field takes. A u32 field takes every number the
// whole-number rule reads that is not negative.
inline constexpr int64_t Image_U8 = 255;
inline constexpr int64_t Image_U16 = 65535;
inline constexpr int64_t Image_U32 = INT32_MAX;

// KEY(X, name, kind, entries, no_file, missing, compile, compile_default, image, row)
//   X          passed through for the caller (see VELOTA_PARGEN_FIELDS)
//   kind       how the editor holds it:
//                TEXT        a text (numbers too, as typed)
//                SWITCH      true only for the text "1"
//                NUM_SWITCH  true when the text reads as the whole number 1
//                INDEX       a list position, "-1" for none; entries is the list's length
//                ENTRY       the GSM authentication, stored by its entry text
//   no_file    the editor's value when there is no file
//   missing    the editor's value when the element is missing; an INDEX whose
//              text does not read takes it too
//   compile    how the compile reads it:
//                TEXT    the text unchanged
//                FLAG    on only for the text "1"
//                NUMBER  a whole number; missing or unreadable: compile_default
//                UP_TO   a whole number from 0 to image, anything else 0
//                UNUSED  never reaches the image
//   compile_default  the compile's value when the element is missing; note
//              where it differs from the editor's (the secondary DNS, the
//              client count, the NTP poll time, the asynchronous send time)
//   image      the largest number its image field takes (NUMBER, UP_TO)
//   row        the editor's row that shows it (PG_Row, params/pargen_layout.h)
#define VELOTA_PARGEN_SCHEMA(KEY, X) \
    KEY(X, Select_Device,                 INDEX,     3,  "0",     "0",     UNUSED,0,     0,         Select_Device) \
    KEY(X, Eth_Conn_Device_Name,          TEXT,      0,  "",      "",      TEXT,  0,     0,         Eth_Conn_Device_Name) \
    KEY(X, Eth_Conn_DHCP_Cable,           SWITCH,    0,  "0",     "0",     FLAG,  0,     0,         Eth_Conn_DHCP_Cable) \
    KEY(X, Eth_Conn_DHCP_WiFi,            SWITCH,    0,  "0",     "0",     FLAG,  0,     0,         Eth_Conn_DHCP_WiFi) \
    KEY(X, Eth_Conn_Enable_DNS,           SWITCH,    0,  "0",     "0",     FLAG,  0,     0,         Eth_Conn_Enable_DNS) \
    KEY(X, Eth_Conn_Primary_DNS1,         TEXT,      0,  "8",     "8",     NUMBER,8,     Image_U8,  Eth_Conn_Primary_DNS) \
    KEY(X, Eth_Conn_Primary_DNS2,         TEXT,      0,  "8",     "8",     NUMBER,8,     Image_U8,  Eth_Conn_Primary_DNS) \
    KEY(X, Eth_Conn_Primary_DNS3,         TEXT,      0,  "8",     "8",     NUMBER,8,     Image_U8,  Eth_Conn_Primary_DNS) \
    KEY(X, Eth_Conn_Primary_DNS4,         TEXT,      0,  "8",     "8",     NUMBER,8,     Image_U8,  Eth_Conn_Primary_DNS) \
    KEY(X, Eth_Conn_Secondary_DNS1,       TEXT,      0,  "8",     "8",     NUMBER,8,     Image_U8,  Eth_Conn_Secondary_DNS) \
    KEY(X, Eth_Conn_Secondary_DNS2,       TEXT,      0,  "8",     "8",     NUMBER,8,     Image_U8,  Eth_Conn_Secondary_DNS) \
    KEY(X, Eth_Conn_Secondary_DNS3,       TEXT,      0,  "8",     "8",     NUMBER,4,     Image_U8,  Eth_Conn_Secondary_DNS) \
    KEY(X, Eth_Conn_Secondary_DNS4,       TEXT,      0,  "8",     "8",     NUMBER,4,     Image_U8,  Eth_Conn_Secondary_DNS) \
    KEY(X, MQTT_Server_URL,               TEXT,      0,  "",      "",      TEXT,  0,     0,         MQTT_Server_URL) \
    KEY(X, MQTT_Server_Port,              TEXT,      0,  "1883",  "1883",  NUMBER,1883,  Image_U16, MQTT_Server_Port) \
    KEY(X, MQTT_Client_ID,                TEXT,      0,  "",      "",      TEXT,  0,     0,         MQTT_Client_ID) \
    KEY(X, MQTT_Keep_Alive,               TEXT,      0,  "",      "",      NUMBER,0,     Image_U16, MQTT_Keep_Alive) \
    KEY(X, MQTT_Clean_Session,            SWITCH,    0,  "0",     "0",     UP_TO, 0,     1,         MQTT_Clean_Session) \
    KEY(X, MQTT_WillFlag,                 SWITCH,    0,  "0",     "0",     UP_TO, 0,     1,         MQTT_WillFlag) \
    KEY(X, MQTT_Will_Topic_Name,          TEXT,      0,  "",      "",      TEXT,  0,     0,         MQTT_Will_Topic_Name) \
    KEY(X, MQTT_Will_Message,             TEXT,      0,  "",      "",      TEXT,  0,     0,         MQTT_Will_Message) \
    KEY(X, MQTT_Will_Retained,            SWITCH,    0,  "0",     "0",     UP_TO, 0,     1,         MQTT_Will_Retained) \
    KEY(X, MQTT_Will_QoS,                 INDEX,     3,  "0",     "0",     UP_TO, 0,     2,         MQTT_Will_QoS) \
    KEY(X, MQTT_PublishTopicConnection,   SWITCH,    0,  "0",     "0",     UP_TO, 0,     1,         MQTT_PublishTopicConnection) \
    KEY(X, MQTT_Connection_Topic_Name,    TEXT,      0,  "",      "",      TEXT,  0,     0,         MQTT_Connection_Topic_Name) \
    KEY(X, MQTT_Connection_Message,       TEXT,      0,  "",      "",      TEXT,  0,     0,         MQTT_Connection_Message) \
    KEY(X, MQTT_Connection_Retained,      SWITCH,    0,  "0",     "0",     UP_TO, 0,     1,         MQTT_Connection_Retained) \
    KEY(X, MQTT_Username,                 TEXT,      0,  "",      "",      TEXT,  0,     0,         MQTT_Username) \
    KEY(X, MQTT_Password,                 TEXT,      0,  "",      "",      TEXT,  0,     0,         MQTT_Password) \
    KEY(X, MQTT_ASync_Send_Time,          TEXT,      0,  "10",    "",      NUMBER,10,    Image_U32, MQTT_ASync_Send_Time) \
    KEY(X, MQTT_Topic_DALI_Answer,        TEXT,      0,  "",      "",      UNUSED,0,     0,         MQTT_Topic_DALI_Answer) \
    KEY(X, MQTT_Enable_Reprogram,         SWITCH,    0,  "0",     "0",     UNUSED,0,     0,         MQTT_Enable_Reprogram) \
    KEY(X, MQTT_Reprogram_Topic,          TEXT,      0,  "",      "",      UNUSED,0,     0,         MQTT_Reprogram_Topic) \
    KEY(X, MQTT_Reprogram_Value,          TEXT,      0,  "",      "",      UNUSED,0,     0,         MQTT_Reprogram_Value) \
    KEY(X, Ethernet_IP1,                  TEXT,      0,  "192",   "192",   NUMBER,192,   Image_U8,  Ethernet_IP) \
    KEY(X, Ethernet_IP2,                  TEXT,      0,  "168",   "168",   NUMBER,168,   Image_U8,  Ethernet_IP) \
    KEY(X, Ethernet_IP3,                  TEXT,      0,  "0",     "0",     NUMBER,0,     Image_U8,  Ethernet_IP) \
    KEY(X, Ethernet_IP4,                  TEXT,      0,  "10",    "10",    NUMBER,10,    Image_U8,  Ethernet_IP) \
    KEY(X, Ethernet_SM1,                  TEXT,      0,  "255",   "255",   NUMBER,255,   Image_U8,  Ethernet_SM) \
    KEY(X, Ethernet_SM2,                  TEXT,      0,  "255",   "255",   NUMBER,255,   Image_U8,  Ethernet_SM) \
    KEY(X, Ethernet_SM3,                  TEXT,      0,  "255",   "255",   NUMBER,255,   Image_U8,  Ethernet_SM) \
    KEY(X, Ethernet_SM4,                  TEXT,      0,  "0",     "0",     NUMBER,0,     Image_U8,  Ethernet_SM) \
    KEY(X, Ethernet_GAT1,                 TEXT,      0,  "192",   "192",   NUMBER,192,   Image_U8,  Ethernet_GAT) \
    KEY(X, Ethernet_GAT2,                 TEXT,      0,  "168",   "168",   NUMBER,168,   Image_U8,  Ethernet_GAT) \
    KEY(X, Ethernet_GAT3,                 TEXT,      0,  "0",     "0",     NUMBER,0,     Image_U8,  Ethernet_GAT) \
    KEY(X, Ethernet_GAT4,                 TEXT,      0,  "1",     "1",     NUMBER,1,     Image_U8,  Ethernet_GAT) \
    KEY(X, Ethernet_EN_GAT,               SWITCH,    0,  "0",     "0",     FLAG,  0,     0,         Ethernet_GAT) \
    KEY(X, Ethernet_TCP_Port,             TEXT,      0,  "10001", "10001", NUMBER,10001, Image_U16, Ethernet_TCP_Port) \
    KEY(X, Ethernet_UDP_Port,             TEXT,      0,  "10001", "10001", NUMBER,10001, Image_U16, Ethernet_UDP_Port) \
    KEY(X, WiFi_Type,                     INDEX,     2,  "0",     "0",     NUMBER,0,     Image_U8,  WiFi_Type) \
    KEY(X, WiFi_IP1,                      TEXT,      0,  "192",   "192",   NUMBER,192,   Image_U8,  WiFi_IP) \
    KEY(X, WiFi_IP2,                      TEXT,      0,  "168",   "168",   NUMBER,168,   Image_U8,  WiFi_IP) \
    KEY(X, WiFi_IP3,                      TEXT,      0,  "0",     "0",     NUMBER,0,     Image_U8,  WiFi_IP) \
    KEY(X, WiFi_IP4,                      TEXT,      0,  "100",   "100",   NUMBER,100,   Image_U8,  WiFi_IP) \
    KEY(X, WiFi_SM1,                      TEXT,      0,  "255",   "255",   NUMBER,255,   Image_U8,  WiFi_SM) \
    KEY(X, WiFi_SM2,                      TEXT,      0,  "255",   "255",   NUMBER,255,   Image_U8,  WiFi_SM) \
    KEY(X, WiFi_SM3,                      TEXT,      0,  "255",   "255",   NUMBER,255,   Image_U8,  WiFi_SM) \
    KEY(X, WiFi_SM4,                      TEXT,      0,  "0",     "0",     NUMBER,0,     Image_U8,  WiFi_SM) \
    KEY(X, WiFi_EN_Gateway,               NUM_SWITCH,0,  "0",     "0",     FLAG,  0,     0,         WiFi_GAT) \
    KEY(X, WiFi_GAT1,                     TEXT,      0,  "192",   "192",   NUMBER,192,   Image_U8,  WiFi_GAT) \
    KEY(X, WiFi_GAT2,                     TEXT,      0,  "168",   "168",   NUMBER,168,   Image_U8,  WiFi_GAT) \
    KEY(X, WiFi_GAT3,                     TEXT,      0,  "0",     "0",     NUMBER,0,     Image_U8,  WiFi_GAT) \
    KEY(X, WiFi_GAT4,                     TEXT,      0,  "1",     "1",     NUMBER,1,     Image_U8,  WiFi_GAT) \
    KEY(X, WiFi_IP2_IP1,                  TEXT,      0,  "192",   "192",   NUMBER,192,   Image_U8,  WiFi_IP2_IP) \
    KEY(X, WiFi_IP2_IP2,                  TEXT,      0,  "168",   "168",   NUMBER,168,   Image_U8,  WiFi_IP2_IP) \
    KEY(X, WiFi_IP2_IP3,                  TEXT,      0,  "0",     "0",     NUMBER,0,     Image_U8,  WiFi_IP2_IP) \
    KEY(X, WiFi_IP2_IP4,                  TEXT,      0,  "110",   "110",   NUMBER,110,   Image_U8,  WiFi_IP2_IP) \
    KEY(X, WiFi_IP2_SM1,                  TEXT,      0,  "255",   "255",   NUMBER,255,   Image_U8,  WiFi_IP2_SM) \
    KEY(X, WiFi_IP2_SM2,                  TEXT,      0,  "255",   "255",   NUMBER,255,   Image_U8,  WiFi_IP2_SM) \
    KEY(X, WiFi_IP2_SM3,                  TEXT,      0,  "255",   "255",   NUMBER,255,   Image_U8,  WiFi_IP2_SM) \
    KEY(X, WiFi_IP2_SM4,                  TEXT,      0,  "0",     "0",     NUMBER,0,     Image_U8,  WiFi_IP2_SM) \
    KEY(X, WiFi_IP2_EN_Gateway,           NUM_SWITCH,0,  "0",     "0",     FLAG,  0,     0,         WiFi_IP2_GAT) \
    KEY(X, WiFi_IP2_GAT1,                 TEXT,      0,  "192",   "192",   NUMBER,192,   Image_U8,  WiFi_IP2_GAT) \
    KEY(X, WiFi_IP2_GAT2,                 TEXT,      0,  "168",   "168",   NUMBER,168,   Image_U8,  WiFi_IP2_GAT) \
    KEY(X, WiFi_IP2_GAT3,                 TEXT,      0,  "0",     "0",     NUMBER,0,     Image_U8,  WiFi_IP2_GAT) \
    KEY(X, WiFi_IP2_GAT4,                 TEXT,      0,  "1",     "1",     NUMBER,1,     Image_U8,  WiFi_IP2_GAT) \
    KEY(X, WiFi_SSID,                     TEXT,      0,  "",      "",      TEXT,  0,     0,         WiFi_SSID) \
    KEY(X, WiFi_PWD,                      TEXT,      0,  "",      "",      TEXT,  0,     0,         WiFi_PWD) \
    KEY(X, WiFi_Secure_Type,              INDEX,     4,  "0",     "0",     NUMBER,0,     Image_U8,  WiFi_Secure_Type) \
    KEY(X, WiFi_EN_DHCP,                  NUM_SWITCH,0,  "0",     "0",     NUMBER,0,     Image_U8,  WiFi_EN_DHCP) \
    KEY(X, WiFi_DHCP_First_IP1,           TEXT,      0,  "192",   "192",   NUMBER,192,   Image_U8,  WiFi_DHCP_First_IP) \
    KEY(X, WiFi_DHCP_First_IP2,           TEXT,      0,  "168",   "168",   NUMBER,168,   Image_U8,  WiFi_DHCP_First_IP) \
    KEY(X, WiFi_DHCP_First_IP3,           TEXT,      0,  "0",     "0",     NUMBER,0,     Image_U8,  WiFi_DHCP_First_IP) \
    KEY(X, WiFi_DHCP_First_IP4,           TEXT,      0,  "200",   "200",   NUMBER,200,   Image_U8,  WiFi_DHCP_First_IP) \
    KEY(X, WiFi_DHCP_SM1,                 TEXT,      0,  "255",   "255",   NUMBER,255,   Image_U8,  WiFi_DHCP_SM) \
    KEY(X, WiFi_DHCP_SM2,                 TEXT,      0,  "255",   "255",   NUMBER,255,   Image_U8,  WiFi_DHCP_SM) \
    KEY(X, WiFi_DHCP_SM3,                 TEXT,      0,  "255",   "255",   NUMBER,255,   Image_U8,  WiFi_DHCP_SM) \
    KEY(X, WiFi_DHCP_SM4,                 TEXT,      0,  "0",     "0",     NUMBER,0,     Image_U8,  WiFi_DHCP_SM) \
    KEY(X, WiFi_Lease_Time,               TEXT,      0,  "86400", "86400", NUMBER,86400, Image_U32, WiFi_Lease_Time) \
    KEY(X, WiFi_Max_Client,               INDEX,     10, "0",     "0",     NUMBER,9,     Image_U8,  WiFi_Max_Client) \
    KEY(X, WiFi_Channel,                  INDEX,     12, "1",     "1",     NUMBER,1,     Image_U8,  WiFi_Channel) \
    KEY(X, TLS_Enable,                    NUM_SWITCH,0,  "0",     "0",     NUMBER,0,     Image_U32, TLS_Enable) \
    KEY(X, TLS_En_Server_Auth,            NUM_SWITCH,0,  "0",     "0",     NUMBER,0,     Image_U32, TLS_En_Server_Auth) \
    KEY(X, TLS_Server_Auth_Certificate,   TEXT,      0,  "",      "",      TEXT,  0,     0,         TLS_Server_Auth_Certificate) \
    KEY(X, TLS_En_Client_Auth,            NUM_SWITCH,0,  "0",     "0",     NUMBER,0,     Image_U32, TLS_En_Client_Auth) \
    KEY(X, TLS_Client_Auth_Certificate,   TEXT,      0,  "",      "",      TEXT,  0,     0,         TLS_Client_Auth_Certificate) \
    KEY(X, TLS_Client_Auth_Key,           TEXT,      0,  "",      "",      TEXT,  0,     0,         TLS_Client_Auth_Key) \
    KEY(X, TLS_Client_Auth_Key_Password,  TEXT,      0,  "",      "",      TEXT,  0,     0,         TLS_Client_Auth_Key_Password) \
    KEY(X, NTP_Server_URL,                TEXT,      0,  "",      "",      TEXT,  0,     0,         NTP_Server_URL) \
    KEY(X, NTP_Poll_Time,                 TEXT,      0,  "",      "",      NUMBER,1000,  Image_U32, NTP_Poll_Time) \
    KEY(X, GSM_GPRS_PIN,                  TEXT,      0,  "",      "",      TEXT,  0,     0,         GSM_GPRS_PIN) \
    KEY(X, GSM_GPRS_APN,                  TEXT,      0,  "",      "",      TEXT,  0,     0,         GSM_GPRS_APN) \
    KEY(X, GSM_GPRS_AUTHTYPE,             ENTRY,     0,  "None",  "None",  TEXT,  0,     0,         GSM_GPRS_AUTHTYPE) \
    KEY(X, GSM_GPRS_USERNAME,             TEXT,      0,  "",      "",      TEXT,  0,     0,         GSM_GPRS_USERNAME) \
    KEY(X, GSM_GPRS_PASSWORD,             TEXT,      0,  "",      "",      TEXT,  0,     0,         GSM_GPRS_PASSWORD)

// The editor's record as lines of its five kinds, for the code that walks
// every field:
//   TEXT(name, no-file default, missing-element default)
//   SWITCH(name), NUM_SWITCH(name)
//   INDEX(name, entries, default, unreadable)
//   ENTRY(name)
#define VELOTA_PARGEN_FIELDS(TEXT, SWITCH, NUM_SWITCH, INDEX, ENTRY) \
    VELOTA_PARGEN_SCHEMA(VELOTA_PG_FIELD, (TEXT, SWITCH, NUM_SWITCH, INDEX, ENTRY))

#define VELOTA_PG_FIELD(X, name, kind, entries, no_file, missing, compile, compile_default, image, row) \
    VELOTA_PG_FIELD_##kind(X, name, entries, no_file, missing)
#define VELOTA_PG_PICK_TEXT(T, S, N, I, E) T
#define VELOTA_PG_PICK_SWITCH(T, S, N, I, E) S
#define VELOTA_PG_PICK_NUM_SWITCH(T, S, N, I, E) N
#define VELOTA_PG_PICK_INDEX(T, S, N, I, E) I
#define VELOTA_PG_PICK_ENTRY(T, S, N, I, E) E
#define VELOTA_PG_FIELD_TEXT(X, name, entries, no_file, missing) VELOTA_PG_PICK_TEXT X(name, no_file, missing)
#define VELOTA_PG_FIELD_SWITCH(X, name, entries, no_file, missing) VELOTA_PG_PICK_SWITCH X(name)
#define VELOTA_PG_FIELD_NUM_SWITCH(X, name, entries, no_file, missing) VELOTA_PG_PICK_NUM_SWITCH X(name)
#define VELOTA_PG_FIELD_INDEX(X, name, entries, no_file, missing) \
    VELOTA_PG_PICK_INDEX X(name, entries, ::velota::Schema_Index(no_file), ::velota::Schema_Index(missing))
#define VELOTA_PG_FIELD_ENTRY(X, name, entries, no_file, missing) VELOTA_PG_PICK_ENTRY X(name)

// An INDEX default as written in the table.
constexpr int Schema_Index(const char* text)
{
    int value = 0;
    for (; *text; ++text)
        value = value * 10 + (*text - '0');
    return value;
}

// Every key, in file order.
enum class PG_Key {
#define VELOTA_PG_ENUM(X, name, ...) name,
    VELOTA_PARGEN_SCHEMA(VELOTA_PG_ENUM, ~)
#undef VELOTA_PG_ENUM
};

inline constexpr int ParGen_Field_Count = 0
#define VELOTA_PG_COUNT(X, name, ...) +1
    VELOTA_PARGEN_SCHEMA(VELOTA_PG_COUNT, ~)
#undef VELOTA_PG_COUNT
    ;

enum class PG_Kind { TEXT, SWITCH, NUM_SWITCH, INDEX, ENTRY };
enum class PG_Compile { TEXT, FLAG, NUMBER, UP_TO, UNUSED };

// One row of the table as data.
struct PG_Key_Info {
    const char* Name;
    PG_Kind Kind;
    int Entries;
    const char* No_File;
    const char* Missing;
    PG_Compile Compile;
    int32_t Compile_Default;
    int64_t Image;
};

const PG_Key_Info& Key_Info(PG_Key key);
inline const char* Key_Name(PG_Key key) { return Key_Info(key).Name; }

// The key named so; false for a name that is no key.
bool Find_Key(const char* name, PG_Key& key);

} // namespace velota
