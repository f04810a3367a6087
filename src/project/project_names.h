#pragma once
// The rules a project's folder name follows, apart from any window so that
// New Configuration and the command line judge a name alike.

#include <QString>
#include <QStringList>

namespace velota {

// The project folders (and links to folders), sorted by name ignoring letter case.
QStringList Load_Existing_Configuration(const QString& projects_dir);

// Index of the first entry equal to name ignoring letter case, or -1.
int Search_Open_Conf(const QStringList& names, const QString& name);

// Whether name may become a new project folder in projects_dir: 0 when it
// may, else the message that says why not (107 empty, 106 taken, 105 not a
// name the folder can take). A name equal to an existing project's ignoring
// letter case is taken: on a file system blind to case both would name one
// folder, and Open could not tell them apart. existing is the listing of
// projects_dir, for a caller that judges many names.
// reason, when given, receives a sentence on the rule the name broke.
int Project_Name_Failure(const QString& projects_dir, const QStringList& existing, const QString& name,
    QString* reason = nullptr);

// The longest folder name, in bytes of the file system's encoding, that the
// projects folder takes.
int Longest_Project_Name(const QString& projects_dir);

// Why a name was refused.
inline constexpr int Msg_Name_Empty = 5578;
inline constexpr int Msg_Name_Exists = 5579;
inline constexpr int Msg_Name_Exists_Other_Case = 5580;
inline constexpr int Msg_Name_Characters = 5581;
inline constexpr int Msg_Name_Dots = 5582;
inline constexpr int Msg_Name_Too_Long = 5583;
inline constexpr int Msg_Name_Folder_Not_Made = 5584;
inline constexpr int Msg_Name_Nul_Character = 5585;

} // namespace velota
