#pragma once
// One HTTP request to the maker's version service (Qt Network).

#include <QString>

namespace velota {

// The service may accept a connection and never answer; past this the check
// gives up and counts as "no newer version".
constexpr int Version_Request_Timeout_Ms = 15000;

// What the service said, or why it said nothing: a service that cannot be
// reached is not the same answer as "no newer version".
struct Version_Reply {
    enum class Failure {
        None,      // the service answered; Body holds its reply
        No_Module, // the request could not be made (Detail: why)
        Network,   // no connection, refused, no such host... (Detail: the network layer's words)
        Status,    // an error status (Status)
        Timeout,   // no answer within the time allowed
        Too_Large, // an answer too large to be a version
    };
    Failure Failed = Failure::None;
    QString Body;
    QString Detail;
    int Status = 0;
    bool Reached() const { return Failed == Failure::None; }
};

// Events keep being processed while waiting, so windows repaint and respond;
// a fetch asked during that wait for the same address waits for the same
// reply instead of sending a second request. Reading stops at a size no
// version reaches. Defined twice, once per kind of program (see online.h).
Version_Reply Fetch_Version(const QString& url, int timeout_ms = Version_Request_Timeout_Ms);

// The reply's body, or empty on any failure.
QString Fetch_Version_Reply(const QString& url, int timeout_ms = Version_Request_Timeout_Ms);

} // namespace velota
