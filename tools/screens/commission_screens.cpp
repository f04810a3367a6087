// Saves the pictures of the commissioning aids for the README: the TLS panel
// with its checks, and the answer of a connection test:
//   commission_screens OUTPUT_DIR     (QT_QPA_PLATFORM=offscreen works)
// The certificates are made on the spot; the test connects to a port on
// 127.0.0.1 where nothing listens.

#include "save_picture.h"
#include "state/run_state.h"
#include "commission/broker_test.h"
#include "params/collapsible_panel.h"
#include "params/tfbroker_test.h"
#include "params/tfpargen.h"
#include "support/test_certs.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

using namespace velota;
using namespace velota::testing;

namespace {

// Returns a loopback port with no listener: binding to port 0 lets the kernel pick a free port,
// getsockname reads which one, and the socket is closed without ever listening, so nothing accepts
// on it.
uint16_t Closed_Port()
{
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

} // namespace

int main(int argc, char** argv)
{
    // QApplication is built before the argument check because it takes out the options Qt
    // recognises, so argc then counts only the program's own.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: commission_screens OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Set_Files takes its file paths from Project_Path, so the editor works inside this temporary
    // folder.
    QTemporaryDir project;
    Run_State state;
    state.Project_Path = project.path();
    Set_Files(state);

    Test_Key ca_key = Make_EC_Key();
    Test_Cert ca = Make_Cert({QStringLiteral("Plant Root CA"), -400 * 86400, 12 * 86400, true}, ca_key.get());
    Test_Key client_key = Make_EC_Key();
    Test_Key other_key = Make_EC_Key();
    // The client certificate is issued by the CA, while the key given to the panel below comes
    // from other_key, not from client_key that the certificate was made with.
    Test_Cert client = Make_Cert({QStringLiteral("gateway-line-7")}, client_key.get(), ca.get(), ca_key.get());

    TFParGen editor(state);
    ParGen p;
    p.MQTT_Server_URL = QStringLiteral("broker.plant.example.com");
    p.MQTT_Server_Port = QStringLiteral("8883");
    p.TLS_Enable = true;
    p.TLS_En_Server_Auth = true;
    p.TLS_Server_Auth_Certificate = QString::fromUtf8(Pem(ca.get()));
    p.TLS_En_Client_Auth = true;
    p.TLS_Client_Auth_Certificate = QString::fromUtf8(Pem(client.get()));
    // The same passphrase string is passed to Pem above and set here as the key password.
    p.TLS_Client_Auth_Key = QString::fromUtf8(Pem(other_key.get(), "line7"));
    p.TLS_Client_Auth_Key_Password = QStringLiteral("line7");
    editor.Fill(p);
    editor.Move_GroupBoxs();
    editor.show();
    QApplication::processEvents();
    auto* tls = editor.findChild<Collapsible_Panel*>(QStringLiteral("CP_TLS"));
    // adjustSize and a further event pass let the panel take its final size before the picture is
    // taken.
    tls->adjustSize();
    QApplication::processEvents();
    if (!Save_Picture(tls, out.filePath(QStringLiteral("commission-tls-checks.png"))))
        return 1;

    Broker_Settings settings;
    settings.Host = "127.0.0.1";
    settings.Port = Closed_Port();
    settings.Client_ID = "gateway-line-7";
    settings.Clean_Session = true;
    TFBroker_Test test;
    test.Start(settings);
    test.show();
    // qWaitFor keeps the event loop running until Finished or 15000 ms; a test that never ends
    // leaves no picture and exits with 1.
    if (!QTest::qWaitFor([&] { return test.Finished(); }, 15000)) {
        std::fprintf(stderr, "the connection test did not finish\n");
        return 1;
    }
    test.adjustSize();
    QApplication::processEvents();
    return Save_Picture(&test, out.filePath(QStringLiteral("commission-connection-test.png"))) ? 0 : 1;
}
