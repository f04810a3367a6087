#pragma once
// Message numbers of the main window's and the About box's own texts.

namespace velota {

inline constexpr int Msg_No_Browser = 5486;
inline constexpr int Msg_About_Title = 5487;
inline constexpr int Msg_About_Version = 5488;
inline constexpr int Msg_About_Software_Code = 5489;
inline constexpr int Msg_About_Document_Code = 5490;

} // namespace velota
