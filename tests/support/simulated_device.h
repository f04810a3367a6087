#pragma once
// A gateway as the broker sees it, for the tests that check what a device
// publishes: a broker that knows the device's login, one retained message
// published as the device would, and the template its fleet is made from.

#include "support/files.h"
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

// A template project for a fleet, in folder: its client ID and its two
// publish topics carry ${DEVICE}; its broker is 127.0.0.1 on port, with the
// login elements in auth.
inline void Write_Fleet_Template(const QString& folder, uint16_t port, const QByteArray& auth)
{
    Write_File(folder + "/ParGen.xml",
        "<Par_Gen><MQTT_Server_URL>127.0.0.1</MQTT_Server_URL><MQTT_Server_Port>" + QByteArray::number(port)
            + "</MQTT_Server_Port><MQTT_Client_ID>gw-${DEVICE}</MQTT_Client_ID>" + auth
            + "<NTP_Poll_Time>0</NTP_Poll_Time><WiFi_Max_Client>9</WiFi_Max_Client></Par_Gen>");
    Write_File(folder + "/MQTT_Set_Topic.xml",
        "<MQTT_Set_Topic><MQTT_Publish>"
        "<row Topic=\"plant/${DEVICE}/temp\" Retained=\"N\" QoS=\"0\" Mnemonic=\"t\" IPAddress=\"192.168.0.5\" "
        "Template=\"{&quot;t&quot;: $VALUE$}\"/>"
        "<row Topic=\"plant/${DEVICE}/state\" Retained=\"N\" QoS=\"0\" Mnemonic=\"s\" IPAddress=\"192.168.0.5\" "
        "Template=\"\"/>"
        "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
}

} // namespace velota::testing
