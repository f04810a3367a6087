#include "online/online.h"
#include "online/online_texts.h"

#include <mosquitto.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>

namespace velota::online {
namespace {

std::once_flag Library_Once;

struct Session_State {
    int connack = -1;      // the broker's CONNACK code once it answered
    bool lost = false;     // the connection ended
    int verify_error = X509_V_OK; // first failure of the broker's certificate
    QStringList errors;    // the library's error lines, OpenSSL's among them
    const Broker_Message_Sink* sink = nullptr; // where delivered messages go
};

int Verify_Callback(int ok, X509_STORE_CTX* store)
{
    if (!ok) {
        auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
        auto* state = ssl ? static_cast<Session_State*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl))) : nullptr;
        if (state && state->verify_error == X509_V_OK)
            state->verify_error = X509_STORE_CTX_get_error(store);
    }
    return ok;
}

struct Key_Password {
    QByteArray text;
};

int Password_Callback(char* buf, int size, int, void* user)
{
    const QByteArray& pw = static_cast<Key_Password*>(user)->text;
    const int len = int(std::min<qsizetype>(pw.size(), size));
    std::memcpy(buf, pw.constData(), size_t(len));
    return len;
}

QString OpenSSL_Reason()
{
    const unsigned long e = ERR_peek_last_error();
    ERR_clear_error();
    const char* reason = e ? ERR_reason_error_string(e) : nullptr;
    return reason ? QString::fromUtf8(reason) : QStringLiteral("unknown reason");
}

// The context the device's TLS settings describe: the server certificate as
// the only trust anchor, the broker's name checked against it, and the
// client certificate with its key. Null with a reason when a text is unusable.
SSL_CTX* Build_Context(const Broker_Settings& s, Session_State& state, QString& reason)
{
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx) {
        reason = OpenSSL_Reason();
        return nullptr;
    }
    SSL_CTX_set_app_data(ctx, &state);
    if (s.Server_Auth) {
        X509_STORE* store = SSL_CTX_get_cert_store(ctx);
        BIO* in = BIO_new_mem_buf(s.Server_Cert.constData(), int(s.Server_Cert.size()));
        int added = 0;
        while (X509* x = PEM_read_bio_X509(in, nullptr, nullptr, nullptr)) {
            added += X509_STORE_add_cert(store, x) == 1;
            X509_free(x);
        }
        BIO_free(in);
        ERR_clear_error();
        if (added == 0) {
            reason = QStringLiteral("the server certificate field holds no PEM certificate");
            SSL_CTX_free(ctx);
            return nullptr;
        }
        X509_VERIFY_PARAM* param = SSL_CTX_get0_param(ctx);
        unsigned char ip[16];
        if (inet_pton(AF_INET, s.Host.constData(), ip) == 1 || inet_pton(AF_INET6, s.Host.constData(), ip) == 1)
            X509_VERIFY_PARAM_set1_ip_asc(param, s.Host.constData());
        else
            X509_VERIFY_PARAM_set1_host(param, s.Host.constData(), size_t(s.Host.size()));
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, Verify_Callback);
    } else {
        SSL_CTX_set_verify(ctx, SSL_VERIFY_NONE, nullptr);
    }
    if (s.Client_Auth) {
        BIO* in = BIO_new_mem_buf(s.Client_Cert.constData(), int(s.Client_Cert.size()));
        X509* cert = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
        BIO_free(in);
        Key_Password pw {s.Key_Password};
        in = BIO_new_mem_buf(s.Client_Key.constData(), int(s.Client_Key.size()));
        EVP_PKEY* key = PEM_read_bio_PrivateKey(in, nullptr, Password_Callback, &pw);
        BIO_free(in);
        if (!cert)
            reason = QStringLiteral("the client certificate field holds no PEM certificate");
        else if (!key)
            reason = QStringLiteral("the client key cannot be read with the key password given");
        else if (SSL_CTX_use_certificate(ctx, cert) != 1 || SSL_CTX_use_PrivateKey(ctx, key) != 1
            || SSL_CTX_check_private_key(ctx) != 1)
            reason = QStringLiteral("the client key does not match the client certificate");
        X509_free(cert);
        EVP_PKEY_free(key);
        ERR_clear_error();
        if (!reason.isEmpty()) {
            SSL_CTX_free(ctx);
            return nullptr;
        }
    }
    return ctx;
}

