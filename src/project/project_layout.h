#pragma once
// Where a project keeps its files. Every path into a project folder, and the
// names of the tool's own files beside it, are made here and nowhere else.

#include <QString>

namespace velota {

// The names as they stand inside the project folder.
inline const QString ParGen_File_Name = QStringLiteral("ParGen.xml");
inline const QString Topic_File_Name = QStringLiteral("MQTT_Set_Topic.xml");
inline const QString Bin_Folder_Name = QStringLiteral("bin");
inline const QString Bank1_File_Name = QStringLiteral("bank1.bin");
inline const QString Bank2_File_Name = QStringLiteral("bank2.bin");

// What each successful update sent, kept inside the project so that a copy
// or an archive of the folder carries it: one folder per update under
// history/, holding the bank pair and the record of the update.
inline const QString History_Folder_Name = QStringLiteral("history");
inline const QString History_Record_File_Name = QStringLiteral("update.xml");

// The tool's settings file in the workspace, and the updater's job file
// beside the updater.
inline const QString Settings_File_Name = QStringLiteral("Velota.xml");
inline const QString Job_File_Name = QStringLiteral("Ethernet_Update.xml");
inline const QString Updater_Log_File_Name = QStringLiteral("Ethernet_Update.log");
// The workspace folder of an installed copy's updater and its job.
inline const QString Updater_Folder_Name = QStringLiteral("updater");
// The stand-in job checker under its own name, and its log beside the job it
// was given.
inline const QString Job_Checker_Name = QStringLiteral("velota-job-check");
inline const QString Job_Checker_Log_File_Name = QStringLiteral("velota-job-check.log");

// The lock file the bank writers hold in the folder they write.
inline constexpr const char* Bank_Lock_File_Name = ".bank_files.lock";

// Where a project file that could not be read is kept before the editor
// writes its own in its place.
QString Backup_File_Of(const QString& path);

// The paths of one project's files; an empty project path gives empty paths,
// so nothing is ever read from or written to the working folder by mistake.
struct Project_Layout {
    QString Folder;

    Project_Layout() = default;
    explicit Project_Layout(QString folder) : Folder(std::move(folder)) {}

    QString ParGen_File() const;
    QString Topic_File() const;
    QString Bin_Dir() const;
    QString Bank1_File() const;
    QString Bank2_File() const;
    QString History_Dir() const;
};

// Bank files written into another folder (velota-cli compile --out).
QString Bank1_File_In(const QString& folder);
QString Bank2_File_In(const QString& folder);

} // namespace velota
