#pragma once
#include <QString>

namespace velota {

// A name that names one entry directly inside a folder: not empty, no "/"
// and no NUL, and not "." or "..". Project folder names and language names
// are taken only when they are plain, so neither leads outside its folder.
inline bool Is_Plain_Folder_Name(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

// Paths are built by plain joining, the way every stored path was formed.
inline QString Join_Path(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

} // namespace velota
