/*
 * Fixed numbers for the texts of the handover report and its button. They form one unbroken run
 * from 5380 to 5399, with no gaps and no number used twice, so each text has its own number.
 */
#pragma once
// Message numbers of the handover report and its button.

namespace velota {

// The block stays consecutive. A new text takes a number after 5399 rather than reusing one of
// these.
inline constexpr int Msg_Report_Button = 5380;
inline constexpr int Msg_Report_Button_Hint = 5381;
inline constexpr int Msg_Report_File_Filter = 5382;
inline constexpr int Msg_Report_Not_Written = 5383;
inline constexpr int Msg_Report_Title = 5384;
inline constexpr int Msg_Report_Project = 5385;
inline constexpr int Msg_Report_Date = 5386;
inline constexpr int Msg_Report_Version = 5387;
inline constexpr int Msg_Report_Last_Address = 5388;
inline constexpr int Msg_Report_None = 5389;
inline constexpr int Msg_Report_Publish = 5390;
inline constexpr int Msg_Report_Subscribe = 5391;
inline constexpr int Msg_Report_Certificates = 5392;
inline constexpr int Msg_Report_Fingerprint = 5393;
inline constexpr int Msg_Report_Banks = 5394;
inline constexpr int Msg_Report_Bank_Figure = 5395;
inline constexpr int Msg_Report_Set = 5396;
inline constexpr int Msg_Report_Not_Set = 5397;
inline constexpr int Msg_Report_Row = 5398;
inline constexpr int Msg_Report_Written = 5399;

} // namespace velota
