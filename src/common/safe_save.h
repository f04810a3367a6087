#pragma once
// Every file the tool writes goes through here: the new content is written to
// a temporary file beside the target and renamed over it only when complete,
// so a failed or interrupted write never leaves a damaged file behind.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace velota {

// On failure returns false and puts the system's reason, naming the file,
// into error; the previous file is untouched.
bool Save_File_Atomically(const QString& path, const QByteArray& bytes, QString* error);

// Writes all bytes to an open file and flushes them. A short write (full
// disk, size limit) can pass unnoticed through the buffered layer, so what
// reached the file is compared with what was meant. On failure reason holds
// the system's words.
bool Write_All(QFileDevice& file, const QByteArray& bytes, QString& reason);

} // namespace velota
