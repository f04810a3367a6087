#pragma once
// Asking the maker's version service over HTTP.

#include "online/version_fetch.h"

#include <QString>

namespace velota {

struct Version_Check_Result {
    Version_Check_Result(bool newer = false)
        : Newer(newer)
    {
    }
    bool Newer = false;
    // Why the service gave no answer, as a sentence; empty when it answered.
    // Then nothing is known about a newer version, which is not the same as
    // "no newer version".
    QString Unreached;
};

// Asks the service at base (Version_Service_Base in the tool) for this tool's
// latest version.
Version_Check_Result Ask_Version_Service(const QString& base, int timeout_ms = Version_Request_Timeout_Ms);

// True when the service offers a version newer than this one.
bool Check_Version(const QString& base, int timeout_ms = Version_Request_Timeout_Ms);

} // namespace velota
