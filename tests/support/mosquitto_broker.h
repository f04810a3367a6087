/*
 * Mosquitto_Binary finds the broker, Free_Port asks the kernel for an unused loopback port, and
 * Port_Answers probes a port by connecting. Start writes mosquitto.conf, plus a password file
 * through mosquitto_passwd when users are given, and launches the broker on that config. It then
 * polls the port until it answers or the process dies. Port and Log are meaningful only after
 * Start, and the destructor terminates the process, killing it if it outlives five seconds.
 */
#pragma once
// A real Mosquitto broker for one test, on 127.0.0.1 and a free port, with
// the configuration written into the test's own folder. The process is
// stopped and reaped when the object goes.

#include "support/files.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace velota::testing {

// Fixed install paths are tried first, then PATH; an empty string comes back if none is found.
inline QString Mosquitto_Binary()
{
    for (const char* path : {"/usr/sbin/mosquitto", "/usr/bin/mosquitto", "/usr/local/sbin/mosquitto"}) {
        if (QFileInfo(QString::fromLatin1(path)).isExecutable())
            return QString::fromLatin1(path);
    }
    return QStandardPaths::findExecutable(QStringLiteral("mosquitto"));
}

// A port on 127.0.0.1 that nothing listens on right now.
inline uint16_t Free_Port()
{
    // Binding with port 0, left so by the zero initialisation, lets the kernel choose; getsockname
    // reads the choice, and the socket is closed again so the broker can take the port.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

inline bool Port_Answers(uint16_t port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // connect succeeds only while something listens on the port.
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

class Mosquitto_Broker {
public:
    // listener_lines go under the listener line (TLS files, require_certificate).
    // Users are written to a password file with mosquitto_passwd.
    bool Start(const QString& folder, const QStringList& listener_lines, const QList<QPair<QString, QString>>& users,
        QString& error)
    {
        // The port is picked first because the listener line below needs it.
        port_ = Free_Port();
        QStringList config {QStringLiteral("per_listener_settings false"), QStringLiteral("persistence false"),
            QStringLiteral("log_dest stderr"), QStringLiteral("log_type error"),
            // As root the broker would drop to its own user, which cannot
            // read the test's private folder.
            QStringLiteral("user root")};
        if (users.isEmpty()) {
            config << QStringLiteral("allow_anonymous true");
        } else {
            const QString passwd = folder + QStringLiteral("/passwd");
            // The password file must exist before mosquitto_passwd -b adds each user to it.
            Write_File(passwd, {});
            for (const auto& [user, password] : users) {
                QProcess p;
                // mosquitto_passwd is searched for beside the broker binary, then in /usr/bin.
                p.start(QStandardPaths::findExecutable(QStringLiteral("mosquitto_passwd"), {QFileInfo(Mosquitto_Binary()).path(), QStringLiteral("/usr/bin")}),
                    {QStringLiteral("-b"), passwd, user, password});
                if (!p.waitForFinished(10000) || p.exitCode() != 0) {
                    error = QStringLiteral("mosquitto_passwd failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
                    return false;
                }
            }
            config << QStringLiteral("allow_anonymous false") << QStringLiteral("password_file ") + passwd;
        }
        // listener_lines follow the listener line, so they apply to that listener.
        config << QStringLiteral("listener %1 127.0.0.1").arg(port_) << listener_lines;
        const QString conf = folder + QStringLiteral("/mosquitto.conf");
        Write_File(conf, config.join(QLatin1Char('\n')).toUtf8() + '\n');
        // Merged channels put the stderr log into readAll, which feeds Start's error text and Log.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(Mosquitto_Binary(), {QStringLiteral("-c"), conf});
        if (!process_.waitForStarted(5000)) {
            error = QStringLiteral("the broker did not start");
            return false;
        }
        // Up to 100 probes 50 ms apart, about five seconds in all, ending early if the broker
        // exits.
        for (int i = 0; i < 100; ++i) {
            if (Port_Answers(port_))
                return true;
            if (process_.state() != QProcess::Running)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // A short wait lets an exited broker's last output be read into the error.
        process_.waitForFinished(100);
        error = QStringLiteral("the broker is not listening: ") + QString::fromLocal8Bit(process_.readAll());
        return false;
    }

    ~Mosquitto_Broker()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }

    uint16_t Port() const { return port_; }
    // readAll consumes what it returns, so each call gives only the output since the last read.
    QString Log() { return QString::fromLocal8Bit(process_.readAll()); }

private:
    QProcess process_;
    uint16_t port_ = 0;
};

} // namespace velota::testing
