/*
 * Tests Ping_Check::Send_Ping against Fake_Echo_Client on a fake clock, so each device's answers
 * are scripted by delay and no real time passes. Each case fixes whether the address counts as
 * reachable, the ping_res left behind, the number of tries and the range of fake time used. The
 * second test covers what ends a check early: a refused target, control characters in the text, a
 * failed send and an abandoned check.
 */
#include "fake_echo.h"
#include "update/reachability.h"

#include <gtest/gtest.h>

using namespace velota;
using namespace velota::test;

namespace {
// Silent tries run out at 410 ms of fake time each, so try 13 starts at 4,920 ms.
constexpr int Tries_Before_Last = 12;
} // namespace

TEST(Send_Ping, Outcomes_Of_Scripted_Devices)
{
    struct Case {
        const char* name;
        std::vector<int> replies;
        int rest;
        bool reachable;
        int ping_res;
        int tries;
        int64_t min_ms, max_ms;
    };
    std::vector<int> last_only(Tries_Before_Last, Silent);
    last_only.push_back(100); // answered at 5,020 ms: past the limit, so the last try
    std::vector<int> late_answer_then_more(Tries_Before_Last, Silent);
    late_answer_then_more.push_back(30); // at 4,950 ms: another try follows and stays silent

    // The check ends after a second answer, or when time runs out. In the second case the last
    // try's answer decides, as the two last-try cases show. One answer followed by silence is not
    // enough, and answers need not follow each other.
    const Case cases[] = {
        {"answers every try", {}, 1, true, 1, 2, 20, 20},
        {"silent device", {}, Silent, false, 2, 13, 5001, 5410},
        {"one answer then silence", {1}, Silent, false, 2, 14, 5001, 5410},
        {"answers need not be consecutive", {Silent, 5, Silent, Silent, 200}, Silent, true, 1, 5, 0, 5000},
        {"only the last try answered", last_only, Silent, true, 1, 13, 5001, 5100},
        {"an answer that leaves time for another try", late_answer_then_more, Silent, false, 2, 14, 5001, 5500},
        {"reply just inside the try time", {400, 400}, Silent, true, 1, 2, 800, 830},
        {"reply too late for its try", {410}, Silent, false, 2, 13, 5001, 5410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<Fake_Clock>();
        Fake_Echo_Client client(clock, c.replies, c.rest);
        Ping_Check check;
        EXPECT_EQ(check.Send_Ping(client, "10.1.2.3", Fake_Environment(clock)), c.reachable);
        EXPECT_EQ(check.ping_res, c.ping_res);
        EXPECT_EQ(check.Tries(), c.tries);
        EXPECT_GE(clock->now, c.min_ms);
        EXPECT_LE(clock->now, c.max_ms);
        // The client receives the address text exactly as given.
        EXPECT_EQ(client.target, "10.1.2.3");
    }
}

TEST(Send_Ping, Errors_End_The_Check_At_Once_And_Keep_Ping_Res)
{
    auto clock = std::make_shared<Fake_Clock>();
    {
        Fake_Echo_Client client(clock, {}, 1);
        client.target_ok = false;
        Ping_Check check;
        // ping_res starts at 1 so the test can show that a refused target resets it to 0 and sends
        // nothing.
        check.ping_res = 1;
        EXPECT_FALSE(check.Send_Ping(client, "1.2..4", Fake_Environment(clock)));
        EXPECT_EQ(check.ping_res, 0);
        EXPECT_EQ(client.sent, 0);
    }
    // A control character pasted into a field: the split would trim it, so
    // it is refused before the client sees the text.
    for (const char* text : {"1.2.3.4\x01", "1.2.3.4\t", "\n1.2.3.4", "1.2.\x7F" "3.4", "1.2.3.4\xC2\x85"}) {
        Fake_Echo_Client client(clock, {}, 1);
        Ping_Check check;
        EXPECT_FALSE(check.Send_Ping(client, QString::fromUtf8(text), Fake_Environment(clock))) << text;
        EXPECT_EQ(check.ping_res, 0);
        EXPECT_EQ(client.sent, 0);
        // The target stays empty because Set_Target is never reached.
        EXPECT_EQ(client.target, "");
    }
    {
        Fake_Echo_Client client(clock, {}, 1);
        // Try 0 is answered and the send of try 1 fails.
        client.fail_send_at = 1;
        Ping_Check check;
        EXPECT_FALSE(check.Send_Ping(client, "1.2.3.4", Fake_Environment(clock)));
        EXPECT_EQ(check.ping_res, 1) << "the answered first try stays the last result";
    }
    {
        Fake_Echo_Client client(clock, {}, Silent);
        Ping_Check check;
        auto env = Fake_Environment(clock);
        const int64_t start = clock->now;
        // Send_Ping stops as soon as abandoned returns true, here after exactly 100 ms of fake
        // time.
        env.abandoned = [&] { return clock->now - start >= 100; };
        EXPECT_FALSE(check.Send_Ping(client, "1.2.3.4", env));
        EXPECT_EQ(clock->now - start, 100);
    }
}
