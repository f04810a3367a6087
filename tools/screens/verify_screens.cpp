// Saves a picture of "Verify on broker" after a run against a real broker
// on 127.0.0.1, with a simulated device that published two of the project's
// three rows, one in another shape than its template:
//   verify_screens OUTPUT_DIR     (needs the mosquitto broker; writes verify-view.png)

#include "save_picture.h"
#include "app/tfverify.h"
#include "project/project_layout.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <mosquitto.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace velota;

namespace {

// Starts a mosquitto broker on a free loopback port from a temporary config file, then publishes
// two retained messages to it as the device would. Next it writes a project whose general
// parameters point at that broker and whose topic file lists three publish rows, runs TFVerify on
// the project and saves the window once the run has ended. Both messages are retained and
// acknowledged before the window starts, so the broker still holds them when verification begins.
// The level row gets no message. The exit code is 0 only when the broker took both messages, the
// run ended within 30 seconds and the PNG was written.
const char* const Topics = R"(<MQTT_Set_Topic><MQTT_Publish>
<row Topic="plant/line7/temperature" Retained="N" QoS="0" IPAddress="192.168.2.20" InputTemplate="#0;$VALUE$" Template="{&quot;v&quot;: $VALUE$}" Mnemonic="Sensor temperature"/>
<row Topic="plant/line7/pressure" Retained="Y" QoS="1" IPAddress="192.168.2.21" InputTemplate="#1;$VALUE$" Template="{&quot;v&quot;: $VALUE$}" Mnemonic="Sensor pressure"/>
<row Topic="plant/line7/level" Retained="N" QoS="0" IPAddress="192.168.2.22" InputTemplate="#2;$VALUE$" Template="{&quot;v&quot;: $VALUE$}" Mnemonic="Tank level"/>
</MQTT_Publish><MQTT_Subscribe></MQTT_Subscribe></MQTT_Set_Topic>
)";

