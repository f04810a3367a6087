// The command-line tool calls the implementations linked into it.
#include "online/online.h"

#include "online/broker_words.h"
#include "online/online_texts.h"

namespace velota {

// Before each call, Program_Text is installed as the source, so Text in the linked-in reader finds
// its sentences in this program's table; with no source, Text gives an empty QString.
Tls_Report Check_Tls_Texts(const QString& server_cert, const QString& client_cert, const QString& client_key,
    const QString& key_password, const QDateTime& now)
{
    // The work linked in words its sentences from this program's table.
    online::Set_Text_Source(&online::Program_Text);
    return online::Check_Tls_Texts(server_cert, client_cert, client_key, key_password, now);
}

Broker_Answer Test_Broker_Connection(const Broker_Settings& settings, const std::atomic<bool>& cancel, int limit_ms)
{
    online::Set_Text_Source(&online::Program_Text);
    // Worded runs on the finished answer: only a Not_Mqtt answer, whose sentence holds just the
    // address, gets the table sentence wrapped around it.
    return online::Worded(online::Test_Broker_Connection(settings, cancel, limit_ms));
}

Version_Reply Fetch_Version(const QString& url, int timeout_ms)
{
    return online::Fetch_Version(url, timeout_ms);
}

// Only Body is kept; whatever Failed and Detail the reply records is not passed on.
QString Fetch_Version_Reply(const QString& url, int timeout_ms)
{
    return Fetch_Version(url, timeout_ms).Body;
}

Broker_Answer Watch_Broker_Topics(const Broker_Settings& settings, const QList<QByteArray>& filters,
    const std::atomic<bool>& cancel, int listen_ms, const Broker_Message_Sink& sink, int limit_ms)
{
    // The source is set again here, so a watch that is the first call into the work still finds
    // its sentences.
    online::Set_Text_Source(&online::Program_Text);
    return online::Worded(online::Watch_Broker_Topics(settings, filters, cancel, listen_ms, sink, limit_ms));
}

} // namespace velota
