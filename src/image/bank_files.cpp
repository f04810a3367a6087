#include "image/bank_files.h"

#include "common/paths.h"
#include "common/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace velota {
namespace {

QString System_Reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool Write_Complete(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    // No fsync: the banks are rebuilt from the project files at every
    // compile, and the renames below keep the pair consistent for the tool.
    QString reason;
    if (!Write_All(file, bytes, reason)) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
        file.close();
        QFile::remove(path);
        return false;
    }
    file.close();
    return true;
}

bool Rename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A second name for the current file, so it can be put back after a failure.
bool Keep_Backup(const QString& path, const QString& backup)
{
    QFile::remove(backup);
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()) == 0)
        return true;
    return QFile::copy(path, backup);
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

    const QString new1 = bank1_path + QStringLiteral(".new");
    const QString new2 = bank2_path + QStringLiteral(".new");
    const QString old1 = bank1_path + QStringLiteral(".old");
    if (!Write_Complete(new1, images.Bank1, &message))
        return false;
    if (!Write_Complete(new2, images.Bank2, &message)) {
        QFile::remove(new1);
        return false;
    }

    const bool had_bank1 = QFileInfo::exists(bank1_path);
    if (had_bank1 && !Keep_Backup(bank1_path, old1)) {
        message = QStringLiteral("Cannot keep a copy of %1 while replacing it; nothing was changed.").arg(bank1_path);
        QFile::remove(new1);
        QFile::remove(new2);
        return false;
    }
    if (!Rename(new1, bank1_path)) {
        message = QStringLiteral("Cannot replace %1: %2").arg(bank1_path, System_Reason());
        QFile::remove(new1);
        QFile::remove(new2);
        QFile::remove(old1);
        return false;
    }
    if (!Rename(new2, bank2_path)) {
        message = QStringLiteral("Cannot replace %1: %2").arg(bank2_path, System_Reason());
        QFile::remove(new2);
        // Put the first file back so the two stay a matching pair.
        const bool restored = had_bank1 ? Rename(old1, bank1_path) : QFile::remove(bank1_path);
        if (!restored)
            message += QStringLiteral(" %1 could not be restored; compile again before updating the device.")
                           .arg(bank1_path);
        QFile::remove(old1);
        return false;
    }
    QFile::remove(old1);
    return true;
}

bool Write_Bank_Files(const QString& project_path, const Bank_Images& images, QString* error)
{
    const QString bin = Join_Path(project_path, QStringLiteral("bin"));
    return Write_Bank_Files(Join_Path(bin, QStringLiteral("bank1.bin")), Join_Path(bin, QStringLiteral("bank2.bin")),
        images, error);
}

} // namespace velota
