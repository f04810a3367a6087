#pragma once
// What the fleet windows enable, refuse and show, decided without a window:
// "New from template…", the fleet compile table and "Verify on broker".

#include "fleet/fleet_compile.h"
#include "fleet/fleet_generate.h"
#include "fleet/fleet_verify.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velota {

// The window texts; the rest comes from the fleet commands' own table.
inline constexpr int Msg_Fleet_New_From_Template = 5434;
inline constexpr int Msg_Fleet_Compile_All = 5435;
inline constexpr int Msg_Verify_On_Broker = 5436;
inline constexpr int Msg_Fleet_Template_Caption = 5437;
inline constexpr int Msg_Fleet_Device_List_Caption = 5438;
inline constexpr int Msg_Fleet_Browse = 5439;
inline constexpr int Msg_Fleet_Replace_Existing = 5440;
inline constexpr int Msg_Fleet_Create = 5441;
inline constexpr int Msg_Fleet_Col_Device = 5442;
inline constexpr int Msg_Fleet_Start = 5443;
inline constexpr int Msg_Verify_Seconds_Caption = 5444;
inline constexpr int Msg_Verify_Col_Row = 5445;
inline constexpr int Msg_Verify_Col_Seen_At = 5446;
inline constexpr int Msg_Verify_Col_Payload = 5447;
inline constexpr int Msg_Verify_Col_Shape = 5448;
inline constexpr int Msg_Verify_Not_Seen_Cell = 5449;
// Shared with the other windows.
inline constexpr int Msg_Window_Cancel = 104;
inline constexpr int Msg_Topic_Caption = 715;
inline constexpr int Msg_No_Project_Open = 18;

// The preview: one row per device (its place in the list, its project's
// name, its first error or that it passes).
QStringList Preview_Header();
QList<QStringList> Preview_Cells(const Fleet_Plan& plan);
// Why nothing can be created as a whole (the list or template refused), or empty.
QString Preview_Status(const Fleet_Plan& plan);
// Create only when every row passes, and not while the list is unread.
bool Create_Enabled(const Fleet_Plan& plan, bool plan_current);

// The fleet compile window: Start when there is something to compile and
// nothing runs; Cancel stops a run, or closes the window when none runs.
bool Compile_Start_Enabled(int projects, bool running);
QString Compile_Summary(const QList<Fleet_Compile_Row>& rows, int projects);

// The verify view: listening needs publish rows, a project that could be
// read, and no run already going.
bool Verify_Start_Enabled(const Verify_Setup& setup, bool running);
QStringList Verify_Header();
QStringList Verify_Cells(const Verify_Row& row);
// The length of a run the spin box offers, in seconds.
inline constexpr int Verify_Min_Seconds = 1;
inline constexpr int Verify_Max_Seconds = 3600;
inline constexpr int Verify_Window_Default_Seconds = 30;

} // namespace velota
