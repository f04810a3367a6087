#include "app/projects.h"

#include "common/paths.h"
#include "lang/message_table.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace velota {

int Create_New_Project(Run_State& state, const QString& name)
{
    if (name.isEmpty())
        return 107;
    const QString folder = Join_Path(state.Projects_Dir, name);
    if (Is_Plain_Folder_Name(name) && QFileInfo(folder).isDir())
        return 106;
    // A name that would reach outside the projects folder is refused like
    // any other name the file system cannot take.
    if (!Is_Plain_Folder_Name(name) || !QDir().mkdir(folder))
        return 105;
    QDir().mkpath(Join_Path(folder, QStringLiteral("bin")));
    state.Project_Name = name;
    state.Project_Path = folder;
    Set_Files(state);
    return 0;
}

QStringList Load_Existing_Configuration(const QString& projects_dir)
{
    QStringList names;
    QDirIterator it(projects_dir, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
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

QString Current_Project_Folder(const Run_State& state)
{
    const QString prefix = state.Projects_Dir + QLatin1Char('/');
    return state.Project_Path.startsWith(prefix) ? state.Project_Path.mid(prefix.size()) : QString();
}

int Preselected_Entry(const QStringList& names, const Run_State& state)
{
    const int found = Search_Open_Conf(names, Current_Project_Folder(state));
    if (found >= 0)
        return found;
    return names.isEmpty() ? -1 : 0;
}

void Activate_Project(Run_State& state, const QString& name_conf)
{
    state.Project_Name = name_conf;
    state.Project_Path = name_conf.isEmpty() ? QString() : Join_Path(state.Projects_Dir, name_conf);
    Set_Files(state);
}

Frame_Lines Configuration_Frame(const QString& project_name)
{
    if (!project_name.isEmpty())
        return {Msg(11), project_name};
    return {Msg(9), Msg(10)};
}

} // namespace velota
