#pragma once
// A real MQTT connection to the broker with the values the compile puts into
// bank 2: connect, wait for the broker's answer, disconnect. Nothing is
// published or subscribed.

#include "image/compile_image.h"
#include "online/broker_session.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace velota {

Broker_Settings Broker_Settings_Of(const TMQTT& compiled);

// Runs the general-parameter part of the compile on the project's
// ParGen.xml bytes (nullopt: no file) and reads the session from it.
bool Compiled_Broker_Settings(const std::optional<QByteArray>& pargen, const QString& name, Broker_Settings& settings,
    QString* error);

// Said with every answer: the device may sit behind another network.
QString Network_Note();

// Test_Broker_Connection on a thread of its own, for a window that must stay responsive.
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
