#pragma once
// What the tool knows for the whole run: workspace folders, the active
// project, the remembered choices and the paths of the project's files.

#include <QString>
#include <QStringList>

namespace velota {

inline const QString Software_Code = QStringLiteral("CF4821");
inline const QString Software_Version = QStringLiteral("1.002");
inline const QString Product_Description = QStringLiteral("Ethernet / MQTT - Converter");
inline const QString Window_Title = QStringLiteral("Norvex - Configurator CF4821 - Ethernet / MQTT ");
inline const QString Default_Device_IP = QStringLiteral("192.168.2.205");
inline const QString Default_Language = QStringLiteral("English");

struct Project_Files {
    QString ParGen_File;
    QString Topic_File;
};

// What the run knows falls in three parts: the product's own constants, the
// installer's preferences (kept in Velota.xml) and the session (workspace
// folders, the open project, what is remembered for this run only). A
// function that needs one part takes only that part.
struct Product_Constants {
    static inline const QString Software_Code = velota::Software_Code;
    static inline const QString Software_Version = velota::Software_Version;
    static inline const QString Product_Description = velota::Product_Description;
    static inline const QString Window_Title = velota::Window_Title;
};

struct Preferences {
    QString Device_IP = Default_Device_IP;
    QString Language_Name = Default_Language;
    bool Internet_Enabled = false;
    bool Update_Check_Enabled = false;
    bool Enter_Jumps_Field = false;
    bool Auto_Size_On_Double_Click = false;
};

struct Session {
    QString Exe_Dir;       // the executables, and the updater of a portable copy
    QString Workspace_Dir; // root of the three folders and the settings file; empty: Exe_Dir
    // The updater and its job file sit here; empty: Exe_Dir. An installed
    // copy cannot write its own folder, so its updater lives in the workspace.
    QString Updater_Dir;
    QString Master_Dir;
    QString Projects_Dir;
    QString Language_Dir;

    QString Project_Name; // also remembered in Velota.xml as the last project
    QString Project_Path; // empty: no project open

    // Remembered for one run only.
    int Update_Option_Index = 0;
    bool Read_Back_Enabled = true;

    Project_Files Files;
    QStringList Row_Clipboard;

    bool Project_Open() const { return !Project_Path.isEmpty(); }
    QString Bank1_File() const;
    QString Bank2_File() const;
    QString Settings_File() const;
    QString Updater_Folder() const { return Updater_Dir.isEmpty() ? Exe_Dir : Updater_Dir; }
};

// The three together, as the main window holds them and hands them on.
struct Run_State : Product_Constants, Preferences, Session {};

// Points the workspace folders at workspace_dir (empty: the executable's
// folder). A workspace apart from the executable gets its own updater folder.
void Set_Workspace(Session& state, const QString& exe_dir, const QString& workspace_dir = QString());

// Rebuilds the project file table from Project_Path.
void Set_Files(Session& state);

// The version-check timer runs only while both internet flags are on.
inline bool Version_Check_Allowed(const Preferences& state)
{
    return state.Internet_Enabled && state.Update_Check_Enabled;
}

} // namespace velota
