#pragma once
// Creating, listing and activating project folders under the projects folder.

#include "state/run_state.h"
#include "common/paths.h" // Is_Plain_Folder_Name
#include "project/project_names.h"

#include <QString>
#include <QStringList>

namespace velota {

// New Configuration's OK. Returns 0 when the project was created and made
// active, else the number of the message to show (107, 106 or 105). A name
// equal to an existing project's ignoring letter case already exists.
// reason, when given, receives a sentence on the rule the name broke.
int Create_New_Project(Session& state, const QString& name, QString* reason = nullptr);

// The active project's folder name as the Open dialog looks it up.
QString Current_Project_Folder(const Session& state);

// The entry the Open dialog selects when shown: the current project's entry
// (its exact name before one equal ignoring case), else the first, else none (-1).
int Preselected_Entry(const QStringList& names, const Session& state);

// Open Configuration's OK: makes Name_Conf the active project (none when empty).
void Activate_Project(Session& state, const QString& name_conf);

// The two lines of the main window's configuration frame.
struct Frame_Lines {
    QString first;
    QString second;
};
Frame_Lines Configuration_Frame(const QString& project_name);

} // namespace velota
