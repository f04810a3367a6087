#pragma once
// The check that the device answers ICMP echo before an update.

#include "update/echo_client.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace velota {

constexpr int Ping_Try_Limit_Ms = 400;
constexpr int Ping_Overall_Limit_Ms = 5000;
constexpr int Ping_Wait_Step_Ms = 10;
constexpr int Ping_Answers_Needed = 2;

// How the check waits and tells time. The real one sleeps 10 ms and lets the
// windows handle their events; tests move a fake clock instead.
struct Ping_Environment {
    std::function<int64_t()> now_ms;
    std::function<void()> wait_step;
    // True ends the check at once as failed (the dialog was closed meanwhile).
    std::function<bool()> abandoned;
};

Ping_Environment Real_Ping_Environment();

class Ping_Check {
public:
    // Result of the last try: 0 none yet, 1 answered, 2 not answered.
    int ping_res = 0;

    // Reported for every try, answered (bytes > 0) or not (0).
    void PingReply(int bytes_received) { ping_res = bytes_received > 0 ? 1 : 2; }

    // True when the device counts as reachable: the last try was answered,
    // after two answers or when the overall time ran out. An address text
    // holding a control character fails at once, with no try (ping_res 0):
    // the address split would trim it away, but the text goes into the job
    // file as typed.
    bool Send_Ping(Echo_Client& client, const QString& address_text, const Ping_Environment& env);

    int Tries() const { return tries_; }

private:
    int tries_ = 0;
};

} // namespace velota
