/*
 * Checks that the TLS check reads pasted PEM texts into one line of facts per field, plus one
 * warning for each fault that would stop a session. Check_Tls_Texts takes the server certificate,
 * client certificate, client key, key password and the time to judge validity against.
 * Tls_Warnings reads the same fields from a ParGen and puts the field's name before each warning.
 * Pem_File_Text turns the bytes of a file into field text. Every test builds its certificates from
 * a fresh Chain.
 */
#include "commission/tls_check.h"
#include "params/pargen_commission.h"
#include "project/pargen_file.h"
#include "support/test_certs.h"

#include <gtest/gtest.h>

using namespace velota;
using namespace velota::testing;

namespace {

// Taken once, so every check in the file judges validity against the same instant; the expiry and
// 30-day cases sit days away from it, far beyond the time a test takes.
const QDateTime Now = QDateTime::currentDateTimeUtc();

QString Text(const QByteArray& pem)
{
    return QString::fromUtf8(pem);
}

// An authority, a client certificate it signed and the client's key.
struct Chain {
    Test_Key ca_key = Make_RSA_Key();
    // The authority is valid from an hour before now until 3 * 365 * 86400 seconds after, and the
    // first test expects that end date, formatted yyyy-MM-dd, among its facts.
    Test_Cert ca = Make_Cert({QStringLiteral("Plant CA"), -3600, 3 * 365 * 86400, true}, ca_key.get());
    Test_Key client_key = Make_EC_Key();
    // Signed by ca with ca_key, so its issuer reads CN=Plant CA, and client_key is the key that
    // matches it.
    Test_Cert client = Make_Cert({QStringLiteral("gateway-7")}, client_key.get(), ca.get(), ca_key.get());
};

} // namespace

TEST(Tls_Check, SaysWhatEachFieldHolds)
{
    Chain c;
    // The key is written encrypted under s3cret and that same password is passed, so the key's
    // facts end in "encrypted" and it draws no warning.
    const Tls_Report r = Check_Tls_Texts(Text(Pem(c.ca.get())), Text(Pem(c.client.get())),
        Text(Pem(c.client_key.get(), "s3cret")), QStringLiteral("s3cret"), Now);
    ASSERT_EQ(r.Server_Cert.Facts.size(), 1);
    const QString server = r.Server_Cert.Facts.first();
    EXPECT_TRUE(server.contains(QLatin1String("subject CN=Plant CA,O=Velota Test"))) << server.toStdString();
    EXPECT_TRUE(server.contains(QLatin1String("issuer CN=Plant CA"))) << server.toStdString();
    EXPECT_TRUE(server.contains(QLatin1String("RSA 2048 bits"))) << server.toStdString();
    EXPECT_TRUE(server.contains(Now.addSecs(3 * 365 * 86400).toString(QStringLiteral("yyyy-MM-dd")))) << server.toStdString();
    ASSERT_EQ(r.Client_Cert.Facts.size(), 1);
    EXPECT_TRUE(r.Client_Cert.Facts.first().contains(QLatin1String("issuer CN=Plant CA")));
    EXPECT_TRUE(r.Client_Cert.Facts.first().contains(QLatin1String("EC prime256v1 (256 bits)")))
        << r.Client_Cert.Facts.first().toStdString();
    ASSERT_EQ(r.Client_Key.Facts.size(), 1);
    EXPECT_EQ(r.Client_Key.Facts.first(), QStringLiteral("private key EC prime256v1 (256 bits), encrypted"));
    EXPECT_TRUE(r.Server_Cert.Warnings.isEmpty() && r.Client_Cert.Warnings.isEmpty() && r.Client_Key.Warnings.isEmpty());

    // Text pasted from a Windows file keeps its CR LF; it reads the same.
    QByteArray crlf = Pem(c.ca.get());
    crlf.replace("\n", "\r\n");
    // The client fields are left empty here; only the server field's facts, which must equal the
    // LF reading exactly, and its warnings are compared.
    const Tls_Report again = Check_Tls_Texts(Text(crlf), {}, {}, {}, Now);
    EXPECT_EQ(again.Server_Cert.Facts, r.Server_Cert.Facts);
    EXPECT_TRUE(again.Server_Cert.Warnings.isEmpty());
}

