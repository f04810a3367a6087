#include "common/safe_save.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velota {
namespace {

QString Reason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Files get the mode an ordinary create would give them, or keep the one of
// the regular file they replace.
mode_t Mode_For(const QByteArray& target)
{
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool Write_Fd(int fd, const QByteArray& bytes, int& code)
{
    const char* at = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t done = ::write(fd, at, left);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            code = errno;
            return false;
        }
        if (done == 0) {
            code = EIO;
            return false;
        }
        at += done;
        left -= size_t(done);
    }
    return true;
}

// Past the file-size limit (ulimit -f) the system stops the process with
// SIGXFSZ, leaving the temporary behind and the user without a word. With the
// signal ignored, write() fails with EFBIG instead and the save reports it
// like a full disk. A handler someone else installed is left alone.
void Ignore_File_Size_Signal()
{
    static const bool done = [] {
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)done;
}

} // namespace

bool Write_Temporary_Beside(const QString& path, const QByteArray& bytes, Sync sync, QString& temp_path, QString& error)
{
    Ignore_File_Size_Signal();
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    // mkostemp creates with O_EXCL: an existing name, a link included, is never opened.
    QByteArray name = QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("Cannot write %1: %2").arg(path, Reason(errno));
        return false;
    }
    int code = 0;
    bool ok = ::fchmod(fd, Mode_For(target)) == 0 || (code = errno, false);
    ok = ok && Write_Fd(fd, bytes, code);
    if (ok && sync == Sync::Yes && ::fsync(fd) != 0) {
        code = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        code = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(name.constData());
        error = QStringLiteral("Cannot write %1: %2").arg(path, Reason(code));
        return false;
    }
    temp_path = QFile::decodeName(name);
    return true;
}

bool Rename_File(const QString& from, const QString& to, QString* reason)
{
    if (Before_Replace_Hook)
        Before_Replace_Hook(from, to);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (reason)
        *reason = Reason(errno);
    return false;
}

bool Save_File_Atomically(const QString& path, const QByteArray& bytes, QString* error, Sync sync)
{
    QString temp;
    QString message;
    if (Write_Temporary_Beside(path, bytes, sync, temp, message)) {
        QString reason;
        if (Rename_File(temp, path, &reason))
            return true;
        QFile::remove(temp);
        message = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    }
    if (error)
        *error = message;
    return false;
}

} // namespace velota
