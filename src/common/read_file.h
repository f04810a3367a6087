#pragma once
// Reading a file that a user or another program may have put there. Only a
// regular file is read (a FIFO would hang, a device never ends), its size is
// checked before anything is allocated, and no more than the limit is held.

#include "common/load_status.h"

#include <QByteArray>
#include <QString>

namespace velota {

using Read_Status = Load_Status;

struct File_Read {
    Read_Status Status = Read_Status::Missing;
    QByteArray Bytes; // when Read
    QString Error;    // when Failed: names the file and the reason
    bool Ok() const { return Status == Read_Status::Read; }
};

// Missing when nothing (or a dangling link) is at the path. Failed for a
// folder, FIFO, socket or device, for a file larger than max_size (also one
// that grows past it while being read) and for a read error.
File_Read Read_Regular_File(const QString& path, qint64 max_size);

} // namespace velota
