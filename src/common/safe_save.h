#pragma once
// Every file the tool writes goes through here: the new content is written to
// a new temporary file beside the target, created exclusively under a unique
// name, and renamed over the target only when complete. A failed or
// interrupted write never leaves a damaged file behind, and a link planted at
// either name is never written through: the rename replaces the link itself.
// A write past the process's file-size limit fails like a full disk: from the
// first save on SIGXFSZ is ignored, so the system refuses the write instead
// of stopping the process.

#include <QByteArray>
#include <QString>

namespace velota {

enum class Sync { Yes, No };

// On failure returns false and puts the system's reason, naming the file,
// into error; the previous file is untouched.
bool Save_File_Atomically(const QString& path, const QByteArray& bytes, QString* error, Sync sync = Sync::Yes);

// The first half of the above: a complete new file beside path (in the same
// folder, so it can be renamed over path), holding bytes in full. Its name is
// put in temp_path. On failure nothing is left behind and error says why,
// naming path.
bool Write_Temporary_Beside(const QString& path, const QByteArray& bytes, Sync sync, QString& temp_path, QString& error);

// rename(2): replaces whatever is at to, a link included, without following it.
bool Rename_File(const QString& from, const QString& to, QString* reason = nullptr);

// Tests only: called by Rename_File with the complete new file in place and
// the old one not yet replaced, to stop the process at that moment.
inline void (*Before_Replace_Hook)(const QString& from, const QString& to) = nullptr;

} // namespace velota
