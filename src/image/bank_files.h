#pragma once
// Writing bank1.bin and bank2.bin so that they change together or not at all.

#include "image/compile_image.h"
#include "project/project_layout.h"

#include <QString>

namespace velota {

// How long a second writer of one folder waits for the first to release the
// folder's lock file (Bank_Lock_File_Name) before giving up.
inline constexpr int Bank_Lock_Wait_Ms = 3000;

// Writes both images to new temporary files beside the targets (creating the
// folders when missing) and replaces the targets only when both are
// complete; a link at any of these names is replaced, never written through.
// Writers of one folder take turns through the lock file. On failure returns false with the reason in error; both earlier
// files are then as they were, unless even restoring the first failed, which
// error says.
bool Write_Bank_Files(const QString& bank1_path, const QString& bank2_path, const Bank_Images& images, QString* error);

// Called, when set, between replacing bank 1 and bank 2: lets a test widen
// that moment to show that a second writer cannot slip in.
inline void (*Between_Bank_Renames_Hook)() = nullptr;

// The same into PROJECT/bin/bank1.bin and PROJECT/bin/bank2.bin.
bool Write_Bank_Files(const QString& project_path, const Bank_Images& images, QString* error);

} // namespace velota
