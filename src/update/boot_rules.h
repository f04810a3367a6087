#pragma once
// The update dialog's rules, kept apart from its widgets.

#include <QString>
#include <QStringList>
#include <array>

namespace velota {

struct Run_State;
struct Session;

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

// Texts the message table has no entry for.
QString No_Echo_Permission_Text(const QString& program_path);
QString Missing_Firmware_Text(const QString& firmware_path);
QString Checking_Address_Text(const QString& address_text);

} // namespace velota
