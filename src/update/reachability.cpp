/*
 * Decides whether the device answers ICMP echo by sending timed tries through an Echo_Client and
 * polling for each reply between waits. Time and waiting come from a Ping_Environment, so the same
 * loop runs on the real clock or on a test's fake one.
 */
#include "update/reachability.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace velota {

Ping_Environment Real_Ping_Environment()
{
    // Shared so the clock outlives this function in the copy the lambda keeps.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return Ping_Environment {
        [clock] { return int64_t(clock->elapsed()); },
        [] {
            QThread::msleep(Ping_Wait_Step_Ms);
            // Lets the windows handle their events while the check sleeps on the calling thread.
            QCoreApplication::processEvents();
        },
        {},
    };
}

namespace {

// A character pasted into an address field along with the digits.
bool Has_Control_Character(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

bool Ping_Check::Send_Ping(Echo_Client& client, const QString& address_text, const Ping_Environment& env)
{
    ping_res = 0;
    tries_ = 0;
    // Taken before the target is set, so opening the socket counts against the overall limit.
    const int64_t t0 = env.now_ms();
    if (Has_Control_Character(address_text) || !client.Set_Target(address_text))
        return false;
    int answers = 0;
    do {
        const int64_t t1 = env.now_ms();
        if (!client.Send_Request())
            return false;
        ++tries_;
        bool reported = false;
        do {
            env.wait_step();
            if (env.abandoned && env.abandoned())
                return false;
            // A reply later than the try's time no longer counts for it.
            if (env.now_ms() - t1 > Ping_Try_Limit_Ms)
                break;
            int bytes = 0;
            switch (client.Poll_Reply(bytes)) {
            case Echo_Poll::Answered:
                PingReply(bytes);
                reported = true;
                break;
            case Echo_Poll::Failed:
                return false;
            case Echo_Poll::Pending:
                break;
            }
        } while (!reported);
        // A try that ran out of time reports 0 bytes, setting ping_res to 2.
        if (!reported)
            PingReply(0);
        // Counts answered tries, not consecutive ones. With a clock that moves exactly 10 ms per
        // wait step, a silent device gets 13 tries: each ends after 410 ms, and after the twelfth
        // 4,920 ms have passed, within the 5,000 ms limit, while after the thirteenth 5,330 ms
        // have.
        if (ping_res == 1 && ++answers == Ping_Answers_Needed)
            break;
    } while (env.now_ms() - t0 <= Ping_Overall_Limit_Ms);
    return ping_res == 1;
}

} // namespace velota
