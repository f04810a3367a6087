// The commissioning aids in the parameter editor: TLS checks beside their
// fields, PEM files loaded into them, the bank 2 figure and the connection test.

#include "state/run_state.h"
#include "commission/bank2_budget.h"
#include "commission/tls_check.h"
#include "params/tfbroker_test.h"
#include "params/tfpargen.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/mosquitto_broker.h"
#include "support/prompt_recorder.h"
#include "support/test_certs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace velota;
using namespace velota::testing;

namespace {

// Builds a parameter editor over a fresh project in a temporary folder. Members are destroyed in
// reverse order, so the editor goes first and the folder last.
struct Editor {
    QTemporaryDir dir;
    Run_State state;
    std::unique_ptr<TFParGen> editor;

    Editor()
    {
        // The project path is set before Set_Files runs on the state, and both happen before the
        // editor is built from that state.
        state.Project_Path = dir.path();
        Set_Files(state);
        editor = std::make_unique<TFParGen>(state);
    }
    template <typename W>
    W* find(const QString& name) { return editor->findChild<W*>(name); }
    QLabel* label(const QString& name) { return find<QLabel>(name); }
    // Multi-line fields are found by their field name with the RE_ prefix. Each lookup returns
    // null when no child has that name.
    QPlainTextEdit* memo(const char* field) { return find<QPlainTextEdit>(QStringLiteral("RE_") + QLatin1String(field)); }
};

// A record with TLS and server authentication on, holding the given PEM text as the server
// certificate. The poll time and broker address are filled so the OK checks pass and only the TLS
// field varies.
ParGen With_Tls(const QByteArray& server_cert)
{
    ParGen p;
    p.NTP_Poll_Time = QStringLiteral("0"); // passes the OK checks
    p.MQTT_Server_URL = QStringLiteral("broker.local");
    p.TLS_Enable = true;
    p.TLS_En_Server_Auth = true;
    p.TLS_Server_Auth_Certificate = QString::fromUtf8(server_cert);
    return p;
}

} // namespace

TEST(Commission_Window, TlsWarningsSitBesideTheirFieldAndNeverBlockOk)
{
    Editor e;
    Test_Key key = Make_EC_Key();
    // The certificate's validity window runs from 20 days before now to one day before now, so the
    // editor must report it as expired.
    Test_Cert expired = Make_Cert({QStringLiteral("old broker"), -20 * 86400, -86400}, key.get());
    e.editor->Fill(With_Tls(Pem(expired.get())));
    e.editor->Move_GroupBoxs();

    QLabel* warnings = e.label(QStringLiteral("L_Warnings_TLS_Server_Auth_Certificate"));
    ASSERT_NE(warnings, nullptr);
    EXPECT_TRUE(warnings->isVisibleTo(e.editor.get()));
    EXPECT_TRUE(warnings->text().startsWith(QLatin1String("Warning: expired on "))) << warnings->text().toStdString();
    EXPECT_TRUE(e.label(QStringLiteral("L_Facts_TLS_Server_Auth_Certificate"))->text().contains(QLatin1String("subject CN=old broker")));
    // The client key field is empty, so its warning label stays hidden while the server
    // certificate's is shown.
    EXPECT_FALSE(e.label(QStringLiteral("L_Warnings_TLS_Client_Auth_Key"))->isVisibleTo(e.editor.get()));

    // Typing a fix clears the warning at once.
    e.memo("TLS_Server_Auth_Certificate")->setPlainText(QStringLiteral("not a certificate"));
    // Replacing the memo text rewrites the warning label at once, with no other call.
    EXPECT_EQ(warnings->text(), QStringLiteral("Warning: does not hold a PEM certificate."));

    // The recorder captures any prompt. OK must raise none, accept the dialog and still write the
    // bad text into the parameter file, so TLS warnings never stop a save.
    Prompt_Recorder prompts;
    e.editor->Btn_OKClick();
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join('|').toStdString();
    EXPECT_EQ(e.editor->result(), QDialog::Accepted);
    EXPECT_TRUE(Read_File(e.state.Files.ParGen_File).contains("not a certificate"));
}

