#include "common/safe_save.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace velota {

bool Write_All(QFileDevice& file, const QByteArray& bytes, QString& reason)
{
    errno = 0;
    if (file.write(bytes) == bytes.size() && file.flush() && file.size() == bytes.size())
        return true;
    const int code = errno;
    reason = code != 0 ? QString::fromLocal8Bit(std::strerror(code))
                       : QStringLiteral("the file could not be written in full");
    return false;
}

bool Save_File_Atomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly))
        reason = file.errorString();
    else if (!Write_All(file, bytes, reason))
        file.cancelWriting();
    else if (file.commit())
        return true;
    else
        reason = file.errorString();
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    return false;
}

} // namespace velota
