#include "app/workspace.h"

#include "common/paths.h"
#include "common/read_file.h"
#include "common/safe_save.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace velota {
namespace {

// Language files are small; a flag picture is a few kilobytes.
constexpr qint64 Max_Seed_File_Size = 4 * 1024 * 1024;

} // namespace

bool Folder_Writable(const QString& folder)
{
    const QByteArray probe = QFile::encodeName(
        Join_Path(folder, QStringLiteral(".velota-write-test-%1").arg(QCoreApplication::applicationPid())));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

QString Workspace_Root(const QString& exe_dir, const QString& user_data_dir,
    const std::function<bool(const QString&)>& writable)
{
    return writable(exe_dir) ? exe_dir : user_data_dir;
}

QString User_Data_Dir()
{
    // Not AppLocalDataLocation: that follows the organisation and
    // application names, and tests set other ones.
    return Join_Path(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QStringLiteral("velota"));
}

void Seed_Language_Files(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QStringList names = QDir(from).entryList(
        {QStringLiteral("*.lng"), QStringLiteral("*.bmp")}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString target = Join_Path(to, name);
        // A dangling link counts as taken too: it is the user's.
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            continue;
        const File_Read source = Read_Regular_File(Join_Path(from, name), Max_Seed_File_Size);
        if (source.Ok())
            Save_File_Atomically(target, source.Bytes, nullptr, Sync::No);
    }
}

} // namespace velota
