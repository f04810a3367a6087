#pragma once
// Writing bank1.bin and bank2.bin so that they change together or not at all.

#include "image/compile_image.h"

#include <QString>

namespace velota {

// Writes both images to temporary files beside the targets (creating the
// folders when missing) and replaces the targets only when both are
// complete. On failure returns false with the reason in error; both earlier
// files are then as they were, unless even restoring the first failed, which
// error says.
bool Write_Bank_Files(const QString& bank1_path, const QString& bank2_path, const Bank_Images& images, QString* error);

// The same into PROJECT/bin/bank1.bin and PROJECT/bin/bank2.bin.
bool Write_Bank_Files(const QString& project_path, const Bank_Images& images, QString* error);

} // namespace velota
