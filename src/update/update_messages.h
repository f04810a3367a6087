#pragma once
// Message numbers of the update dialog's own texts.

namespace velota {

inline constexpr int Msg_Updater_Missing = 5450;
inline constexpr int Msg_Dry_Run_Caption = 5451;
inline constexpr int Msg_Dry_Run_Hint = 5452;
inline constexpr int Msg_Job_Checker_Missing = 5453;
inline constexpr int Msg_No_Echo_Permission = 5524;
inline constexpr int Msg_Firmware_Missing = 5525;
inline constexpr int Msg_Checking_Address = 5526;

} // namespace velota
