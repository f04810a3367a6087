#include "image/bank_files.h"

#include "project/project_layout.h"

#include "common/paths.h"
#include "common/read_file.h"
#include "common/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velota {
namespace {

// Held while the pair is written, so that two compiles into one folder (two
// command lines, or the window and a command line) cannot interleave their
// renames and leave bank 1 of one beside bank 2 of the other.
class Folder_Lock {
public:
    ~Folder_Lock()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }

    bool Acquire(const QString& folder, int wait_ms, QString& error)
    {
        const QString path = Join_Path(folder, QString::fromLatin1(Bank_Lock_File_Name));
        // O_NOFOLLOW: a link planted at the name is refused, not opened.
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            error = QStringLiteral("Cannot lock %1: %2")
                        .arg(path, fd_ < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("it is not a regular file"));
            return false;
        }
        for (int waited = 0;; waited += 10) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error = QStringLiteral("Cannot lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
            if (waited >= wait_ms) {
                error = QStringLiteral("Another compile is writing the bank files in %1; nothing was written. "
                                       "Try again when it has finished.")
                            .arg(folder);
                return false;
            }
            QThread::msleep(10);
        }
    }

private:
    int fd_ = -1;
};

// A second name for the current bank 1, so it can be put back after a
// failure. link() never follows a link at either name and fails on an
// existing one, so only a fresh name is created.
bool Keep_Backup(const QString& path, QString& backup)
{
    const QFileInfo info(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("%1/.%2.old.%3")
                                 .arg(info.path(), info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(name).constData()) == 0) {
            backup = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    // A file system without hard links: a copy, written like any new file.
    const File_Read current = Read_Regular_File(path, Bank2_Max_Size);
    QString error;
    return current.Ok() && Write_Temporary_Beside(path, current.Bytes, Sync::No, backup, error);
}

bool Exists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

bool Write_Bank_Files(const QString& bank1_path, const QString& bank2_path, const Bank_Images& images, QString* error)
{
    QString reason;
    QString& message = error ? *error : reason;
    for (const QString& path : {bank1_path, bank2_path}) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            message = QStringLiteral("Cannot create the folder %1.").arg(folder);
            return false;
        }
    }
    Folder_Lock lock;
    if (!lock.Acquire(QFileInfo(bank1_path).absolutePath(), Bank_Lock_Wait_Ms, message))
        return false;

    // No fsync: the banks are rebuilt from the project files at every
    // compile, and the renames below keep the pair consistent for the tool.
    QString new1, new2, old1;
    if (!Write_Temporary_Beside(bank1_path, images.Bank1, Sync::No, new1, message))
        return false;
    if (!Write_Temporary_Beside(bank2_path, images.Bank2, Sync::No, new2, message)) {
        QFile::remove(new1);
        return false;
    }

    const bool had_bank1 = Exists(bank1_path);
    if (had_bank1 && !Keep_Backup(bank1_path, old1)) {
        message = QStringLiteral("Cannot keep a copy of %1 while replacing it; nothing was changed.").arg(bank1_path);
        QFile::remove(new1);
        QFile::remove(new2);
        return false;
    }
    QString why;
    if (!Rename_File(new1, bank1_path, &why)) {
        message = QStringLiteral("Cannot replace %1: %2").arg(bank1_path, why);
        QFile::remove(new1);
        QFile::remove(new2);
        if (had_bank1)
            QFile::remove(old1);
        return false;
    }
    if (Between_Bank_Renames_Hook)
        Between_Bank_Renames_Hook();
    if (!Rename_File(new2, bank2_path, &why)) {
        message = QStringLiteral("Cannot replace %1: %2").arg(bank2_path, why);
        QFile::remove(new2);
        // Put the first file back so the two stay a matching pair.
        const bool restored = had_bank1 ? Rename_File(old1, bank1_path) : QFile::remove(bank1_path);
        if (!restored)
            message += QStringLiteral(" %1 could not be restored; compile again before updating the device.")
                           .arg(bank1_path);
        if (had_bank1)
            QFile::remove(old1);
        return false;
    }
    if (had_bank1)
        QFile::remove(old1);
    return true;
}

bool Write_Bank_Files(const QString& project_path, const Bank_Images& images, QString* error)
{
    const Project_Layout layout(project_path);
    return Write_Bank_Files(layout.Bank1_File(), layout.Bank2_File(), images, error);
}

} // namespace velota
