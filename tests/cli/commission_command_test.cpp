// check's advice lines and test-connection, through the real executable.

#include "support/files.h"
#include "support/mosquitto_broker.h"
#include "support/test_certs.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velota::testing;

namespace {

struct Cli_Lines {
    int code;
    QList<QByteArray> lines;
};

// The empty piece after the final newline is dropped, so lines.size() is the number of printed
// lines.
Cli_Lines Cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VELOTA_CLI), args);
    p.waitForFinished(60000);
    QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return {p.exitCode(), lines};
}

// The trailing defaults let check pass, so only its advice lines are printed unless the given
// elements override them.
QByteArray ParGen_With(const QByteArray& elements)
{
    // The elements first: the first element of a name is the one read.
    return "<Par_Gen>" + elements + "<MQTT_Server_URL>b</MQTT_Server_URL><NTP_Poll_Time>0</NTP_Poll_Time>"
           "<WiFi_Max_Client>9</WiFi_Max_Client></Par_Gen>";
}

} // namespace

TEST(Cli_Commission, CheckWarnsAfterItsVerdictWithoutChangingTheExitCode)
{
    QTemporaryDir project;
    Test_Key key = Make_EC_Key();
    // Both offsets lie in the past, so the certificate has already expired when check runs.
    Test_Cert expired = Make_Cert({QStringLiteral("old"), -20 * 86400, -86400}, key.get());
    const QByteArray tls = "<TLS_Enable>1</TLS_Enable><TLS_En_Server_Auth>1</TLS_En_Server_Auth>"
                           "<TLS_Server_Auth_Certificate>" + Pem(expired.get()) + "</TLS_Server_Auth_Certificate>"
                           "<TLS_En_Client_Auth>1</TLS_En_Client_Auth><TLS_Client_Auth_Key>not a key</TLS_Client_Auth_Key>";
    Write_File(project.filePath("ParGen.xml"), ParGen_With(tls));
    // The verdict passes with exit code 0; the four lines are all advice: the expired server
    // certificate, the client certificate that is missing, a client key that is not PEM, and bank
    // 2 usage.
    Cli_Lines run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 4) << run.lines.join('\n').constData();
    EXPECT_TRUE(run.lines[0].startsWith("warning: Server Certificate: expired on ")) << run.lines[0].constData();
    EXPECT_EQ(run.lines[1], "warning: Client Certificate: empty.");
    EXPECT_EQ(run.lines[2], "warning: Client Key: does not hold a PEM private key.");
    EXPECT_TRUE(run.lines[3].startsWith("warning: Bank 2: ") && run.lines[3].contains(" of 524,288 bytes used"))
        << run.lines[3].constData();

    // A failing check keeps its verdict first and its exit code.
    Write_File(project.filePath("ParGen.xml"), "<Par_Gen>" + tls + "</Par_Gen>");
    run = Cli({"check", project.path()});
    EXPECT_EQ(run.code, 1);
    // The file lacks the client count, which the compile takes as 9 where the
    // editor shows and saves the first entry: that warning comes first.
    ASSERT_EQ(run.lines.size(), 6) << run.lines.join('\n').constData();
    EXPECT_EQ(run.lines[0], "Error NTP!! Poll Time must be between 0 and 10000000 seconds");
    EXPECT_TRUE(run.lines[1].startsWith("warning: ") && run.lines[1].contains("WiFi_Max_Client is missing"))
        << run.lines[1].constData();
    EXPECT_TRUE(run.lines[5].startsWith("warning: Bank 2: "));
}

TEST(Cli_Commission, TestConnectionExitsZeroOnlyWhenConnected)
{
    // Skips instead of failing when no broker program is found.
    if (Mosquitto_Binary().isEmpty())
        GTEST_SKIP() << "the mosquitto broker is not installed (Debian package mosquitto)";
    QTemporaryDir project;
    Mosquitto_Broker broker;
    QString error;
    // The broker accepts the single user gw with password pw.
    ASSERT_TRUE(broker.Start(project.path(), {}, {{QStringLiteral("gw"), QStringLiteral("pw")}}, error)) << error.toStdString();
    // Writes a ParGen that points at the local broker on the given port, as client gw-1, user gw
    // and the given password.
    const auto write = [&](uint16_t port, const char* password) {
        Write_File(project.filePath("ParGen.xml"),
            ParGen_With("<MQTT_Server_URL>127.0.0.1</MQTT_Server_URL><MQTT_Server_Port>" + QByteArray::number(port)
                + "</MQTT_Server_Port><MQTT_Client_ID>gw-1</MQTT_Client_ID><MQTT_Username>gw</MQTT_Username>"
                  "<MQTT_Password>" + password + "</MQTT_Password>"));
    };
    const QByteArray note = "The test ran from this computer's network, which may differ from the device's.";

    write(broker.Port(), "pw");
    // The right password must give exit code 0 and exactly two lines: the result and the note
    // about the network.
    Cli_Lines run = Cli({"test-connection", project.path()});
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 2) << run.lines.join('\n').constData();
    EXPECT_EQ(run.lines[0], "Connected to 127.0.0.1 port " + QByteArray::number(broker.Port())
            + " with MQTT 3.1.1 (protocol level 4), then disconnected cleanly.");
    EXPECT_EQ(run.lines[1], note);

    // A wrong password still reaches the broker, but it refuses the connection: exit code 1.
    write(broker.Port(), "nope");
    run = Cli({"test-connection", project.path()});
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.lines.size(), 2);
    EXPECT_TRUE(run.lines[0].contains("refused the connection")) << run.lines[0].constData();

    // Nothing listens on this port, so the connection is refused and the message names the address
    // and the port.
    const uint16_t closed = Free_Port();
    write(closed, "pw");
    run = Cli({"test-connection", project.path()});
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.lines.size(), 2);
    EXPECT_EQ(run.lines[0], "Connection refused: nothing accepts connections on 127.0.0.1 port " + QByteArray::number(closed) + ".");
    EXPECT_EQ(run.lines[1], note);
}
