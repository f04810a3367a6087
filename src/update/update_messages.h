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
// How the updater or the job checker ended; %1 is its file name.
inline constexpr int Msg_Program_Ended_Normally = 5593;
inline constexpr int Msg_Program_Exit_Status = 5594;   // %2 the status
inline constexpr int Msg_Program_Signal = 5595;        // %2 the signal
inline constexpr int Msg_Program_Still_Running = 5596; // %2 seconds waited
inline constexpr int Msg_Program_Not_Started = 5597;
inline constexpr int Msg_Program_Log_Tail = 5598;      // %1 the log's path
inline constexpr int Msg_Running_Program = 5319;

// What to check when the device does not answer; %1 is its address.
inline constexpr int Msg_Not_Found_Check_Device = 5599;
inline constexpr int Msg_Not_Found_Interface = 5314;    // %2 the interface, %3 its subnet
inline constexpr int Msg_Not_Found_No_Interface = 5315;

// Asked before an update of a project the editors would refuse; %1 the file
// or the first failure.
inline constexpr int Msg_Ask_Parameters_Never_Confirmed = 5316;
inline constexpr int Msg_Ask_Parameters_Fail = 5317;
inline constexpr int Msg_Ask_Topics_Fail = 5318;

// The two addresses offered beside the fields; %1 the address.
inline constexpr int Msg_Project_Address = 5320;
inline constexpr int Msg_Last_Address = 5321;
inline constexpr int Msg_Use_Address_Hint = 5322;

} // namespace velota