void On_Connect(mosquitto*, void* obj, int rc)
{
    static_cast<Session_State*>(obj)->connack = rc;
}

void On_Disconnect(mosquitto*, void* obj, int)
{
    static_cast<Session_State*>(obj)->lost = true;
}

void On_Message(mosquitto*, void* obj, const mosquitto_message* message)
{
    auto* state = static_cast<Session_State*>(obj);
    if (state->sink && message && message->topic)
        (*state->sink)(QByteArray(message->topic),
            QByteArray(static_cast<const char*>(message->payload), message->payloadlen));
}

void On_Log(mosquitto*, void* obj, int level, const char* text)
{
    if (level & MOSQ_LOG_ERR)
        static_cast<Session_State*>(obj)->errors << QString::fromUtf8(text);
}

QString Where(const Broker_Settings& s)
{
    return QStringLiteral("%1 port %2").arg(QString::fromUtf8(s.Host)).arg(s.Port);
}

QString Verify_Reason(int error, const Broker_Settings& s)
{
    switch (error) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return QStringLiteral("the broker's certificate has expired (expired certificate)");
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return QStringLiteral("the broker's certificate is not valid yet");
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return QStringLiteral("the broker's certificate is not made out to %1 (name mismatch)")
            .arg(QString::fromUtf8(s.Host));
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return QStringLiteral("the broker's certificate is not signed by the server certificate given (unknown authority)");
    default:
        return QString::fromUtf8(X509_verify_cert_error_string(error));
    }
}

// What the broker or the TLS layer said, from the library's error lines.
QString Tls_Reason(const Session_State& state, const Broker_Settings& s)
{
    if (state.verify_error != X509_V_OK)
        return Verify_Reason(state.verify_error, s);
    for (const QString& line : state.errors) {
        if (line.contains(QLatin1String("alert")) && line.contains(QLatin1String("certificate")))
            return QStringLiteral("the broker refused the client certificate (%1)").arg(line.section(QLatin1String("::"), -1));
        if (line.contains(QLatin1String("alert unknown ca")))
            return QStringLiteral("the broker refused the client certificate (unknown ca)");
    }
    for (const QString& line : state.errors) {
        if (line.startsWith(QLatin1String("OpenSSL Error")))
            return line.section(QLatin1String("::"), -1);
    }
    return QStringLiteral("the TLS handshake failed");
}

QString Connack_Reason(int rc)
{
    switch (rc) {
    case 1:
        return QStringLiteral("unacceptable protocol version");
    case 2:
        return QStringLiteral("client ID rejected");
    case 3:
        return QStringLiteral("server unavailable");
    case 4:
        return QStringLiteral("bad user name or password");
    case 5:
        return QStringLiteral("not authorised");
    default:
        return QStringLiteral("refusal code %1").arg(rc);
    }
}

// The first bytes a broker sends are a CONNACK: packet type 2 with no flags,
// and for MQTT 3.1 and 3.1.1 a remaining length of exactly 2 (MQTT 5 may
// also send AUTH first, and its CONNACK carries properties). Anything else
// is some other service: the library would take its bytes for the start of
// a long packet and wait for the rest until the time-out.
bool Starts_Like_Mqtt(const unsigned char* head, ssize_t size, uint8_t level)
{
    if (level == 5)
        return head[0] == 0x20 || head[0] == 0xF0;
    return head[0] == 0x20 && (size < 2 || head[1] == 0x02);
}

