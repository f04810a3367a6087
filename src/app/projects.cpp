/*
 * Creates project folders, finds the active project's folder name, chooses the Open dialog's first
 * selection and switches the active project. Each path that changes the project sets Project_Name
 * and Project_Path and then calls Set_Files, so the session's file paths follow the new project.
 */
#include "app/projects.h"

#include "lang/message_ids.h"

#include "common/paths.h"
#include "project/project_layout.h"
#include "lang/message_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace velota {

int Create_New_Project(Session& state, const QString& name, QString* reason)
{
    // A nonzero result from the name check is already the message number to show, and it is passed
    // straight back.
    if (const int failure = Project_Name_Failure(state.Projects_Dir, Load_Existing_Configuration(state.Projects_Dir), name, reason))
        return failure;
    const QString folder = Join_Path(state.Projects_Dir, name);
    // mkdir makes only this one folder and fails when it already exists; the system's error text
    // goes into reason and 105 is returned.
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
        if (reason)
            *reason = Msg(Msg_Name_Folder_Not_Made).arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return 105;
    }
    // Makes the project's Bin_Dir together with any missing parents.
    QDir().mkpath(Project_Layout(folder).Bin_Dir());
    state.Project_Name = name;
    state.Project_Path = folder;
    Set_Files(state);
    return 0;
}

QString Current_Project_Folder(const Session& state)
{
    const QString prefix = state.Projects_Dir + QLatin1Char('/');
    // Only a path under Projects_Dir gives a folder name; any other path gives an empty one.
    return state.Project_Path.startsWith(prefix) ? state.Project_Path.mid(prefix.size()) : QString();
}

int Preselected_Entry(const QStringList& names, const Session& state)
{
    // Folders made before the names were compared ignoring case may differ
    // only in it: the current one's own entry comes first.
    const QString current = Current_Project_Folder(state);
    // An exact match wins over the Search_Open_Conf lookup; failing both, the first entry, or -1
    // for an empty list.
    int found = int(names.indexOf(current));
    if (found < 0)
        found = Search_Open_Conf(names, current);
    if (found >= 0)
        return found;
    return names.isEmpty() ? -1 : 0;
}

void Activate_Project(Session& state, const QString& name_conf)
{
    state.Project_Name = name_conf;
    // An empty name clears the path too, so no project is active.
    state.Project_Path = name_conf.isEmpty() ? QString() : Join_Path(state.Projects_Dir, name_conf);
    Set_Files(state);
}

Frame_Lines Configuration_Frame(const QString& project_name)
{
    if (!project_name.isEmpty())
        return {Msg(Msg_Main_Project_Open), project_name};
    return {Msg(Msg_Main_No_Project), Msg(Msg_Main_No_Project_Hint)};
}

} // namespace velota
