#pragma once
// The ICMP echo client the reachability check talks to. The real one sends
// echo requests on the network; tests put a scripted one in its place.

#include <QString>
#include <functional>
#include <memory>

namespace velota {

enum class Echo_Poll { Pending, Answered, Failed };

class Echo_Client {
public:
    virtual ~Echo_Client() = default;

    // Makes the address text the target. False when the text is not a usable
    // IPv4 address or no echo socket can be opened.
    virtual bool Set_Target(const QString& address_text) = 0;

    // Sends one echo request without waiting. False when it cannot be sent.
    virtual bool Send_Request() = 0;

    // Looks, without blocking, for the reply to the last request. On
    // Answered, bytes_received holds the size of the echo reply.
    virtual Echo_Poll Poll_Reply(int& bytes_received) = 0;

    // True when Set_Target failed because the system lets this user open no
    // echo socket: the address is then not at fault.
    virtual bool Permission_Denied() const { return false; }
};

using Echo_Client_Factory = std::function<std::unique_ptr<Echo_Client>()>;

} // namespace velota
