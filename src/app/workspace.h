#pragma once
// Where the workspace (MASTER, PROJECTS, LANGUAGE and the settings file)
// lives. A portable folder keeps it beside the executable; an installed copy,
// whose folder the user may not write, keeps it in the user's data folder.

#include <QString>

#include <functional>

namespace velota {

// True when a new file can be created in folder (it is created and removed
// again). Permission bits alone would say yes for root on a read-only mount.
bool Folder_Writable(const QString& folder);

// The workspace root: exe_dir when writable(exe_dir), else user_data_dir.
QString Workspace_Root(const QString& exe_dir, const QString& user_data_dir,
    const std::function<bool(const QString&)>& writable = Folder_Writable);

// The user's data folder for the tool ($XDG_DATA_HOME/velota, by default
// ~/.local/share/velota).
QString User_Data_Dir();

// Copies the language files and flag pictures (*.lng, *.bmp) of from into to,
// creating to; a file the user already has there is left as it is.
void Seed_Language_Files(const QString& from, const QString& to);

} // namespace velota
