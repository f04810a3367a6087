#pragma once
// Message numbers of the commissioning checks' sentences: the broker test's
// note, the bank 2 figure and the TLS checks.

namespace velota {

inline constexpr int Msg_Network_Note = 5476;
inline constexpr int Msg_Budget_Used = 5477;
inline constexpr int Msg_Budget_Too_Large = 5478;
inline constexpr int Msg_Budget_Share = 5479;
inline constexpr int Msg_Budget_Largest = 5480;
inline constexpr int Msg_Budget_Not_Measured = 5481;
inline constexpr int Msg_Tls_Field_Empty = 5482;
inline constexpr int Msg_Pem_Not_Text = 5483;

} // namespace velota
