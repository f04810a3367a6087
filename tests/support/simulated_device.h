#pragma once
// A gateway as the broker sees it, for the tests that check what a device
// publishes: a broker that knows the device's login, and one retained
// message published as the device would.

#include "support/mosquitto_broker.h"

#include <QString>
#include <QTemporaryDir>
#include <mosquitto.h>

#include <cstdint>
#include <cstring>

namespace velota::testing {

// A broker that knows the user "gw" with the password "pw".
class Device_Broker : public Mosquitto_Broker {
public:
    bool Start(QString& error) { return Mosquitto_Broker::Start(dir_.path(), {}, {{"gw", "pw"}}, error); }

private:
    QTemporaryDir dir_;
};

// Publishes one retained message with QoS 1 as the user "gw" and waits for
// the broker's acknowledgement.
inline bool Publish(uint16_t port, const char* topic, const char* payload)
{
    mosquitto_lib_init();
    struct State {
        bool connected = false;
        bool published = false;
    } state;
    mosquitto* m = mosquitto_new(nullptr, true, &state);
    mosquitto_username_pw_set(m, "gw", "pw");
    mosquitto_connect_callback_set(m, [](mosquitto*, void* s, int rc) { static_cast<State*>(s)->connected = rc == 0; });
    mosquitto_publish_callback_set(m, [](mosquitto*, void* s, int) { static_cast<State*>(s)->published = true; });
    bool ok = mosquitto_connect(m, "127.0.0.1", port, 10) == MOSQ_ERR_SUCCESS;
    for (int i = 0; ok && !state.connected && i < 50; ++i)
        ok = mosquitto_loop(m, 100, 1) == MOSQ_ERR_SUCCESS;
    ok = ok && state.connected
        && mosquitto_publish(m, nullptr, topic, int(std::strlen(payload)), payload, 1, true) == MOSQ_ERR_SUCCESS;
    for (int i = 0; ok && !state.published && i < 50; ++i)
        ok = mosquitto_loop(m, 100, 1) == MOSQ_ERR_SUCCESS;
    mosquitto_disconnect(m);
    mosquitto_destroy(m);
    return ok && state.published;
}

} // namespace velota::testing