void Write(const QString& path, const QByteArray& bytes)
{
    // WriteOnly truncates any existing file at the path.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QString Broker_Binary()
{
    // The fixed install paths are tried first and the PATH search comes last. An empty result
    // means no broker was found, and main checks for that.
    for (const char* path : {"/usr/sbin/mosquitto", "/usr/bin/mosquitto", "/usr/local/sbin/mosquitto"}) {
        if (QFileInfo(QString::fromLatin1(path)).isExecutable())
            return QString::fromLatin1(path);
    }
    return QStandardPaths::findExecutable(QStringLiteral("mosquitto"));
}

// A port on 127.0.0.1 that nothing listens on right now.
uint16_t Free_Port()
{
    // The address is zeroed, so sin_port is 0 and bind lets the kernel pick a free port.
    // getsockname reads that port back, and the socket is closed so the broker can bind the same
    // port.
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

bool Port_Answers(uint16_t port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // connect succeeds only once something listens on the port, so main can poll this until the
    // broker is up.
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// The simulated device: one retained message with QoS 1, acknowledged.
bool Publish(uint16_t port, const char* topic, const char* payload)
{
    // The callbacks reach this stack object through the userdata pointer given to mosquitto_new.
    // It lives until the client is destroyed at the end of the function.
    struct State {
        bool connected = false;
        bool published = false;
    } state;
    // With a null id and a clean session, libmosquitto makes up a random client id.
    mosquitto* m = mosquitto_new(nullptr, true, &state);
    mosquitto_connect_callback_set(m, [](mosquitto*, void* s, int rc) { static_cast<State*>(s)->connected = rc == 0; });
    mosquitto_publish_callback_set(m, [](mosquitto*, void* s, int) { static_cast<State*>(s)->published = true; });
    bool ok = mosquitto_connect(m, "127.0.0.1", port, 10) == MOSQ_ERR_SUCCESS;
    // Up to 50 loops of 100 ms each, about 5 seconds in all, are spent waiting for the connect
    // callback.
    for (int i = 0; ok && !state.connected && i < 50; ++i)
        ok = mosquitto_loop(m, 100, 1) == MOSQ_ERR_SUCCESS;
    // QoS 1 with retain set, so the broker keeps the payload for subscribers that arrive later.
    ok = ok && state.connected
        && mosquitto_publish(m, nullptr, topic, int(std::strlen(payload)), payload, 1, true) == MOSQ_ERR_SUCCESS;
    // For QoS 1 the publish callback runs when the broker's acknowledgement arrives. This waits
    // for it for up to about 5 seconds as well.
    for (int i = 0; ok && !state.published && i < 50; ++i)
        ok = mosquitto_loop(m, 100, 1) == MOSQ_ERR_SUCCESS;
    mosquitto_disconnect(m);
    mosquitto_destroy(m);
    return ok && state.published;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: verify_screens OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (Broker_Binary().isEmpty()) {
        std::fprintf(stderr, "verify_screens: the mosquitto broker is not installed\n");
        return 1;
    }

    // The broker, on 127.0.0.1 only, in a folder of its own.
    QTemporaryDir dir;
    const uint16_t port = Free_Port();
    const QString conf = dir.filePath(QStringLiteral("mosquitto.conf"));
    Write(conf, QStringLiteral("persistence false\nallow_anonymous true\nuser root\nlistener %1 127.0.0.1\n").arg(port).toUtf8());
    QProcess broker;
    broker.start(Broker_Binary(), {QStringLiteral("-c"), conf});
    bool ok = broker.waitForStarted(5000);
    // The port is polled up to 100 times at 50 ms intervals, about 5 seconds. If it never answers,
    // Publish fails to connect and ok becomes false.
    for (int i = 0; ok && !Port_Answers(port) && i < 100; ++i)
        QThread::msleep(50);
    // mosquitto_lib_init must come before the first mosquitto_new. It is paired with
    // mosquitto_lib_cleanup at the end.
    mosquitto_lib_init();
    // && short-circuits, so pressure is published only if temperature went through. Pressure's
    // plain-text payload is the one that does not match its template.
    ok = ok && Publish(port, "plant/line7/temperature", "{\"v\": 21.5}") && Publish(port, "plant/line7/pressure", "1.02 bar");

    // The project: the broker's address and port, three rows to listen to.
    const QString project = dir.filePath(QStringLiteral("Linea 7"));
    QDir().mkpath(project);
    // The port written here is the one the broker listens on, so the project points at that
    // broker.
    Write(project + QLatin1Char('/') + ParGen_File_Name,
        QStringLiteral("<Par_Gen><MQTT_Server_URL>127.0.0.1</MQTT_Server_URL><MQTT_Server_Port>%1</MQTT_Server_Port>"
                       "<MQTT_Client_ID>linea7</MQTT_Client_ID><MQTT_Keep_Alive>60</MQTT_Keep_Alive></Par_Gen>")
            .arg(port)
            .toUtf8());
    Write(project + QLatin1Char('/') + Topic_File_Name, Topics);

    if (ok) {
        TFVerify window;
        window.Load(project);
        window.SE_Seconds->setValue(2);
        window.show();
        window.Start();
        QElapsedTimer waited;
        waited.start();
        // Events are processed in slices of up to 50 ms until the run ends or 30 seconds pass. If
        // the window is still running after that, ok is false and no picture is saved.
        while (window.Running() && waited.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ok = !window.Running() && Save_Picture(&window, out.filePath(QStringLiteral("verify-view.png")));
    } else {
        std::fprintf(stderr, "verify_screens: the broker did not take the device's messages\n");
    }
    mosquitto_lib_cleanup();
    // The broker is stopped in every case and given up to 5 seconds to exit before the temporary
    // folder is removed.
    broker.terminate();
    broker.waitForFinished(5000);
    return ok ? 0 : 1;
}
