/*
 * Reads the pasted PEM texts from memory with OpenSSL: the server certificates, the client
 * certificates and the client key. It turns them into fact lines and warning sentences for each
 * field. Check_Tls_Texts reads each text that is not blank. Read_Certificates collects every
 * certificate block, and Describe_Certificates checks its dates against the given now. Read_Key
 * looks at the first block's label to tell whether the key is encrypted, then decrypts it with the
 * password through a callback and matches it against the first client certificate. The error queue
 * is cleared after each read, and every sentence comes from Text, so a text source must be set
 * before the first call.
 */
#include "online/online.h"
#include "online/online_texts.h"

#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <QTimeZone>

#include <cstring>
#include <memory>
#include <vector>

namespace velota::online {
namespace {

// These deleters let unique_ptr free each OpenSSL object on every return path.
struct Bio_Free { void operator()(BIO* b) const { BIO_free(b); } };
struct X509_Free { void operator()(X509* x) const { X509_free(x); } };
struct Pkey_Free { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
using Bio_Ptr = std::unique_ptr<BIO, Bio_Free>;
using X509_Ptr = std::unique_ptr<X509, X509_Free>;
using Pkey_Ptr = std::unique_ptr<EVP_PKEY, Pkey_Free>;

// A read-only BIO over the array's own bytes, not a copy, so the array must outlive the BIO.
Bio_Ptr Memory_Bio(const QByteArray& bytes)
{
    return Bio_Ptr(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

// Prints the name in RFC 2253 form with ESC_MSB cleared, so UTF-8 bytes stay as they are and are
// not escaped. The buffer belongs to the BIO, so it is copied into the QString before the BIO is
// freed.
QString Name_Text(const X509_NAME* name)
{
    Bio_Ptr out(BIO_new(BIO_s_mem()));
    X509_NAME_print_ex(out.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long len = BIO_get_mem_data(out.get(), &data);
    return QString::fromUtf8(data, len);
}

// A null or unparsable time gives an invalid QDateTime: Date_Text prints it as unreadable, and the
// date warnings skip it. tm_year counts from 1900 and tm_mon from 0, hence the offsets.
QDateTime Time_Of(const ASN1_TIME* t)
{
    std::tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
        QTimeZone::utc());
}

QString Date_Text(const QDateTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'")) : QStringLiteral("(unreadable)");
}

// If the curve name does not fit the 64-byte buffer or cannot be read, EC falls back to bits only.
// Unlisted types use OpenSSL's short name for the id.
QString Key_Text(const EVP_PKEY* key)
{
    if (!key)
        return QStringLiteral("unknown key");
    const int id = EVP_PKEY_get_base_id(key);
    const int bits = EVP_PKEY_get_bits(key);
    switch (id) {
    case EVP_PKEY_RSA:
        return QStringLiteral("RSA %1 bits").arg(bits);
    case EVP_PKEY_EC: {
        char group[64] = {};
        size_t len = 0;
        if (EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, &len) == 1)
            return QStringLiteral("EC %1 (%2 bits)").arg(QString::fromUtf8(group, qsizetype(len))).arg(bits);
        return QStringLiteral("EC %1 bits").arg(bits);
    }
    case EVP_PKEY_ED25519:
        return QStringLiteral("Ed25519");
    case EVP_PKEY_ED448:
        return QStringLiteral("Ed448");
    case EVP_PKEY_DSA:
        return QStringLiteral("DSA %1 bits").arg(bits);
    default:
        return QStringLiteral("%1 %2 bits").arg(QString::fromUtf8(OBJ_nid2sn(id))).arg(bits);
    }
}

// Every certificate in the text, in order; a text with none gives an empty list.
std::vector<X509_Ptr> Read_Certificates(const QByteArray& pem)
{
    std::vector<X509_Ptr> certs;
    Bio_Ptr in = Memory_Bio(pem);
    while (X509* x = PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr))
        certs.emplace_back(x);
    ERR_clear_error(); // the end of the text reads as an error
    return certs;
}

// With more than one certificate, each line and warning starts with its number, counted from 1. At
// most one date warning is given per certificate, in the order expired, not yet valid, ending
// soon. For example, with Expiry_Warning_Days at 30 the limit is 2592000 seconds, so a certificate
// ending in 10 days (864000 s) is flagged as ending soon.
void Describe_Certificates(const std::vector<X509_Ptr>& certs, const QDateTime& now, Tls_Field_Report& report)
{
    for (size_t i = 0; i < certs.size(); ++i) {
        X509* x = certs[i].get();
        const QDateTime from = Time_Of(X509_get0_notBefore(x));
        const QDateTime until = Time_Of(X509_get0_notAfter(x));
        // X509_get_pubkey hands out a new reference, which Pkey_Ptr frees; a null key prints as
        // unknown.
        Pkey_Ptr key(X509_get_pubkey(x));
        const QString which = certs.size() > 1 ? Text(Msg_Tls_Certificate_N).arg(i + 1) : QString();
        report.Facts << which + Text(Msg_Tls_Certificate_Facts)
                                    .arg(Name_Text(X509_get_subject_name(x)), Name_Text(X509_get_issuer_name(x)),
                                        Date_Text(from), Date_Text(until), Key_Text(key.get()));
        if (until.isValid() && until < now)
            report.Warnings << which + Text(Msg_Tls_Expired).arg(Date_Text(until));
        else if (from.isValid() && from > now)
            report.Warnings << which + Text(Msg_Tls_Not_Yet_Valid).arg(Date_Text(from));
        else if (until.isValid() && now.secsTo(until) < qint64(Expiry_Warning_Days) * 86400)
            report.Warnings << which + Text(Msg_Tls_Expires_Soon)
                                           .arg(Expiry_Warning_Days)
                                           .arg(Date_Text(until));
    }
}

struct Password_Use {
    QByteArray password;
    bool asked = false;
};

// Copies at most size bytes with no terminator and returns the count, so an empty password gives
// 0.
int Password_Callback(char* buf, int size, int, void* user)
{
    auto* use = static_cast<Password_Use*>(user);
    use->asked = true;
    const int len = int(std::min<qsizetype>(use->password.size(), size));
    std::memcpy(buf, use->password.constData(), size_t(len));
    return len;
}

// The label of the first PEM block, without decrypting it.
QByteArray Pem_Label(const QByteArray& pem, bool& encrypted_header)
{
    // Only the first block is read. An old-style encrypted key has ENCRYPTED in its header, while
    // a PKCS#8 one is labelled ENCRYPTED PRIVATE KEY. The three frees run whether or not the read
    // succeeded.
    Bio_Ptr in = Memory_Bio(pem);
    char* name = nullptr;
    char* header = nullptr;
    unsigned char* data = nullptr;
    long len = 0;
    QByteArray label;
    encrypted_header = false;
    if (PEM_read_bio(in.get(), &name, &header, &data, &len) == 1) {
        label = name;
        encrypted_header = header && std::strstr(header, "ENCRYPTED");
    }
    OPENSSL_free(name);
    OPENSSL_free(header);
    OPENSSL_free(data);
    ERR_clear_error();
    return label;
}

Pkey_Ptr Read_Key(const QByteArray& pem, const QString& password, Tls_Field_Report& report)
{
    bool encrypted_header = false;
    const QByteArray label = Pem_Label(pem, encrypted_header);
    // This accepts PRIVATE KEY, RSA PRIVATE KEY, EC PRIVATE KEY and ENCRYPTED PRIVATE KEY; a
    // certificate pasted here gets No_Key.
    if (!label.endsWith("PRIVATE KEY")) {
        report.Warnings << Text(Msg_Tls_No_Key);
        return nullptr;
    }
    const bool encrypted = encrypted_header || label == "ENCRYPTED PRIVATE KEY";
    Password_Use use {password.toUtf8()};
    // A fresh BIO is needed, because Pem_Label used up its own.
    Bio_Ptr in = Memory_Bio(pem);
    Pkey_Ptr key(PEM_read_bio_PrivateKey(in.get(), nullptr, Password_Callback, &use));
    ERR_clear_error();
    // An encrypted key with no password asks for one, an encrypted key with a password calls the
    // password wrong, and any other failure calls the key unreadable.
    if (!key) {
        if (encrypted && password.isEmpty())
            report.Warnings << Text(Msg_Tls_Key_Needs_Password);
        else if (encrypted)
            report.Warnings << Text(Msg_Tls_Key_Password_Wrong);
        else
            report.Warnings << Text(Msg_Tls_Key_Unreadable);
        return nullptr;
    }
    report.Facts << Text(Msg_Tls_Key_Facts).arg(Key_Text(key.get()),
                        encrypted ? Text(Msg_Tls_Encrypted) : Text(Msg_Tls_Not_Encrypted));
    return key;
}

} // namespace

Tls_Report Check_Tls_Texts(const QString& server_cert, const QString& client_cert, const QString& client_key,
    const QString& key_password, const QDateTime& now)
{
    Tls_Report r;
    // Trimming makes whitespace alone count as empty.
    if (!server_cert.trimmed().isEmpty()) {
        const auto certs = Read_Certificates(server_cert.toUtf8());
        if (certs.empty())
            r.Server_Cert.Warnings << Text(Msg_Tls_No_Certificate);
        Describe_Certificates(certs, now, r.Server_Cert);
    }
    // The client certificates are kept outside the block, so the key can be compared with the
    // first of them.
    std::vector<X509_Ptr> client;
    if (!client_cert.trimmed().isEmpty()) {
        client = Read_Certificates(client_cert.toUtf8());
        if (client.empty())
            r.Client_Cert.Warnings << Text(Msg_Tls_No_Certificate);
        Describe_Certificates(client, now, r.Client_Cert);
    }
    if (!client_key.trimmed().isEmpty()) {
        // The match is skipped when the key was unreadable or there are no client certificates.
        Pkey_Ptr key = Read_Key(client_key.toUtf8(), key_password, r.Client_Key);
        // The device presents the first certificate of the field with this key.
        if (key && !client.empty() && X509_check_private_key(client.front().get(), key.get()) != 1)
            r.Client_Key.Warnings << Text(Msg_Tls_Key_Mismatch);
        // This clears whatever a failed match check left in the queue.
        ERR_clear_error();
    }
    return r;
}

} // namespace velota::online
