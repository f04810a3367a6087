#pragma once
// Message numbers of the update dialog's own texts.

namespace velota {

inline constexpr int Msg_Updater_Missing = 5450;
inline constexpr int Msg_Dry_Run_Caption = 5451;
inline constexpr int Msg_Dry_Run_Hint = 5452;
inline constexpr int Msg_Job_Checker_Missing = 5453;

// The changes view and Send again.
inline constexpr int Msg_Changes_Since_Last = 5370;
inline constexpr int Msg_First_Update_Of_Device = 5371;
inline constexpr int Msg_Send_Again = 5372;
inline constexpr int Msg_Send_Again_Hint = 5373;
inline constexpr int Msg_No_Differences = 5374;
inline constexpr int Msg_Last_Update_Item = 5375;
inline constexpr int Msg_Kept_Update_Item = 5376;
inline constexpr int Msg_Changes_From_Kept = 5377;
inline constexpr int Msg_Kept_Update_Unreadable = 5378;
inline constexpr int Msg_Update_Not_Kept = 5379;

} // namespace velota
