#pragma once
// The verdict of `velota-cli check` on a project folder as data, so that the
// fleet commands judge each project exactly as check does.

#include "image/compile_image.h"

#include <QString>
#include <QStringList>

namespace velota {

struct Check_Report {
    int Code = 0;      // 0 passes, 1 refused, 2 not judged (a file could not be read)
    QString Fatal;     // Code 2: why
    QStringList Lines; // the verdict, then the "warning: " lines, in check's order
    QString Verdict;   // Code 1: the reason it is refused
};

// images, when given, receives the compile's images of a project that passes
// (check compiles it anyway), so a caller that wants them compiles once.
Check_Report Check_Project(const QString& folder, Bank_Images* images = nullptr);

} // namespace velota
