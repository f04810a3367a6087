#pragma once
// Bank 2: the MQTT configuration as the compile holds it before it is laid
// out. Every _Add field and every Address is an offset within bank 2 until
// the serialiser turns it into a device address (0x80000 + offset).

#include <QList>
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace velota {

inline constexpr qsizetype Bank2_Header_Size = 213;
inline constexpr uint32_t Shared_Empty_Text = 212; // the 0 byte closing the header
inline constexpr qsizetype Bank2_Max_Size = 524288;
inline constexpr qsizetype Subscribe_Entry_Size = 27;
inline constexpr qsizetype Publish_Entry_Size = 49;
inline constexpr qsizetype Descriptor_Size = 12;

// A text referenced by a 12-byte descriptor; an empty text is a null
// reference (Address and Len 0).
struct TMQTTString {
    QByteArray CString;
    uint32_t Address = 0;
    int32_t Len = 0; // UTF-8 bytes without the closing 0
};

struct TMQTTPacket_WillOption {
    std::array<char, 4> Struct_ID = {'M', 'Q', 'T', 'W'};
    int32_t Struct_Version = 0;
    TMQTTString TopicName;
    TMQTTString WillMessage;
    uint8_t Retained = 0;
    uint8_t QoS = 0;
};

struct TMQTTPacket_ConnectData {
    std::array<char, 4> Struct_ID = {'M', 'Q', 'T', 'C'};
    int32_t Struct_Version = 0;
    uint8_t MQTTVersion = 4;
    TMQTTString ClientID;
    uint16_t KeepAliveInterval = 0;
    uint8_t CleanSession = 0;
    uint8_t WillFlag = 0;
    TMQTTPacket_WillOption Will;
    TMQTTString Username;
    TMQTTString Password;
};

struct TMQTTPacket_OnConnectOptions {
    TMQTTString topicName;
    TMQTTString conn_message;
    uint8_t reteined = 0;
    uint8_t qos = 0;
};

// Texts held with an _Add field point at the shared empty text when empty.
struct TMQTT_Subscribe_Data {
    uint32_t Position = 0;
    uint32_t Length = 0;
    uint32_t Type_SubData = 0;
    QByteArray Input_Template;
    uint32_t Input_Template_Add = 0;
    QByteArray Output_Template;
    uint32_t Output_Template_Add = 0;
    uint32_t IP_Address = 0; // a·2^24 + b·2^16 + c·2^8 + d
    uint16_t Port = 0;
    uint8_t Proto = 0; // 1 = UDP
};

struct TMQTT_Publish_Data {
    QByteArray Description;
    uint32_t Desc_Add = 0;
    TMQTTString Publish_Topic;
    uint8_t Retained = 0;
    int32_t QoS = 0;
    QByteArray Input_Template;
    uint32_t Input_Template_Add = 0;
    QByteArray Output_Template;
    uint32_t Output_Template_Add = 0;
    uint32_t Source_IP_Address = 0;
    uint32_t Position = 0;
    uint16_t Length = 0;
    uint16_t Type_Data = 0;
    uint32_t Timer = 0;   // milliseconds, only with Options bit 2
    uint32_t Options = 0; // bit 0 on change, bit 1 on command, bit 2 on timer
};

inline constexpr uint32_t Publish_On_Change = 1u << 0;
inline constexpr uint32_t Publish_On_Command = 1u << 1;
inline constexpr uint32_t Publish_On_Timer = 1u << 2;

// The member initialisers are the record's defaults.
struct TMQTT {
    uint32_t Mode = 0;
    uint32_t Time_Poll = 0;
    QByteArray Server_Address;
    uint32_t Server_Address_Add = 0;
    uint16_t Server_Port = 0;
    TMQTTPacket_ConnectData Connect_Data;
    int32_t Topic_Filter_Count = 0;
    QList<TMQTTString> Topic_Filters;
    uint32_t Topic_Filters_Add = 0;
    QList<int32_t> Topic_Filter_QoS;
    uint32_t Topic_Filter_QoS_Add = 0;
    QList<TMQTT_Subscribe_Data> Subscribe_Data;
    uint32_t Subscribe_Data_Add = 0;
    int32_t Publish_Topic_Count = 0;
    QList<TMQTT_Publish_Data> Publish_Data;
    uint32_t Publish_Data_Add = 0;
    uint32_t TLS_Flag = 0;
    uint32_t TLS_Server_Authentication = 0;
    QByteArray TLS_Server_Cert;
    uint32_t TLS_Server_Cert_Len = 0;
    uint32_t TLS_Server_Cert_Add = 0;
    uint32_t TLS_Client_Authentication = 0;
    QByteArray TLS_Client_Cert;
    uint32_t TLS_Client_Cert_Len = 0;
    uint32_t TLS_Client_Cert_Add = 0;
    QByteArray TLS_Client_Key;
    uint32_t TLS_Client_Key_Len = 0;
    uint32_t TLS_Client_Key_Add = 0;
    uint32_t TLS_Client_Key_Password = 0;
    QByteArray TLS_Client_Key_Pass;
    uint32_t TLS_Client_Key_Add_Pass = 0;
    QByteArray NTP_Server_Address;
    uint32_t NTP_Server_Address_Add = 0;
    uint32_t NTP_Server_Poll = 0;
    uint8_t onconnectFlag = 0;
    TMQTTPacket_OnConnectOptions onconnect;
    TMQTTString topic_answer_dali;
};

} // namespace velota
