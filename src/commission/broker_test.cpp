/*
 * Turns the compiled general parameters into broker session settings and runs the broker
 * connection test on a worker thread. Compiled_Broker_Settings compiles the ParGen bytes into the
 * MQTT record and maps it through Broker_Settings_Of, and Broker_Test_Job hands those settings to
 * Test_Broker_Connection. The job's thread stores the answer under the mutex and only then raises
 * the finished flag. A window can therefore poll Finished and then read Answer, while Cancel and
 * the destructor share the cancel flag with the running test.
 */
#include "commission/broker_test.h"
#include "commission/commission_messages.h"
#include "lang/message_table.h"

namespace velota {

QString Network_Note()
{
    return Msg(Msg_Network_Note);
}

Broker_Settings Broker_Settings_Of(const TMQTT& m)
{
    Broker_Settings s;
    const TMQTTPacket_ConnectData& cd = m.Connect_Data;
    s.Host = m.Server_Address;
    s.Port = m.Server_Port;
    s.Protocol_Level = cd.MQTTVersion;
    s.Client_ID = cd.ClientID.CString;
    s.Keep_Alive = cd.KeepAliveInterval;
    // The compiled record's integer flags become bools by comparison with zero, so any nonzero
    // value counts as set.
    s.Clean_Session = cd.CleanSession != 0;
    s.Username = cd.Username.CString;
    s.Password = cd.Password.CString;
    s.Will = cd.WillFlag != 0;
    s.Will_Topic = cd.Will.TopicName.CString;
    s.Will_Message = cd.Will.WillMessage.CString;
    s.Will_QoS = cd.Will.QoS;
    s.Will_Retained = cd.Will.Retained != 0;
    s.Tls = m.TLS_Flag != 0;
    s.Server_Auth = m.TLS_Server_Authentication != 0;
    s.Server_Cert = m.TLS_Server_Cert;
    s.Client_Auth = m.TLS_Client_Authentication != 0;
    s.Client_Cert = m.TLS_Client_Cert;
    s.Client_Key = m.TLS_Client_Key;
    s.Key_Password = m.TLS_Client_Key_Pass;
    return s;
}

bool Compiled_Broker_Settings(const std::optional<QByteArray>& pargen, const QString& name, Broker_Settings& settings,
    QString* error)
{
    // The topic tables hold nothing of the session; leaving them out keeps a
    // broken topic file from hiding the broker's answer.
    Project_Sources sources;
    sources.ParGen = pargen;
    sources.ParGen_Name = name;
    TBank1_Record bank1;
    TMQTT mqtt;
    // On failure, settings is left as the caller had it. The bank 1 record is only needed by the
    // compile and is dropped afterwards.
    if (!Compile_Records(std::move(sources), bank1, mqtt, error))
        return false;
    settings = Broker_Settings_Of(mqtt);
    return true;
}

Broker_Test_Job::Broker_Test_Job(Broker_Settings settings, int limit_ms)
{
    thread_ = std::thread([this, settings = std::move(settings), limit_ms] {
        Broker_Answer answer = Test_Broker_Connection(settings, cancel_, limit_ms);
        {
            std::lock_guard lock(mutex_);
            answer_ = std::move(answer);
        }
        // The flag is set after the answer is stored, so a caller that sees Finished() true reads
        // the final answer rather than the default one.
        finished_.store(true);
    });
}

Broker_Test_Job::~Broker_Test_Job()
{
    // Cancel is raised before joining so that the running test can stop early. Joining keeps the
    // thread, which captured this, from outliving the object.
    cancel_.store(true);
    if (thread_.joinable())
        thread_.join();
}

Broker_Answer Broker_Test_Job::Answer() const
{
    std::lock_guard lock(mutex_);
    return answer_;
}

} // namespace velota
