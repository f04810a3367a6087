#include "app/projects.h"

#include "common/paths.h"
#include "project/project_layout.h"
#include "lang/message_table.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace velota {

namespace {

inline constexpr int Msg_Name_Empty = 5578;
inline constexpr int Msg_Name_Exists = 5579;
inline constexpr int Msg_Name_Exists_Other_Case = 5580;
inline constexpr int Msg_Name_Characters = 5581;
inline constexpr int Msg_Name_Dots = 5582;
inline constexpr int Msg_Name_Too_Long = 5583;
inline constexpr int Msg_Name_Folder_Not_Made = 5584;
inline constexpr int Msg_Name_Nul_Character = 5585;

// The characters of name that no folder name may hold, each named once.
QString Forbidden_Characters(const QString& name)
{
    QStringList found;
    if (name.contains(QLatin1Char('/')))
        found << QStringLiteral("\"/\"");
    if (name.contains(QChar(u'\0')))
        found << Msg(Msg_Name_Nul_Character);
    return found.join(QStringLiteral(", "));
}

void Set(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

} // namespace

int Longest_Project_Name(const QString& projects_dir)
{
    const long limit = ::pathconf(QFile::encodeName(projects_dir).constData(), _PC_NAME_MAX);
    return limit > 0 ? int(limit) : NAME_MAX;
}

int Create_New_Project(Session& state, const QString& name, QString* reason)
{
    if (name.isEmpty()) {
        Set(reason, Msg(Msg_Name_Empty));
        return 107;
    }
    const QString folder = Join_Path(state.Projects_Dir, name);
    // Names differing only in letter case would name one folder on a file
    // system blind to case, and Open could not tell them apart.
    if (Is_Plain_Folder_Name(name)) {
        const QStringList existing = Load_Existing_Configuration(state.Projects_Dir);
        const int same = Search_Open_Conf(existing, name);
        if (existing.contains(name) || (same < 0 && QFileInfo(folder).isDir())) {
            Set(reason, Msg(Msg_Name_Exists).arg(name));
            return 106;
        }
        if (same >= 0) {
            Set(reason, Msg(Msg_Name_Exists_Other_Case).arg(existing[same]));
            return 106;
        }
    }
    // A name that would reach outside the projects folder is refused like
    // any other name the file system cannot take.
    if (const QString characters = Forbidden_Characters(name); !characters.isEmpty()) {
        Set(reason, Msg(Msg_Name_Characters).arg(characters));
        return 105;
    }
    if (!Is_Plain_Folder_Name(name)) {
        Set(reason, Msg(Msg_Name_Dots));
        return 105;
    }
    const int longest = Longest_Project_Name(state.Projects_Dir);
    const int length = int(QFile::encodeName(name).size());
    if (length > longest) {
        Set(reason, Msg(Msg_Name_Too_Long).arg(length).arg(longest));
        return 105;
    }
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
        Set(reason, Msg(Msg_Name_Folder_Not_Made).arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        return 105;
    }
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
        return {Msg(11), project_name};
    return {Msg(9), Msg(10)};
}

} // namespace velota
