#include "project/project_names.h"

#include "common/paths.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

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

int Project_Name_Failure(const QString& projects_dir, const QStringList& existing, const QString& name)
{
    if (name.isEmpty())
        return 107;
    // A name that would reach outside the projects folder is refused like
    // any other name the file system cannot take.
    if (!Is_Plain_Folder_Name(name))
        return 105;
    if (QFileInfo(Join_Path(projects_dir, name)).isDir() || Search_Open_Conf(existing, name) >= 0)
        return 106;
    return 0;
}

} // namespace velota
