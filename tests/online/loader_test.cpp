// Without its module the window program still answers every question, in
// words that say what is missing.
#include "app/version_service.h"
#include "commission/broker_test.h"
#include "commission/tls_check.h"
#include "online/online.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velota;

// The module folder points at an empty temporary folder, so the online library cannot be found.
// Each call must then answer in a sentence that says so.
TEST(Online_Loader, WithoutTheModuleEachFunctionAnswersInPlainWords)
{
    QTemporaryDir empty;
    online::Set_Module_Folder(empty.path());

    // Only the server certificate and the client key are filled. The empty client certificate must
    // get no warning, and both filled fields must carry the same single warning, which names the
    // library file.
    const Tls_Report r = Check_Tls_Texts(QStringLiteral("not a certificate"), QString(), QStringLiteral("key"), QString(),
        QDateTime::currentDateTimeUtc());
    ASSERT_EQ(r.Server_Cert.Warnings.size(), 1);
    EXPECT_TRUE(r.Server_Cert.Warnings[0].startsWith("cannot be checked: the certificate reader could not be loaded ("));
    EXPECT_TRUE(r.Server_Cert.Warnings[0].contains("libvelota_online.so"));
    EXPECT_TRUE(r.Client_Cert.Warnings.isEmpty()) << "an empty field is not reported";
    EXPECT_EQ(r.Client_Key.Warnings, r.Server_Cert.Warnings);

    Broker_Settings settings;
    settings.Host = "127.0.0.1";
    // Loopback port 1. The answer must come from the missing library, not from a network attempt,
    // so both broker calls report Failed with their own load-failure sentence.
    settings.Port = 1;
    const std::atomic<bool> cancel {false};
    const Broker_Answer a = Test_Broker_Connection(settings, cancel, 1000);
    EXPECT_EQ(a.Outcome, Broker_Outcome::Failed);
    EXPECT_TRUE(a.Sentence.startsWith("The broker test cannot run: its library could not be loaded (")) << a.Sentence.toStdString();

    const Broker_Answer w = Watch_Broker_Topics(settings, {"a/b"}, cancel, 1000, [](const QByteArray&, const QByteArray&) {}, 1000);
    EXPECT_EQ(w.Outcome, Broker_Outcome::Failed);
    EXPECT_TRUE(w.Sentence.startsWith("The check on the broker cannot run: its library could not be loaded (")) << w.Sentence.toStdString();

    // Unlike the other calls, the version fetch answers with an empty string when the library is
    // absent.
    EXPECT_EQ(Fetch_Version_Reply(QStringLiteral("http://127.0.0.1:1/"), 1000), QString());
}