// A non-blocking connect's outcome: 0 once connected, the error number once
// it failed, -1 while it is still under way.
int Connect_Outcome(int fd)
{
    pollfd ready {fd, POLLOUT, 0};
    if (::poll(&ready, 1, 0) <= 0)
        return -1;
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        return errno;
    if (err != 0)
        return err;
    sockaddr_storage peer {};
    socklen_t peer_len = sizeof peer;
    // The error may have been taken already by a read of the library's; an
    // unconnected socket is then refused or unreachable, which a peek tells.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_len) == 0)
        return 0;
    char byte = 0;
    if (::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN)
        return errno;
    return ECONNREFUSED;
}

Broker_Answer Answer(Broker_Outcome outcome, const QString& sentence)
{
    return Broker_Answer {outcome, sentence};
}

struct Mosq_Free {
    void operator()(mosquitto* m) const { mosquitto_destroy(m); }
};

using Clock = std::chrono::steady_clock;

// Opens the session as the device would, up to the broker's CONNACK. An
// answer when it could not; none once the broker accepted it, with mosq
// holding the session.
std::optional<Broker_Answer> Open_Session(const Broker_Settings& s, const std::atomic<bool>& cancel, int limit_ms,
    Session_State& state, std::unique_ptr<mosquitto, Mosq_Free>& mosq)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(limit_ms);
    if (s.Host.isEmpty())
        return Answer(Broker_Outcome::Failed, Text(Msg_Broker_No_Address));
    if (s.Will && s.Will_Topic.isEmpty())
        return Answer(Broker_Outcome::Failed,
            Text(Msg_Broker_Will_Without_Topic));
    if (s.Client_ID.isEmpty() && !s.Clean_Session)
        return Answer(Broker_Outcome::Broker_Refusal,
            Text(Msg_Broker_Empty_Client_Id));
    std::call_once(Library_Once, [] { mosquitto_lib_init(); });

    // An empty client ID with clean session lets the library pick one, as a
    // broker would for the device.
    mosq.reset(mosquitto_new(s.Client_ID.isEmpty() ? nullptr : s.Client_ID.constData(), s.Clean_Session, &state));
    if (!mosq)
        return Answer(Broker_Outcome::Failed, QStringLiteral("The MQTT library could not start a session."));
    mosquitto_int_option(mosq.get(), MOSQ_OPT_PROTOCOL_VERSION,
        s.Protocol_Level == 3 ? MQTT_PROTOCOL_V31 : s.Protocol_Level == 5 ? MQTT_PROTOCOL_V5 : MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(mosq.get(), On_Connect);
    mosquitto_disconnect_callback_set(mosq.get(), On_Disconnect);
    mosquitto_log_callback_set(mosq.get(), On_Log);
    mosquitto_message_callback_set(mosq.get(), On_Message);
    if (!s.Username.isEmpty() || !s.Password.isEmpty())
        mosquitto_username_pw_set(mosq.get(), s.Username.isEmpty() ? nullptr : s.Username.constData(),
            s.Password.isEmpty() ? nullptr : s.Password.constData());
    if (s.Will)
        mosquitto_will_set(mosq.get(), s.Will_Topic.constData(), int(s.Will_Message.size()), s.Will_Message.constData(),
            s.Will_QoS, s.Will_Retained);
    if (s.Tls) {
        QString reason;
        SSL_CTX* ctx = Build_Context(s, state, reason);
        if (!ctx)
            return Answer(Broker_Outcome::Tls_Failure, QStringLiteral("TLS failure before connecting: %1.").arg(reason));
        mosquitto_void_option(mosq.get(), MOSQ_OPT_SSL_CTX, ctx);
        mosquitto_int_option(mosq.get(), MOSQ_OPT_SSL_CTX_WITH_DEFAULTS, 0);
        SSL_CTX_free(ctx); // the session holds its own reference
    }
    // The library refuses a keep-alive of 1 to 4 seconds; the test is over
    // long before the first ping, so 5 says the same to the broker.
    const int keep_alive = s.Keep_Alive > 0 && s.Keep_Alive < 5 ? 5 : s.Keep_Alive;

    errno = 0;
    int rc = mosquitto_connect_async(mosq.get(), s.Host.constData(), s.Port, keep_alive);
    const auto failure = [&](int rc, int err) -> Broker_Answer {
        if (rc == MOSQ_ERR_EAI)
            return Answer(Broker_Outcome::Name_Not_Resolved,
                Text(Msg_Broker_Not_Resolved).arg(QString::fromUtf8(s.Host)));
        if (rc == MOSQ_ERR_TLS || (s.Tls && state.verify_error != X509_V_OK))
            return Answer(Broker_Outcome::Tls_Failure, Text(Msg_Broker_Tls_Failure).arg(Where(s), Tls_Reason(state, s)));
        if (rc == MOSQ_ERR_ERRNO && err == ECONNREFUSED)
            return Answer(Broker_Outcome::Refused,
                Text(Msg_Broker_Refused).arg(Where(s)));
        if (rc == MOSQ_ERR_ERRNO && (err == ETIMEDOUT || err == EHOSTUNREACH || err == ENETUNREACH))
            return Answer(Broker_Outcome::Timed_Out,
                Text(Msg_Broker_No_Answer_Error).arg(Where(s), QString::fromUtf8(std::strerror(err))));
        if (s.Tls && !state.errors.isEmpty())
            return Answer(Broker_Outcome::Tls_Failure, Text(Msg_Broker_Tls_Failure).arg(Where(s), Tls_Reason(state, s)));
        // Under TLS 1.3 a broker that wants a client certificate says so only
        // after the handshake; the alert may be lost when it closes at once.
        if (s.Tls
            && (rc == MOSQ_ERR_PROTOCOL || rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_NO_CONN
                || (rc == MOSQ_ERR_ERRNO && (err == EPROTO || err == ECONNRESET || err == EPIPE))))
            return Answer(Broker_Outcome::Tls_Failure,
                QStringLiteral("TLS failure with %1: the broker ended the TLS session before answering; it may have "
                               "refused the client certificate, or expects one.")
                    .arg(Where(s)));
        if (rc == MOSQ_ERR_ERRNO)
            return Answer(Broker_Outcome::Failed,
                Text(Msg_Broker_Failed).arg(Where(s), QString::fromUtf8(std::strerror(err))));
        if (rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_NO_CONN)
            return Answer(Broker_Outcome::Failed,
                Text(Msg_Broker_Closed).arg(Where(s)));
        return Answer(Broker_Outcome::Failed,
            Text(Msg_Broker_Failed).arg(Where(s), QString::fromUtf8(mosquitto_strerror(rc))));
    };
    if (rc != MOSQ_ERR_SUCCESS)
        return failure(rc, errno);

    // Without TLS the answer's first bytes are looked at before the library
    // reads them (under TLS a stranger fails the handshake instead).
    bool looked = s.Tls;
    bool tcp_up = false;
    while (state.connack < 0) {
        if (cancel.load())
            return Answer(Broker_Outcome::Cancelled, QStringLiteral("The test was cancelled."));
        if (Clock::now() >= deadline)
            return Answer(Broker_Outcome::Timed_Out,
                Text(Msg_Broker_No_Answer).arg(Where(s)).arg(limit_ms / 1000));
        // The library's TLS layer takes a failed connect for one still under
        // way and retries until the time-out: the connect's own outcome is
        // read here first, so a closed port is refused at once with TLS too.
        if (const int fd = mosquitto_socket(mosq.get()); !tcp_up && fd >= 0) {
            const int err = Connect_Outcome(fd);
            if (err > 0)
                return failure(MOSQ_ERR_ERRNO, err);
            tcp_up = err == 0;
        }
        if (const int fd = mosquitto_socket(mosq.get()); !looked && fd >= 0) {
            pollfd ready {fd, POLLIN, 0};
            if (::poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN)) {
                unsigned char head[2] = {};
                const ssize_t got = ::recv(fd, head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
                if (got > 0) {
                    looked = true;
                    if (!Starts_Like_Mqtt(head, got, s.Protocol_Level))
                        return Answer(Broker_Outcome::Not_Mqtt, Where(s));
                }
            }
        }
        errno = 0;
        rc = mosquitto_loop(mosq.get(), looked ? 100 : 0, 1);
        const int err = errno;
        if (state.connack >= 0)
            break;
        if (rc != MOSQ_ERR_SUCCESS || state.lost)
            return failure(rc == MOSQ_ERR_SUCCESS ? MOSQ_ERR_CONN_LOST : rc, err);
    }
    if (state.connack != 0)
        return Answer(Broker_Outcome::Broker_Refusal,
            Text(Msg_Broker_Refusal).arg(Where(s), Connack_Reason(state.connack)));
    return std::nullopt;
}

