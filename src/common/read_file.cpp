#include "common/read_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velota {
namespace {

QString Reason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

File_Read Failed(const QString& text)
{
    return {Read_Status::Failed, {}, text};
}

File_Read Not_Regular(const QString& path)
{
    return Failed(QStringLiteral("%1 cannot be read: it is not a regular file.").arg(path));
}

File_Read Too_Large(const QString& path, qint64 size, qint64 max_size)
{
    return Failed(QStringLiteral("%1 is %2 bytes long; it may hold at most %3 bytes.").arg(path).arg(size).arg(max_size));
}

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

File_Read Read_Regular_File(const QString& path, qint64 max_size)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR)
            return {};
        return Failed(QStringLiteral("%1 cannot be read: %2").arg(path, Reason(code)));
    }
    // Asked first so that a FIFO or socket is named as what it is; the
    // descriptor is checked again below, since the name may change meanwhile.
    if (!S_ISREG(st.st_mode))
        return Not_Regular(path);
    if (st.st_size > max_size)
        return Too_Large(path, st.st_size, max_size);

    // O_NONBLOCK: a FIFO swapped in after the check must not block the open.
    Descriptor file;
    file.fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file.fd < 0) {
        const int code = errno;
        if (code == ENOENT)
            return {};
        return Failed(QStringLiteral("%1 cannot be read: %2").arg(path, Reason(code)));
    }
    if (::fstat(file.fd, &st) != 0)
        return Failed(QStringLiteral("%1 cannot be read: %2").arg(path, Reason(errno)));
    if (!S_ISREG(st.st_mode))
        return Not_Regular(path);
    if (st.st_size > max_size)
        return Too_Large(path, st.st_size, max_size);

    // One byte more than the file holds shows whether it grew while read.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > max_size)
                return Too_Large(path, used, max_size);
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, qsizetype(max_size) + 1));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Failed(QStringLiteral("%1 cannot be read: %2").arg(path, Reason(errno)));
        }
        if (got == 0)
            break;
        used += got;
    }
    if (used > max_size)
        return Too_Large(path, used, max_size);
    bytes.truncate(used);
    return {Read_Status::Read, std::move(bytes), {}};
}

} // namespace velota
