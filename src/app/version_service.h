#pragma once
// Asking the maker's version service over HTTP.

#include <QString>

namespace velota {

// The service may accept a connection and never answer; past this the check
// gives up and counts as "no newer version".
constexpr int Version_Request_Timeout_Ms = 15000;

// The reply's body, or empty on any failure: no network, refused connection,
// error status, time-out or a body too large to be a version. Events keep
// being processed while waiting, so windows repaint and respond.
QString Fetch_Version_Reply(const QString& url, int timeout_ms = Version_Request_Timeout_Ms);

// Asks the service at base (Version_Service_Base in the tool) for this tool's
// latest version; true when it is newer than this one.
bool Check_Version(const QString& base, int timeout_ms = Version_Request_Timeout_Ms);

} // namespace velota
