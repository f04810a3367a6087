#pragma once
// A scripted echo client on a fake clock: each try is answered after a set
// delay or never, so checks run in no real time and send nothing.

#include "update/echo_client.h"
#include "update/reachability.h"

#include <memory>
#include <vector>

namespace velota::test {

constexpr int Silent = -1;

struct Fake_Clock {
    int64_t now = 0;
};

class Fake_Echo_Client : public Echo_Client {
public:
    // reply_after[i]: delay of the answer to try i in ms, or Silent; tries
    // beyond the list use `rest`.
    Fake_Echo_Client(std::shared_ptr<Fake_Clock> clock, std::vector<int> reply_after, int rest = Silent)
        : clock_(std::move(clock)), script_(std::move(reply_after)), rest_(rest) { }

    bool target_ok = true;
    bool permission_denied = false; // with target_ok false: no socket allowed
    int fail_send_at = -1; // try index whose send fails
    QString target;
    int sent = 0;

    bool Set_Target(const QString& address_text) override
    {
        target = address_text;
        return target_ok;
    }
    bool Send_Request() override
    {
        if (sent == fail_send_at)
            return false;
        delay_ = sent < int(script_.size()) ? script_[size_t(sent)] : rest_;
        sent_at_ = clock_->now;
        ++sent;
        answered_ = false;
        return true;
    }
    bool Permission_Denied() const override { return permission_denied; }
    Echo_Poll Poll_Reply(int& bytes) override
    {
        if (answered_ || delay_ == Silent || clock_->now - sent_at_ < delay_)
            return Echo_Poll::Pending;
        answered_ = true;
        bytes = 1036;
        return Echo_Poll::Answered;
    }

private:
    std::shared_ptr<Fake_Clock> clock_;
    std::vector<int> script_;
    int rest_;
    int delay_ = Silent;
    int64_t sent_at_ = 0;
    bool answered_ = false;
};

inline Ping_Environment Fake_Environment(const std::shared_ptr<Fake_Clock>& clock)
{
    return Ping_Environment {
        [clock] { return clock->now; },
        [clock] { clock->now += Ping_Wait_Step_Ms; },
        {},
    };
}

} // namespace velota::test
