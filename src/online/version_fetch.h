#pragma once
// One HTTP request to the maker's version service (Qt Network).

#include <QString>

namespace velota {

// The service may accept a connection and never answer; past this the check
// gives up and counts as "no newer version".
constexpr int Version_Request_Timeout_Ms = 15000;

// The reply's body, or empty on any failure: no network, refused connection,
// error status, time-out or a body too large to be a version (reading stops
// at that size). Events keep being processed while waiting, so windows
// repaint and respond; a fetch asked during that wait for the same address
// waits for the same reply instead of sending a second request. Defined
// twice, once per kind of program (see online.h).
QString Fetch_Version_Reply(const QString& url, int timeout_ms = Version_Request_Timeout_Ms);

} // namespace velota
