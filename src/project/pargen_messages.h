#pragma once
// The messages of the rules on ParGen.xml that the editor's OK, the compile
// and check share, so each names the field and its panel in the same words.

namespace velota {

// Added for the MQTT session fields.
inline constexpr int Msg_MQTT_Server_URL_Required = 5300;
inline constexpr int Msg_MQTT_Server_Port_Range = 5301;
inline constexpr int Msg_MQTT_Keep_Alive_Range = 5302;
inline constexpr int Msg_MQTT_ASync_Send_Time_Range = 5303;

// check's warnings about what a save or the compile changes; %1 is the file
// and %2 the key.
inline constexpr int Msg_Warn_Editor_Saves = 5304;      // %3 the text, %4 what the editor saves
inline constexpr int Msg_Warn_Unknown_Element = 5305;   // %2 the element's name
inline constexpr int Msg_Warn_Compile_Default = 5306;   // %3 the text, %4 the compile's default
inline constexpr int Msg_Warn_Compile_Low_Bits = 5307;  // %3 the text
inline constexpr int Msg_Warn_Compile_Zero = 5308;      // %3 the text
inline constexpr int Msg_Warn_Compile_Off = 5309;       // %3 the text
inline constexpr int Msg_Warn_Image_Changes = 5310;     // appended to 5304
inline constexpr int Msg_Warn_Missing_Differs = 5311;   // %3 the compile's default, %4 what the editor saves
inline constexpr int Msg_Warn_Text_Cut = 5312;          // %3 the text, %4 how many characters the field keeps
inline constexpr int Msg_Warn_Text_Bytes = 5313;        // %3 the text

// The editor's range messages the compile repeats for the same fields: the
// first byte of each address, the others follow one by one.
inline constexpr int Msg_Ethernet_IP1 = 576;
inline constexpr int Msg_Ethernet_SM1 = 580;
inline constexpr int Msg_Ethernet_GAT1 = 584;
inline constexpr int Msg_Ethernet_TCP_Port = 642;
inline constexpr int Msg_Ethernet_UDP_Port = 643;
inline constexpr int Msg_NTP_Poll_Time = 618;
inline constexpr int Msg_Primary_DNS1 = 5179;
// 5183 .. 5186 named the Wi-Fi connection for the cable's secondary DNS.
inline constexpr int Msg_Secondary_DNS1 = 5570;
inline constexpr int Msg_AP_IP1 = 5187;
inline constexpr int Msg_AP_SM1 = 5191;
inline constexpr int Msg_AP_GAT1 = 5195;
inline constexpr int Msg_AP_DHCP_First_IP1 = 5199;
inline constexpr int Msg_AP_DHCP_SM1 = 5203;
inline constexpr int Msg_AP_Lease_Time = 5207;
inline constexpr int Msg_Station_IP1 = 5208;
inline constexpr int Msg_Station_SM1 = 5212;
inline constexpr int Msg_Station_GAT1 = 5216;
inline constexpr int Msg_Station2_IP1 = 5220;
inline constexpr int Msg_Station2_SM1 = 5224;
inline constexpr int Msg_Station2_GAT1 = 5228;

} // namespace velota
