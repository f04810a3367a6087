// The version check against a small HTTP server of the test's own on 127.0.0.1.
#include "app/version_service.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace velota;

namespace {

// Answers every request with one fixed HTTP response, or with nothing at all
// when the response is empty; keeps the request it saw.
class Version_Server {
public:
    explicit Version_Server(QByteArray response)
        : response_(std::move(response))
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n") || response_.isEmpty())
                        return;
                    socket->write(response_);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QString Base() const
    {
        return QStringLiteral("http://127.0.0.1:%1/home/download/GetversionSW.asp").arg(server_.serverPort());
    }

    QByteArray request;

private:
    QTcpServer server_;
    QByteArray response_;
};

QByteArray Http(const QByteArray& status, const QByteArray& body)
{
    return "HTTP/1.0 " + status + "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// Whatever proxy the machine names, the test server is asked directly.
class VersionService : public ::testing::Test {
protected:
    void SetUp() override { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); }
};

} // namespace

TEST_F(VersionService, AsksForThisToolAndReadsTheReply)
{
    struct Case {
        QByteArray response;
        bool newer;
    };
    const Case cases[] = {
        {Http("200 OK", "VER. 1.003"), true},
        {Http("200 OK", "1.010"), true},
        {Http("200 OK", ""), false},
        {Http("200 OK", "VER. 0.000"), false},
        {Http("200 OK", "ver. 0.000 "), false},
        {Http("200 OK", "VER. 1.002"), false},
        {Http("200 OK", "VER. 10.00"), false},
        // An error page that happens to carry a newer version is still an error.
        {Http("500 Internal Server Error", "VER. 9.999"), false},
        {Http("404 Not Found", "VER. 9.999"), false},
        // Far more than a version: not one.
        {Http("200 OK", "VER. 1.003" + QByteArray(200 * 1024, ' ')), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.response.left(60).toStdString());
        Version_Server server(c.response);
        EXPECT_EQ(Check_Version(server.Base(), 5000), c.newer);
        EXPECT_TRUE(server.request.startsWith("GET /home/download/GetversionSW.asp?nomesw=CF4821 HTTP/1."))
            << server.request.toStdString();
        EXPECT_FALSE(server.request.toLower().contains("\r\ncookie:"));
    }
}

TEST_F(VersionService, RefusedConnectionIsNoNewerVersion)
{
    quint16 port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Check_Version(QStringLiteral("http://127.0.0.1:%1/x").arg(port), 5000));
    EXPECT_LT(clock.elapsed(), 4000) << "a refused connection does not wait for the time-out";
}

// An answer, even "no newer version", differs from no answer at all; each
// way of getting none says why.
TEST_F(VersionService, AnUnreachableServiceIsNotNoNewerVersion)
{
    quint16 closed_port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        closed_port = closed.serverPort();
    }
    Version_Server current{Http("200 OK", "VER. 1.002")};
    Version_Server missing{Http("404 Not Found", "gone")};
    Version_Server silent{QByteArray()};
    const struct {
        const char* what;
        QString base;
        const char* says; // empty: the service answered
    } cases[] = {
        {"no newer version", current.Base(), ""},
        {"refused", QStringLiteral("http://127.0.0.1:%1/x").arg(closed_port), "could not be reached (Connection refused"},
        {"error status", missing.Base(), "the error status 404"},
        {"silent", silent.Base(), "no answer within 1 seconds"},
    };
    for (const auto& c : cases) {
        const Version_Check_Result r = Ask_Version_Service(c.base, 400);
        EXPECT_FALSE(r.Newer) << c.what;
        if (*c.says == '\0') {
            EXPECT_TRUE(r.Unreached.isEmpty()) << c.what << ": " << r.Unreached.toStdString();
        } else {
            EXPECT_TRUE(r.Unreached.contains(QLatin1String(c.says))) << c.what << ": " << r.Unreached.toStdString();
        }
    }
}

TEST_F(VersionService, ServerThatNeverAnswersTimesOutAndEventsKeepRunning)
{
    Version_Server silent{QByteArray()};
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Check_Version(silent.Base(), 400));
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 350);
    EXPECT_LT(waited, 4000);
    EXPECT_TRUE(silent.request.startsWith("GET ")) << "the server was asked";
    EXPECT_GE(ticks, 5) << "the wait runs the event loop, so windows stay responsive";

    // The default time-out is the one the tool uses against the real service.
    EXPECT_EQ(Version_Request_Timeout_Ms, 15000);
}

TEST_F(VersionService, ACheckAskedWhileOneWaitsGetsThatChecksAnswer)
{
    // The answer comes late, so the second check is asked while the first waits.
    const QByteArray answer = Http("200 OK", "VER. 1.003");
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int requests = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++requests;
            QTimer::singleShot(300, socket, [socket, answer] {
                socket->write(answer);
                socket->disconnectFromHost();
            });
        }
    });
    const QString base = QStringLiteral("http://127.0.0.1:%1/home/download/GetversionSW.asp").arg(server.serverPort());
    bool nested = false;
    bool nested_ran = false;
    QTimer::singleShot(50, [&] {
        nested = Check_Version(base, 5000);
        nested_ran = true;
    });
    EXPECT_TRUE(Check_Version(base, 5000));
    EXPECT_TRUE(nested_ran);
    EXPECT_TRUE(nested) << "the second check gets the first one's answer, not \"no newer version\"";
    EXPECT_EQ(requests, 1) << "the second check waits for the same request";
}

TEST_F(VersionService, AnEndlessReplyIsCutAtTheCapAsItArrives)
{
    // A server that never stops sending; it counts what the client took.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    qint64 sent = 0;
    constexpr qint64 Give_Up = 256ll << 20;
    const QByteArray chunk(64 * 1024, 'V');
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        const auto more = [&, socket] {
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * chunk.size()
                && sent < Give_Up) {
                socket->write(chunk);
                sent += chunk.size();
            }
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, more] {
            if (socket->readAll().contains("\r\n\r\n")) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\nVER. 1.003");
                more();
            }
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Check_Version(QStringLiteral("http://127.0.0.1:%1/v").arg(server.serverPort()), 10000));
    EXPECT_LT(clock.elapsed(), 5000) << "the check ends at the cap, not at its time-out";
    // What the client read stops at the cap; the rest is what the system's
    // socket buffers took before the client closed.
    EXPECT_LT(sent, 16ll << 20);
}