// Says goodbye properly, so the broker sends no will.
void Close_Session(mosquitto* mosq, Session_State& state)
{
    mosquitto_disconnect(mosq);
    const auto goodbye = Clock::now() + std::chrono::seconds(2);
    while (!state.lost && Clock::now() < goodbye) {
        if (mosquitto_loop(mosq, 100, 1) != MOSQ_ERR_SUCCESS)
            break;
    }
}

QString Connected_Sentence(const Broker_Settings& s)
{
    const char* level = s.Protocol_Level == 3 ? "MQTT 3.1" : s.Protocol_Level == 5 ? "MQTT 5" : "MQTT 3.1.1";
    return Text(Msg_Broker_Connected)
        .arg(Where(s), QLatin1String(level))
        .arg(s.Protocol_Level)
        .arg(s.Tls ? Text(Msg_Broker_Over_Tls) : QString());
}

} // namespace

Broker_Answer Test_Broker_Connection(const Broker_Settings& s, const std::atomic<bool>& cancel, int limit_ms)
{
    Session_State state;
    std::unique_ptr<mosquitto, Mosq_Free> mosq;
    if (std::optional<Broker_Answer> failed = Open_Session(s, cancel, limit_ms, state, mosq))
        return *failed;
    Close_Session(mosq.get(), state);
    return Answer(Broker_Outcome::Connected, Connected_Sentence(s));
}

