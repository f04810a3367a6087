#include "project/project_names.h"

#include "common/paths.h"
#include "lang/message_table.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace velota {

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

namespace {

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

int Refuse(QString* reason, int failure, const QString& text)
{
    if (reason)
        *reason = text;
    return failure;
}

} // namespace

int Longest_Project_Name(const QString& projects_dir)
{
    const long limit = ::pathconf(QFile::encodeName(projects_dir).constData(), _PC_NAME_MAX);
    return limit > 0 ? int(limit) : NAME_MAX;
}

int Project_Name_Failure(const QString& projects_dir, const QStringList& existing, const QString& name, QString* reason)
{
    if (name.isEmpty())
        return Refuse(reason, 107, Msg(Msg_Name_Empty));
    if (Is_Plain_Folder_Name(name)) {
        // Names differing only in letter case would name one folder on a file
        // system blind to case, and Open could not tell them apart.
        const int same = Search_Open_Conf(existing, name);
        if (existing.contains(name) || (same < 0 && QFileInfo(Join_Path(projects_dir, name)).isDir()))
            return Refuse(reason, 106, Msg(Msg_Name_Exists).arg(name));
        if (same >= 0)
            return Refuse(reason, 106, Msg(Msg_Name_Exists_Other_Case).arg(existing[same]));
    }
    // A name that would reach outside the projects folder is refused like
    // any other name the file system cannot take.
    if (const QString characters = Forbidden_Characters(name); !characters.isEmpty())
        return Refuse(reason, 105, Msg(Msg_Name_Characters).arg(characters));
    if (!Is_Plain_Folder_Name(name))
        return Refuse(reason, 105, Msg(Msg_Name_Dots));
    const int longest = Longest_Project_Name(projects_dir);
    const int length = int(QFile::encodeName(name).size());
    if (length > longest)
        return Refuse(reason, 105, Msg(Msg_Name_Too_Long).arg(length).arg(longest));
    return 0;
}

} // namespace velota
