#pragma once
// Message numbers of the parameter editor's own texts added to the table:
// the certificate loading, the broker test and the captions once fixed in code.

namespace velota {

inline constexpr int Msg_PG_Load_From_File = 5460;
inline constexpr int Msg_PG_Load_From_File_Title = 5461;
inline constexpr int Msg_PG_Pem_Files = 5462;
inline constexpr int Msg_PG_Tls_Warning = 5463;
inline constexpr int Msg_PG_No_Such_File = 5464;
inline constexpr int Msg_PG_Broker_Test_Title = 5465;
inline constexpr int Msg_PG_Broker_Test_Close = 5466;
inline constexpr int Msg_PG_Broker_Test_Connecting = 5467;
inline constexpr int Msg_PG_Test_Connection = 5468;
inline constexpr int Msg_PG_Test_Connection_Hint = 5469;
inline constexpr int Msg_PG_Select_Device_Item1 = 5470;
inline constexpr int Msg_PG_Select_Device_Item2 = 5471;
inline constexpr int Msg_PG_Select_Device_Item3 = 5472;
inline constexpr int Msg_PG_Ethernet_TCP_Port = 5473;
inline constexpr int Msg_PG_Ethernet_UDP_Port = 5474;

} // namespace velota