Broker_Answer Watch_Broker_Topics(const Broker_Settings& s, const QList<QByteArray>& filters,
    const std::atomic<bool>& cancel, int listen_ms, const Broker_Message_Sink& sink, int limit_ms)
{
    Session_State state;
    std::unique_ptr<mosquitto, Mosq_Free> mosq;
    if (std::optional<Broker_Answer> failed = Open_Session(s, cancel, limit_ms, state, mosq))
        return *failed;
    state.sink = &sink;
    for (const QByteArray& filter : filters)
        mosquitto_subscribe(mosq.get(), nullptr, filter.constData(), 0);
    const auto end = Clock::now() + std::chrono::milliseconds(listen_ms);
    bool cancelled = false;
    while (Clock::now() < end && !state.lost) {
        if (cancel.load()) {
            cancelled = true;
            break;
        }
        if (mosquitto_loop(mosq.get(), 100, 1) != MOSQ_ERR_SUCCESS)
            break;
    }
    const bool lost = state.lost;
    state.sink = nullptr;
    Close_Session(mosq.get(), state);
    if (cancelled)
        return Answer(Broker_Outcome::Cancelled, QStringLiteral("The test was cancelled."));
    if (lost)
        return Answer(Broker_Outcome::Failed,
            QStringLiteral("The broker at %1 closed the connection before the time was over.").arg(Where(s)));
    return Answer(Broker_Outcome::Connected, Connected_Sentence(s));
}

} // namespace velota::online
