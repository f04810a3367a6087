#pragma once
// A real MQTT connection to the broker with the values the compile puts into
// bank 2: connect, wait for the broker's answer, disconnect. Nothing is
// published or subscribed.

#include "image/compile_image.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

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

Broker_Settings Broker_Settings_Of(const TMQTT& compiled);

// Runs the general-parameter part of the compile on the project's
// ParGen.xml bytes (nullopt: no file) and reads the session from it.
bool Compiled_Broker_Settings(const std::optional<QByteArray>& pargen, const QString& name, Broker_Settings& settings,
    QString* error);

enum class Broker_Outcome {
    Connected,
    Name_Not_Resolved,
    Refused,
    Timed_Out,
    Tls_Failure,
    Broker_Refusal,
    Cancelled,
    Failed, // anything else, with the library's own words
};

struct Broker_Answer {
    Broker_Outcome Outcome = Broker_Outcome::Failed;
    QString Sentence;
};

inline constexpr int Broker_Test_Limit_Ms = 10000;

// Said with every answer: the device may sit behind another network.
QString Network_Note();

// Blocks until the broker answered, the limit passed or cancel was set.
Broker_Answer Test_Broker_Connection(const Broker_Settings& settings, const std::atomic<bool>& cancel,
    int limit_ms = Broker_Test_Limit_Ms);

// The same on a thread of its own, for a window that must stay responsive.
class Broker_Test_Job {
public:
    explicit Broker_Test_Job(Broker_Settings settings, int limit_ms = Broker_Test_Limit_Ms);
    ~Broker_Test_Job(); // cancels and waits for the thread
    Broker_Test_Job(const Broker_Test_Job&) = delete;
    Broker_Test_Job& operator=(const Broker_Test_Job&) = delete;

    bool Finished() const { return finished_.load(); }
    Broker_Answer Answer() const;
    void Cancel() { cancel_.store(true); }

private:
    std::atomic<bool> cancel_ {false};
    std::atomic<bool> finished_ {false};
    mutable std::mutex mutex_;
    Broker_Answer answer_;
    std::thread thread_;
};

} // namespace velota
