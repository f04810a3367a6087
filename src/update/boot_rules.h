#pragma once
// The update dialog's rules, kept apart from its widgets.

#include "update/local_route.h"
#include "update/start_program.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>

namespace velota {

struct Run_State;
struct Session;
struct Project_Files;

using Address_Fields = std::array<QString, 4>;

// The address text: the four field texts joined with "." exactly as typed.
QString Join_Address_Fields(const Address_Fields& fields);

// The fields shown at opening: the remembered address's parts when it is a
// valid address, else the fields as they were.
Address_Fields Fields_For_Opening(const QString& device_ip, const Address_Fields& current);

// Kept after a successful check only; a failed check changes nothing.
void Remember_Update_Choices(Run_State& state, const QString& address_text, int option, bool read_back);

// What Execute shows after a failed check, from ping_res: 1036 when the
// device stayed silent, 1037 when no try had a result.
int Failed_Check_Message(int ping_res);

// The firmware image a job with this option names and the updater needs, when
// it is not there: the job is then not started. Empty when the option writes
// no firmware or the file is present.
QString Missing_Firmware(const Session& state, int option);

// A regular file this user may run: the updater or the job checker.
bool Is_Runnable_Program(const QString& path);

// Where to place the maker's updater, when it is not in its folder.
QString Updater_Missing_Text(const QString& updater_folder);

// The device address the project's own parameters give the cable
// connection; empty when there is none to offer (no ParGen.xml, an invalid
// address, or DHCP choosing the address).
QString Project_Device_Address(const Project_Files& files);

// The question to ask before an update of a project whose files the editors
// would refuse or never wrote, naming the first failure; empty when there
// is nothing to ask. A missing topic file is what the topic editor's OK on
// empty tables writes, so it asks nothing.
QString Project_Check_Question(const Project_Files& files);

// What to check after "Device Not Found!": the device, and which of this
// computer's interfaces (and subnet) reaches its address, if any does.
QString Device_Not_Found_Hint(const QString& address_text, const QList<Local_Interface>& interfaces);

// How a program the dialog ran ended, with the last lines of the log it
// left at log_path since started (none when it left no new one).
QString Program_End_Text(const QString& program_path, const Start_Result& result, int limit_ms,
    const QString& log_path, const QDateTime& started);

// The last count lines of a log, read as any file from outside.
QStringList Log_Tail(const QString& path, int count);
inline constexpr int Log_Tail_Lines = 6;

QString Running_Program_Text(const QString& program_path);

// Texts the message table has no entry for.
QString No_Echo_Permission_Text(const QString& program_path);
QString Missing_Firmware_Text(const QString& firmware_path);
QString Checking_Address_Text(const QString& address_text);

} // namespace velota
