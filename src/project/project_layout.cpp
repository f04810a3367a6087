/*
 * Builds each project path by joining a fixed name onto the project folder, or onto its bin folder
 * for the bank pair, so an empty project folder gives an empty path at every level.
 */
#include "project/project_layout.h"

#include "common/paths.h"

namespace velota {
namespace {

QString In_Folder(const QString& folder, const QString& name)
{
    // An empty folder gives an empty path instead of a bare name. Bank1_File passes Bin_Dir() in
    // here, so the emptiness carries through nested paths.
    return folder.isEmpty() ? QString() : Join_Path(folder, name);
}

} // namespace

QString Project_Layout::ParGen_File() const { return In_Folder(Folder, ParGen_File_Name); }
QString Project_Layout::Topic_File() const { return In_Folder(Folder, Topic_File_Name); }
QString Project_Layout::Bin_Dir() const { return In_Folder(Folder, Bin_Folder_Name); }
QString Project_Layout::Bank1_File() const { return Bank1_File_In(Bin_Dir()); }
QString Project_Layout::Bank2_File() const { return Bank2_File_In(Bin_Dir()); }

QString Project_Layout::History_Dir() const { return In_Folder(Folder, History_Folder_Name); }

// Appends to the whole path, so "a/ParGen.xml" becomes "a/ParGen.xml.bak"; an empty path stays
// empty.
QString Backup_File_Of(const QString& path) { return path.isEmpty() ? QString() : path + QStringLiteral(".bak"); }

QString Bank1_File_In(const QString& folder) { return In_Folder(folder, Bank1_File_Name); }
QString Bank2_File_In(const QString& folder) { return In_Folder(folder, Bank2_File_Name); }

} // namespace velota
