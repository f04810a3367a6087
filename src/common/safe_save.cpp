#include "common/safe_save.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace velota {

bool Save_File_Atomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    errno = 0;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    // A short write (full disk, size limit) can pass unnoticed through the
    // buffered layer, so compare what reached the file with what was meant.
    if (!written || file.size() != bytes.size()) {
        const int code = errno;
        return fail(code != 0 ? QString::fromLocal8Bit(std::strerror(code))
                              : QStringLiteral("the file could not be written in full"));
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace velota
