#pragma once
// The sentences of the certificate reader and the broker session come from
// the program's message table. In the window program that work runs in the
// module, which has no table of its own, so the program hands it the way to
// its table.

#include <QString>

namespace velota::online {

using Text_Source = QString (*)(int index);

// Where Text takes its sentences.
void Set_Text_Source(Text_Source source);

// Message N of the program's table.
QString Text(int index);

inline constexpr int Msg_Broker_Will_Without_Topic = 5475;
inline constexpr int Msg_Broker_Empty_Client_Id = 5484;
inline constexpr int Msg_Broker_No_Answer_Error = 5485;
inline constexpr int Msg_Broker_Closed = 5491;
inline constexpr int Msg_Broker_Failed = 5522;
inline constexpr int Msg_Broker_Tls_Failure = 5523;
inline constexpr int Msg_Tls_Certificate_N = 5527;
inline constexpr int Msg_Tls_Certificate_Facts = 5528;
inline constexpr int Msg_Tls_Expired = 5529;
inline constexpr int Msg_Tls_Not_Yet_Valid = 5530;
inline constexpr int Msg_Tls_Expires_Soon = 5531;
inline constexpr int Msg_Tls_No_Key = 5532;
inline constexpr int Msg_Tls_Key_Needs_Password = 5533;
inline constexpr int Msg_Tls_Key_Password_Wrong = 5534;
inline constexpr int Msg_Tls_Key_Unreadable = 5535;
inline constexpr int Msg_Tls_Key_Facts = 5536;
inline constexpr int Msg_Tls_Encrypted = 5537;
inline constexpr int Msg_Tls_Not_Encrypted = 5538;
inline constexpr int Msg_Tls_No_Certificate = 5539;
inline constexpr int Msg_Tls_Key_Mismatch = 5540;
inline constexpr int Msg_Tls_Reader_Missing = 5541;
inline constexpr int Msg_Broker_Library_Missing = 5542;
inline constexpr int Msg_Broker_No_Address = 5543;
inline constexpr int Msg_Broker_Not_Resolved = 5544;
inline constexpr int Msg_Broker_Refused = 5545;
inline constexpr int Msg_Broker_No_Answer = 5546;
inline constexpr int Msg_Broker_Refusal = 5547;
inline constexpr int Msg_Broker_Connected = 5548;
inline constexpr int Msg_Broker_Over_Tls = 5549;

} // namespace velota::online
