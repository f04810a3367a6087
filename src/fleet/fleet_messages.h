#pragma once
// The texts of the fleet commands: projects from a template and a device
// list, one compile run over many projects, and the check on the broker.

namespace velota {

// The device list and the projects made from it.
inline constexpr int Msg_Fleet_List_Refused = 5400;      // %1 the file, %2 why
inline constexpr int Msg_Fleet_List_Empty = 5401;
inline constexpr int Msg_Fleet_Column_Unknown = 5402;    // %1 the column's header
inline constexpr int Msg_Fleet_Column_Twice = 5403;      // %1 the column's header
inline constexpr int Msg_Fleet_Row_Fields = 5404;        // %1 fields in the row, %2 columns in the header
inline constexpr int Msg_Fleet_Placeholder_Unset = 5405; // %1 the placeholder, %2 the file
inline constexpr int Msg_Fleet_Name_Twice = 5406;        // %1 the other row
inline constexpr int Msg_Fleet_Template_Missing = 5407;  // %1 the folder
inline constexpr int Msg_Fleet_Device_Ok = 5408;
inline constexpr int Msg_Fleet_Written = 5409;           // %1 how many, %2 the folder
inline constexpr int Msg_Fleet_Nothing_Written = 5410;   // %1 refused, %2 devices
inline constexpr int Msg_Fleet_Write_Failed = 5411;      // %1 the project, %2 why
inline constexpr int Msg_Fleet_Control_Character = 5412; // %1 the column

// The compile run's table.
inline constexpr int Msg_Fleet_Col_Project = 5413;
inline constexpr int Msg_Fleet_Col_Result = 5414;
inline constexpr int Msg_Fleet_Col_Bank2 = 5415;
inline constexpr int Msg_Fleet_Col_Changed = 5416;
inline constexpr int Msg_Fleet_Compiled = 5417;
inline constexpr int Msg_Fleet_Bank2_Use = 5418;         // %1 bytes, %2 per cent
inline constexpr int Msg_Fleet_First_Compile = 5419;
inline constexpr int Msg_Fleet_Unchanged = 5421;
inline constexpr int Msg_Fleet_Bank_Changed = 5422;      // %1 which banks
inline constexpr int Msg_Fleet_Compile_Summary = 5423;   // %1 compiled, %2 projects
inline constexpr int Msg_Fleet_No_Projects = 5424;       // %1 the folder
inline constexpr int Msg_Fleet_Not_A_Project = 5425;     // %1 the name

// The check on the broker.
inline constexpr int Msg_Verify_Watching = 5426;         // %1 rows, %2 seconds, %3 where
inline constexpr int Msg_Verify_Seen = 5427;             // %1 row, %2 topic, %3 time, %4 shape, %5 payload
inline constexpr int Msg_Verify_Not_Seen = 5428;         // %1 row, %2 topic
inline constexpr int Msg_Verify_Shape_Fits = 5429;
inline constexpr int Msg_Verify_Shape_Differs = 5430;    // %1 the template
inline constexpr int Msg_Verify_Summary = 5431;          // %1 seen, %2 rows
inline constexpr int Msg_Verify_No_Rows = 5432;

} // namespace velota