TEST(Commission_Window, LoadFromFileStoresTheFieldsLineEnds)
{
    Editor e;
    Test_Key key = Make_EC_Key();
    Test_Cert cert = Make_Cert({QStringLiteral("gateway-7")}, key.get());
    QByteArray crlf = Pem(cert.get());
    // The file is written with CRLF line ends. The stored value must equal the LF form of the same
    // PEM, so loading converts line ends to the field's.
    crlf.replace("\n", "\r\n");
    const QString file = e.dir.filePath(QStringLiteral("client.pem"));
    Write_File(file, crlf);
    Prompt_Recorder prompts;
    ASSERT_TRUE(e.editor->Load_Pem_File(QStringLiteral("TLS_Client_Auth_Certificate"), file));
    EXPECT_EQ(e.editor->Current_Values().TLS_Client_Auth_Certificate, QString::fromUtf8(Pem(cert.get())));
    EXPECT_TRUE(e.label(QStringLiteral("L_Facts_TLS_Client_Auth_Certificate"))->text().contains(QLatin1String("CN=gateway-7")));

    // A folder, a file past the limit: refused, the field keeps its text.
    const QString large = e.dir.filePath(QStringLiteral("large.pem"));
    // One byte over the limit, so the size rule refuses it; the folder is refused as well.
    Write_File(large, QByteArray(Max_Pem_File_Size + 1, 'A'));
    for (const QString& bad : {e.dir.path(), large}) {
        EXPECT_FALSE(e.editor->Load_Pem_File(QStringLiteral("TLS_Client_Auth_Certificate"), bad));
        EXPECT_EQ(e.editor->Current_Values().TLS_Client_Auth_Certificate, QString::fromUtf8(Pem(cert.get())));
    }
    // Each of the two refusals raises exactly one prompt.
    EXPECT_EQ(prompts.prompts.size(), 2u);
}

TEST(Commission_Window, Bank2FigureIsTheCompiledLength)
{
    Editor e;
    // 480000 characters of certificate text make bank 2's largest text easy to recognise.
    ParGen p = With_Tls(QByteArray(480000, 'A'));
    e.editor->Fill(p);
    Project_Sources sources;
    sources.ParGen = ParGen_Document(p);
    // The figure is checked against a real compile of the same record, not a fixed count.
    const Compile_Result compiled = Compile_Image(sources);
    ASSERT_TRUE(compiled.Ok());
    const QString text = e.label(QStringLiteral("L_Bank2_Budget"))->text();
    // The used bytes appear with English thousands separators against the 524,288-byte bank.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Bank 2: %1 of 524,288 bytes used")
                                    .arg(QLocale(QLocale::English).toString(compiled.Images.Bank2.size()))))
        << text.toStdString();
    // The certificate is reported at 480,001 bytes, one more than the characters stored.
    EXPECT_TRUE(text.contains(QLatin1String("Largest texts: server certificate (480,001 bytes)"))) << text.toStdString();
}

TEST(Commission_Window, TestConnectionShowsTheAnswerOffTheInterfaceThread)
{
    Editor e;
    ParGen p;
    p.MQTT_Server_URL = QStringLiteral("127.0.0.1");
    // Free_Port gives a port with nothing listening, so the expected answer is a refused
    // connection naming that port.
    const uint16_t closed = Free_Port();
    p.MQTT_Server_Port = QString::number(closed);
    p.MQTT_Client_ID = QStringLiteral("gw");
    p.MQTT_Clean_Session = true;
    e.editor->Fill(p);
    QString answer;
    bool note = false;
    // The button opens a modal dialog and the click returns only once it closes. The dialog is
    // therefore driven from this callback, which waits up to 5000 ms for the test to finish while
    // events keep running.
    When_Modal_Opens([&](QWidget* dialog) {
        auto* test = qobject_cast<TFBroker_Test*>(dialog);
        ASSERT_NE(test, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return test->Finished(); }, 5000));
        answer = test->Answer_Text();
        note = test->findChild<QLabel*>(QStringLiteral("L_Note"))->text().contains(QLatin1String("this computer's network"));
        test->findChild<QPushButton*>(QStringLiteral("Btn_Close"))->click();
    });
    e.find<QPushButton>(QStringLiteral("Btn_Test_Connection"))->click();
    EXPECT_EQ(answer, QStringLiteral("Connection refused: nothing accepts connections on 127.0.0.1 port %1.").arg(closed));
    EXPECT_TRUE(note);
}

// A broker that takes the connection and never answers: Cancel closes the
// window at once, long before the limit.
TEST(Commission_Window, CancelStopsARunningTest)
{
    // The address is zeroed, so binding to port 0 lets the system choose a free loopback port,
    // which getsockname then reads back. The socket listens with a backlog of 4 but never accepts
    // or answers, so the broker test hangs until cancelled.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(s, 4), 0);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);

    Editor e;
    ParGen p;
    p.MQTT_Server_URL = QStringLiteral("127.0.0.1");
    p.MQTT_Server_Port = QString::number(ntohs(a.sin_port));
    p.MQTT_Client_ID = QStringLiteral("gw");
    e.editor->Fill(p);
    bool was_running = false;
    When_Modal_Opens([&](QWidget* dialog) {
        auto* test = qobject_cast<TFBroker_Test*>(dialog);
        ASSERT_NE(test, nullptr);
        // After 300 ms the test must still be running. Clicking Close must then end it, and the
        // whole click must return within 3 seconds.
        QTest::qWait(300);
        was_running = !test->Finished();
        test->findChild<QPushButton*>(QStringLiteral("Btn_Close"))->click();
    });
    const auto start = std::chrono::steady_clock::now();
    e.find<QPushButton>(QStringLiteral("Btn_Test_Connection"))->click();
    EXPECT_TRUE(was_running);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    ::close(s);
}
