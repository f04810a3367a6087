// The connection test against a real broker on 127.0.0.1, with certificates
// made by the test.

#include "commission/broker_test.h"
#include "support/mosquitto_broker.h"
#include "support/test_certs.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace velota;
using namespace velota::testing;

namespace {

// Cancel flag that is never set, passed to the blocking calls that take one.
const std::atomic<bool> Never {false};

// Fixture that skips when no mosquitto binary is found. Otherwise it makes keys and certificates
// in a temporary directory for the brokers each test starts.
class Broker_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Mosquitto_Binary().isEmpty())
            GTEST_SKIP() << "the mosquitto broker is not installed (Debian package mosquitto)";
        ASSERT_TRUE(dir.isValid());
        // Both authorities are made with the same settings. Only ca signs the server and client
        // certificates, so other_ca stands for an unrelated authority.
        ca = Make_Cert({QStringLiteral("Test CA"), -3600, 86400 * 30 * 12, true}, ca_key.get());
        other_ca = Make_Cert({QStringLiteral("Other CA"), -3600, 86400 * 30 * 12, true}, other_ca_key.get());
        server = Make_Cert({QStringLiteral("127.0.0.1"), -3600, 86400 * 300, false, QStringLiteral("127.0.0.1")},
            server_key.get(), ca.get(), ca_key.get());
        expired = Make_Cert({QStringLiteral("127.0.0.1"), -86400 * 10, -86400, false, QStringLiteral("127.0.0.1")},
            server_key.get(), ca.get(), ca_key.get());
        other_name = Make_Cert({QStringLiteral("10.0.0.9"), -3600, 86400 * 300, false, QStringLiteral("10.0.0.9")},
            server_key.get(), ca.get(), ca_key.get());
        // client is signed by ca, which the broker uses as its cafile, so the broker accepts it
        // under mutual TLS.
        client = Make_Cert({QStringLiteral("gateway-7")}, client_key.get(), ca.get(), ca_key.get());
        // Only the files a broker listener reads are written to disk. The client side gets its PEM
        // texts directly through Broker_Settings.
        Write_File(Path("ca.pem"), Pem(ca.get()));
        Write_File(Path("server.pem"), Pem(server.get()));
        Write_File(Path("expired.pem"), Pem(expired.get()));
        Write_File(Path("other-name.pem"), Pem(other_name.get()));
        Write_File(Path("server.key"), Pem(server_key.get()));
    }

    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // Listener configuration lines: the shared authority, the chosen certificate file and the
    // server key. require_certificate makes mosquitto demand a client certificate.
    QStringList Tls_Listener(const char* cert, bool require_client) const
    {
        QStringList lines {QStringLiteral("cafile ") + Path("ca.pem"), QStringLiteral("certfile ") + Path(cert),
            QStringLiteral("keyfile ") + Path("server.key")};
        if (require_client)
            lines << QStringLiteral("require_certificate true");
        return lines;
    }

    // Settings whose credentials match users, so a plain connect succeeds. Tests change single
    // fields from here.
    Broker_Settings Settings(uint16_t port) const
    {
        Broker_Settings s;
        s.Host = "127.0.0.1";
        s.Port = port;
        s.Client_ID = "gateway-7";
        s.Keep_Alive = 60;
        s.Clean_Session = true;
        s.Username = "installer";
        s.Password = "right";
        return s;
    }

    QTemporaryDir dir;
    Test_Key ca_key = Make_EC_Key();
    Test_Key other_ca_key = Make_EC_Key();
    Test_Key server_key = Make_EC_Key();
    Test_Key client_key = Make_EC_Key();
    Test_Cert ca, other_ca, server, expired, other_name, client;
    // The one user and password the broker accepts.
    const QList<QPair<QString, QString>> users {{QStringLiteral("installer"), QStringLiteral("right")}};
};

// Evaluates answer once into a_, so a call passed as answer runs only once. It then checks both
// the outcome and the words in the sentence.
#define EXPECT_ANSWER(answer, outcome, words)                                                                  \
    do {                                                                                                       \
        const Broker_Answer a_ = (answer);                                                                     \
        EXPECT_EQ(a_.Outcome, outcome) << a_.Sentence.toStdString();                                          \
        EXPECT_TRUE(a_.Sentence.contains(QLatin1String(words))) << a_.Sentence.toStdString();                  \
    } while (0)

} // namespace

