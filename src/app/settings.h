#pragma once
// The settings file Velota.xml beside the executable, and start-up.

#include "state/run_state.h"

#include <QByteArray>
#include <QString>

namespace velota {

class Message_Table;

// Reads the remembered values into the state; any value the file does not
// give (or a file that is missing or unreadable) takes its default.
void Read_Settings(const QString& path, Run_State& state);
// The same from the file's bytes.
void Read_Settings_Bytes(const QByteArray& bytes, Run_State& state);

QByteArray Settings_Document(const Run_State& state);

// Writes the settings file; on failure error holds the system's reason.
bool Save_Setting(const Run_State& state, QString* error);

// Start-up without the window: workspace folders, settings, language and
// the last project, in that order. The workspace is beside the executable
// when that folder is writable, else in the user's data folder, which then
// receives the installed language files it lacks.
void Start_Up(Run_State& state, const QString& exe_dir, Message_Table& table);
// The same into a new state, from which the main window is then made.
Run_State Start_Up(const QString& exe_dir, Message_Table& table);

} // namespace velota