TEST(Tls_Check, WarnsOfWhatWouldStopTheSession)
{
    Chain c;
    Test_Key other_key = Make_EC_Key();
    // Makes a broker certificate signed by the chain's authority, valid from "from" to "until"
    // seconds relative to now, so the date cases differ from each other only in that window.
    const auto server_cert = [&](long from, long until) {
        return Text(Pem(Make_Cert({QStringLiteral("broker"), from, until}, c.ca_key.get(), c.ca.get(), c.ca_key.get()).get()));
    };
    const QString client = Text(Pem(c.client.get()));
    enum Field { Server, Key };
    struct Case {
        const char* name;
        QString server;
        QString key;
        QString password;
        Field field;
        const char* warning;
    };
    const Case cases[] = {
        {"not PEM", QStringLiteral("MIIBxTCCAW..."), {}, {}, Server, "does not hold a PEM certificate"},
        {"expired", server_cert(-10 * 86400, -86400), {}, {}, Server, "expired on"},
        {"not yet valid", server_cert(86400, 400 * 86400), {}, {}, Server, "not valid before"},
        {"ends within 30 days", server_cert(-86400, 10 * 86400), {}, {}, Server, "expires within 30 days"},
        {"key of another certificate", {}, Text(Pem(other_key.get())), {}, Key, "does not match the client certificate"},
        {"wrong key password", {}, Text(Pem(c.client_key.get(), "right")), QStringLiteral("wrong"), Key,
            "the key password does not open this key"},
        {"no key password", {}, Text(Pem(c.client_key.get(), "right")), {}, Key, "no key password is given"},
        {"a certificate in the key field", {}, client, {}, Key, "does not hold a PEM private key"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Every case passes the chain's own valid client certificate, so each warning must land in
        // the field the case names and the client certificate field must stay clear.
        const Tls_Report r = Check_Tls_Texts(k.server, client, k.key, k.password, Now);
        const QStringList& warnings = k.field == Server ? r.Server_Cert.Warnings : r.Client_Key.Warnings;
        // Exactly one warning per case, so a fault is not reported a second time in other words.
        ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(warnings.first().contains(QLatin1String(k.warning))) << warnings.first().toStdString();
        EXPECT_TRUE(r.Client_Cert.Warnings.isEmpty());
    }
}

TEST(Tls_Check, WarningsNameOnlyTheFieldsInUse)
{
    Chain c;
    ParGen p;
    p.TLS_Server_Auth_Certificate = QStringLiteral("garbage");
    p.TLS_Client_Auth_Certificate = QStringLiteral("garbage");
    // With TLS_Enable false, even garbage in both certificate fields yields no warning.
    EXPECT_TRUE(Tls_Warnings(p, Now).isEmpty()); // TLS off

    p.TLS_Enable = true;
    p.TLS_En_Server_Auth = true;
    // Client auth is still off, so the garbage client certificate is not checked; the warning
    // reads as the field's name, a colon, the text and a full stop.
    EXPECT_EQ(Tls_Warnings(p, Now), QStringList {QStringLiteral("Server Certificate: does not hold a PEM certificate.")});

    p.TLS_Server_Auth_Certificate.clear();
    p.TLS_En_Client_Auth = true;
    p.TLS_Client_Auth_Certificate = Text(Pem(c.client.get()));
    // The empty server and key fields each give "empty.", server first, and the valid client
    // certificate adds nothing.
    EXPECT_EQ(Tls_Warnings(p, Now),
        (QStringList {QStringLiteral("Server Certificate: empty."), QStringLiteral("Client Key: empty.")}));
}

TEST(Tls_Check, FileTextTakesTheFieldsLineEnds)
{
    QString text;
    // CR LF and a lone CR both become LF.
    ASSERT_TRUE(Pem_File_Text("-----BEGIN X-----\r\nAAAA\rBBBB\n-----END X-----\r\n", text, nullptr));
    EXPECT_EQ(text, QStringLiteral("-----BEGIN X-----\nAAAA\nBBBB\n-----END X-----\n"));
    QString error;
    // Bytes that are not PEM text are refused, and the error text is filled in.
    EXPECT_FALSE(Pem_File_Text(QByteArray("0\x82\x01\x00", 4), text, &error));
    EXPECT_FALSE(error.isEmpty());
}