TEST_F(Broker_Test, PlainConnectionAndItsRefusals)
{
    Mosquitto_Broker broker;
    QString error;
    // No listener lines are given, so this broker runs without TLS.
    ASSERT_TRUE(broker.Start(dir.path(), {}, users, error)) << error.toStdString();
    Broker_Settings s = Settings(broker.Port());
    // A will is sent as the device would send it; the clean disconnect keeps
    // the broker from publishing it.
    s.Will = true;
    s.Will_Topic = "plant/gw/status";
    s.Will_Message = "offline";
    EXPECT_ANSWER(Test_Broker_Connection(s, Never), Broker_Outcome::Connected,
        "Connected to 127.0.0.1 port " + QByteArray::number(broker.Port()) + " with MQTT 3.1.1 (protocol level 4)");

    // This broker answers a wrong password for MQTT 3.1.1 with code 5.
    s.Password = "wrong";
    EXPECT_ANSWER(Test_Broker_Connection(s, Never), Broker_Outcome::Broker_Refusal, "refused the connection: not authorised");
    // With no credentials at all, the same refusal comes back.
    s.Username.clear();
    s.Password.clear();
    EXPECT_ANSWER(Test_Broker_Connection(s, Never), Broker_Outcome::Broker_Refusal, "not authorised");

    // A port with nothing started on it, so the TCP connect itself is refused.
    s.Port = Free_Port();
    EXPECT_ANSWER(Test_Broker_Connection(s, Never), Broker_Outcome::Refused, "Connection refused");
}

TEST_F(Broker_Test, TlsWithServerAuthentication)
{
    Mosquitto_Broker broker;
    QString error;
    ASSERT_TRUE(broker.Start(dir.path(), Tls_Listener("server.pem", false), users, error)) << error.toStdString();
    Broker_Settings s = Settings(broker.Port());
    s.Tls = true;
    s.Server_Auth = true;
    // Server_Cert holds the authority that signed the broker's certificate, not the broker's own
    // certificate.
    s.Server_Cert = Pem(ca.get());
    EXPECT_ANSWER(Test_Broker_Connection(s, Never), Broker_Outcome::Connected, "over TLS");

    // An authority that did not sign server.pem, so verification cannot find the issuer.
    s.Server_Cert = Pem(other_ca.get());
    EXPECT_ANSWER(Test_Broker_Connection(s, Never), Broker_Outcome::Tls_Failure, "unknown authority");

    // Without server authentication the device does not check the broker.
    s.Server_Auth = false;
    EXPECT_ANSWER(Test_Broker_Connection(s, Never), Broker_Outcome::Connected, "over TLS");
}

// Signed by the right authority, but not fit for this broker.
TEST_F(Broker_Test, ServerCertificateExpiredOrForAnotherName)
{
    struct Case {
        const char* cert;
        const char* reason;
    };
    // Each case starts its own broker with one unfit certificate and checks the reason given for
    // it.
    for (const Case& k : {Case {"expired.pem", "expired certificate"}, Case {"other-name.pem", "not made out to 127.0.0.1 (name mismatch)"}}) {
        SCOPED_TRACE(k.cert);
        Mosquitto_Broker broker;
        QString error;
        ASSERT_TRUE(broker.Start(dir.path(), Tls_Listener(k.cert, false), users, error)) << error.toStdString();
        Broker_Settings s = Settings(broker.Port());
        s.Tls = true;
        s.Server_Auth = true;
        s.Server_Cert = Pem(ca.get());
        EXPECT_ANSWER(Test_Broker_Connection(s, Never), Broker_Outcome::Tls_Failure, k.reason);
    }
}

TEST_F(Broker_Test, MutualTls)
{
    Mosquitto_Broker broker;
    QString error;
    ASSERT_TRUE(broker.Start(dir.path(), Tls_Listener("server.pem", true), users, error)) << error.toStdString();
    Broker_Settings s = Settings(broker.Port());
    s.Tls = true;
    s.Server_Auth = true;
    s.Server_Cert = Pem(ca.get());
    s.Client_Auth = true;
    s.Client_Cert = Pem(client.get());
    // The key is exported protected by "key pass", so Key_Password has to match it.
    s.Client_Key = Pem(client_key.get(), "key pass");
    s.Key_Password = "key pass";
    EXPECT_ANSWER(Test_Broker_Connection(s, Never), Broker_Outcome::Connected, "over TLS");

    s.Key_Password = "wrong";
    EXPECT_ANSWER(Test_Broker_Connection(s, Never), Broker_Outcome::Tls_Failure, "key password");

    // The broker requires a certificate, so leaving it out makes the broker turn the handshake
    // down.
    s.Client_Auth = false;
    EXPECT_ANSWER(Test_Broker_Connection(s, Never), Broker_Outcome::Tls_Failure, "refused the client certificate");
}

