#pragma once
// Asking the maker's version service over HTTP.

#include "online/version_fetch.h"

#include <QString>

namespace velota {

// Asks the service at base (Version_Service_Base in the tool) for this tool's
// latest version; true when it is newer than this one.
bool Check_Version(const QString& base, int timeout_ms = Version_Request_Timeout_Ms);

} // namespace velota
