#include "app/projects.h"

#include "lang/message_ids.h"

#include "common/paths.h"
#include "project/project_layout.h"
#include "lang/message_table.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace velota {

int Create_New_Project(Session& state, const QString& name)
{
    if (name.isEmpty())
        return Msg_New_Name_Empty;
    const QString folder = Join_Path(state.Projects_Dir, name);
    // Names differing only in letter case would name one folder on a file
    // system blind to case, and Open could not tell them apart.
    if (Is_Plain_Folder_Name(name)
        && (QFileInfo(folder).isDir() || Search_Open_Conf(Load_Existing_Configuration(state.Projects_Dir), name) >= 0))
        return Msg_New_Name_Exists;
    // A name that would reach outside the projects folder is refused like
    // any other name the file system cannot take.
    if (!Is_Plain_Folder_Name(name) || !QDir().mkdir(folder))
        return Msg_New_Name_Refused;
    QDir().mkpath(Project_Layout(folder).Bin_Dir());
    state.Project_Name = name;
    state.Project_Path = folder;
    Set_Files(state);
    return 0;
}

QStringList Load_Existing_Configuration(const QString& projects_dir)
{
    // Folders and links to folders only: a FIFO, a socket or a dangling link
    // opened as a project would only fail later, when its bin is written.
    QStringList names;
    QDirIterator it(projects_dir, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isDir())
            names.append(it.fileName());
    }
    // The file system's order is arbitrary; ties in letter case are broken
    // exactly so that the order never changes between listings.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

int Search_Open_Conf(const QStringList& names, const QString& name)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Current_Project_Folder(const Session& state)
{
    const QString prefix = state.Projects_Dir + QLatin1Char('/');
    return state.Project_Path.startsWith(prefix) ? state.Project_Path.mid(prefix.size()) : QString();
}

int Preselected_Entry(const QStringList& names, const Session& state)
{
    // Folders made before the names were compared ignoring case may differ
    // only in it: the current one's own entry comes first.
    const QString current = Current_Project_Folder(state);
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