// A listener that takes the connection and never answers: the limit, then Cancel.
TEST(Broker_Test_Limits, SilentListenerTimesOutAndCancelStopsAtOnce)
{
    // The socket listens but never accepts. The kernel still completes the TCP handshake, so the
    // client connects but nothing ever answers.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname then reads
    // back.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(s, 4), 0);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    Broker_Settings settings;
    settings.Host = "127.0.0.1";
    settings.Port = ntohs(a.sin_port);
    settings.Client_ID = "gw";
    settings.Clean_Session = true;

    const auto start = std::chrono::steady_clock::now();
    // The limit here is 600; the check allows up to 3 seconds.
    const Broker_Answer answer = Test_Broker_Connection(settings, Never, 600);
    EXPECT_EQ(answer.Outcome, Broker_Outcome::Timed_Out) << answer.Sentence.toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    // The job runs the same test apart from this thread. After 200 ms it must still be waiting on
    // the silent listener, so Cancel is what ends it.
    Broker_Test_Job job(settings);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(job.Finished());
    const auto cancelled = std::chrono::steady_clock::now();
    job.Cancel();
    // Polls every 10 ms for at most 3 seconds instead of blocking. A Cancel that never took effect
    // then fails the assertion below instead of hanging the test.
    while (!job.Finished() && std::chrono::steady_clock::now() - cancelled < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(job.Finished());
    EXPECT_EQ(job.Answer().Outcome, Broker_Outcome::Cancelled);
    ::close(s);
}

// Nothing listens: refused at once, with TLS as without (the TLS layer took
// the failed connect for one still under way and waited for the time-out).
TEST(Broker_Test_Limits, AClosedPortIsRefusedAtOnceWithOrWithoutTls)
{
    Broker_Settings settings;
    settings.Host = "127.0.0.1";
    settings.Port = Free_Port();
    settings.Client_ID = "gw";
    settings.Clean_Session = true;
    for (const bool tls : {false, true}) {
        settings.Tls = tls;
        // Each run must finish within 2 seconds, so the refusal has to come straight from the
        // failed connect, not from a time-out.
        const auto start = std::chrono::steady_clock::now();
        const Broker_Answer answer = Test_Broker_Connection(settings, Never);
        EXPECT_EQ(answer.Outcome, Broker_Outcome::Refused) << tls << ": " << answer.Sentence.toStdString();
        EXPECT_TRUE(answer.Sentence.contains("Connection refused")) << answer.Sentence.toStdString();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << tls;
    }
}

// Something else listens on the port and answers in its own protocol: the
// answer says so at once instead of waiting for the rest of a "packet".
TEST(Broker_Test_Limits, AServerThatDoesNotSpeakMqttIsNamedSo)
{
    const struct {
        const char* what;
        QByteArray answer;
        bool speaks_first; // before the CONNECT arrives
    } cases[] = {
        {"an SSH server", "SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n", true},
        {"a web server", "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n", false},
        {"a CONNACK-like start with a wrong length", QByteArray("\x20\x7f\x00\x00", 4), false},
        {"binary noise", QByteArray("\x00\xff\xfe\x01", 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh listener on a kernel-chosen loopback port for each case.
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(::listen(listener, 4), 0);
        socklen_t len = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        // Accepts one connection, answers, then reads until recv returns 0 or an error, which
        // happens once the client closes its end.
        std::thread server([&] {
            const int peer = ::accept(listener, nullptr, nullptr);
            if (peer < 0)
                return;
            char request[256];
            // A server that waits for a request reads the CONNECT first, so its answer comes after
            // the client has sent.
            if (!c.speaks_first)
                (void)::recv(peer, request, sizeof request, 0);
            (void)::send(peer, c.answer.constData(), size_t(c.answer.size()), MSG_NOSIGNAL);
            // Stays open, as a server that waits for more would.
            while (::recv(peer, request, sizeof request, 0) > 0) {
            }
            ::close(peer);
        });
        Broker_Settings settings;
        settings.Host = "127.0.0.1";
        settings.Port = ntohs(a.sin_port);
        settings.Client_ID = "gw";
        settings.Clean_Session = true;
        const auto start = std::chrono::steady_clock::now();
        // The limit is 5000, yet the answer must come within 2 seconds, so the verdict cannot come
        // from the time-out.
        const Broker_Answer answer = Test_Broker_Connection(settings, Never, 5000);
        EXPECT_EQ(answer.Outcome, Broker_Outcome::Not_Mqtt) << answer.Sentence.toStdString();
        EXPECT_EQ(answer.Sentence,
            QStringLiteral("127.0.0.1 port %1 answered with bytes that are not MQTT: what listens there is not an MQTT "
                           "broker. Check the broker address and port, and whether the port expects TLS.")
                .arg(settings.Port));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        // join returns only after the client has closed the connection and the server's read loop
        // has ended.
        server.join();
        ::close(listener);
    }
}

// What is tried is what the compile puts into bank 2; a port the image
// cannot hold is refused, naming the field, rather than tried as its low bits.
TEST(Broker_Settings_From_Compile, AreTheCompiledValues)
{
    // The URL has spaces around it, Keep_Alive is empty and the password holds &#10;. This checks
    // that values are taken as the compile sees them: spaces kept, empty read as 0, and the
    // reference decoded to a line feed.
    const QByteArray pargen = "<Par_Gen><MQTT_Server_URL> broker.example </MQTT_Server_URL>"
                              "<MQTT_Server_Port>8883</MQTT_Server_Port><MQTT_Client_ID>gw-7</MQTT_Client_ID>"
                              "<MQTT_Keep_Alive></MQTT_Keep_Alive><MQTT_Clean_Session>1</MQTT_Clean_Session>"
                              "<MQTT_WillFlag>1</MQTT_WillFlag><MQTT_Will_Topic_Name>w</MQTT_Will_Topic_Name>"
                              "<MQTT_Will_QoS>2</MQTT_Will_QoS><MQTT_Username>u</MQTT_Username>"
                              "<MQTT_Password>p&#10;q</MQTT_Password><TLS_Enable>1</TLS_Enable>"
                              "<TLS_En_Client_Auth>1</TLS_En_Client_Auth><TLS_Client_Auth_Key_Password>kp"
                              "</TLS_Client_Auth_Key_Password></Par_Gen>";
    Broker_Settings s;
    QString error;
    ASSERT_TRUE(Compiled_Broker_Settings(pargen, QStringLiteral("ParGen.xml"), s, &error)) << error.toStdString();
    EXPECT_EQ(s.Host, " broker.example ");
    EXPECT_EQ(s.Port, 8883);
    EXPECT_EQ(s.Client_ID, "gw-7");
    EXPECT_EQ(s.Keep_Alive, 0);
    EXPECT_TRUE(s.Clean_Session && s.Will && s.Tls && s.Client_Auth);
    // No server-authentication element is given, so Server_Auth stays off.
    EXPECT_FALSE(s.Server_Auth);
    EXPECT_EQ(s.Will_Topic, "w");
    EXPECT_EQ(s.Will_QoS, 2);
    EXPECT_EQ(s.Password, "p\nq");
    EXPECT_EQ(s.Key_Password, "kp");

    QByteArray wrapped = pargen;
    // 70000 is past the 16-bit port range. Keeping only the low bits would give 70000 − 65536 =
    // 4464, so the read must fail instead.
    wrapped.replace("8883", "70000");
    EXPECT_FALSE(Compiled_Broker_Settings(wrapped, QStringLiteral("ParGen.xml"), s, &error));
    EXPECT_EQ(error, QStringLiteral("ParGen.xml: Error MQTT!! Server Port must be between 0 and 65535"));

    // No ParGen.xml: the record's defaults, port 0 and no broker.
    ASSERT_TRUE(Compiled_Broker_Settings(std::nullopt, QStringLiteral("ParGen.xml"), s, &error));
    EXPECT_EQ(s.Port, 0);
    // With the default empty host, the test ends as Failed with a sentence naming the missing
    // broker address.
    EXPECT_ANSWER(Test_Broker_Connection(s, Never), Broker_Outcome::Failed, "No broker address");
}
