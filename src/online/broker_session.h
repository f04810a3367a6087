#pragma once
// One MQTT session with the broker (libmosquitto): connect, wait for the
// broker's answer, disconnect; or connect the same way and listen to topics
// for a while. Nothing is ever published.

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

namespace velota {

// The session as the device will open it, read back from the compiled record.
struct Broker_Settings {
    QByteArray Host;
    uint16_t Port = 0;
    uint8_t Protocol_Level = 4;
    QByteArray Client_ID;
    uint16_t Keep_Alive = 0;
    bool Clean_Session = false;
    QByteArray Username; // empty: none sent
    QByteArray Password; // empty: none sent
    bool Will = false;
    QByteArray Will_Topic;
    QByteArray Will_Message;
    int Will_QoS = 0;
    bool Will_Retained = false;
    bool Tls = false;
    bool Server_Auth = false;
    QByteArray Server_Cert;
    bool Client_Auth = false;
    QByteArray Client_Cert;
    QByteArray Client_Key;
    QByteArray Key_Password;
};

enum class Broker_Outcome {
    Connected,
    Name_Not_Resolved,
    Refused,
    Timed_Out,
    Tls_Failure,
    Broker_Refusal,
    Cancelled,
    Not_Mqtt, // what answered is no MQTT broker
    Failed,   // anything else, with the library's own words
};

// The sentence for Not_Mqtt comes from the message table, in the program's
// language; the session itself puts only the address ("host port n") in it.
inline constexpr int Msg_Broker_Not_Mqtt = 5420;
// Said by a window program whose module cannot be loaded; %1 why.
inline constexpr int Msg_Watch_Not_Loaded = 5433;

struct Broker_Answer {
    Broker_Outcome Outcome = Broker_Outcome::Failed;
    QString Sentence;
};

inline constexpr int Broker_Test_Limit_Ms = 10000;

// Blocks until the broker answered, the limit passed or cancel was set.
// Defined twice, once per kind of program (see online.h).
Broker_Answer Test_Broker_Connection(const Broker_Settings& settings, const std::atomic<bool>& cancel,
    int limit_ms = Broker_Test_Limit_Ms);

// A message the broker delivered: its topic and payload as sent.
using Broker_Message_Sink = std::function<void(const QByteArray& topic, const QByteArray& payload)>;

// Connects exactly as Test_Broker_Connection does (the same answer when it
// cannot), subscribes to the filters with QoS 0 and hands every message to
// sink, on the calling thread, until listen_ms passed or cancel was set;
// then disconnects cleanly. Defined twice, like the above.
Broker_Answer Watch_Broker_Topics(const Broker_Settings& settings, const QList<QByteArray>& filters,
    const std::atomic<bool>& cancel, int listen_ms, const Broker_Message_Sink& sink,
    int limit_ms = Broker_Test_Limit_Ms);

} // namespace velota
