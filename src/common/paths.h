#pragma once
#include <QString>

namespace velota {

// Paths are built by plain joining, the way every stored path was formed.
inline QString Join_Path(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

} // namespace velota
