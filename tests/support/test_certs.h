/*
 * Makes keys and X.509 certificates in memory with OpenSSL and turns them into PEM text. Keys and
 * certificates sit in unique_ptrs whose deleters free them. Make_Cert takes raw pointers from
 * those, and self-signs when no issuer is given. Pem writes a certificate, or a private key,
 * through a memory BIO.
 */
#pragma once
// Keys and certificates made on the spot with OpenSSL, so that tests carry
// no key material and can make certificates that expired or are not valid yet.

#include <QByteArray>
#include <QString>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <utility>

namespace velota::testing {

struct Pkey_Free { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct X509_Free { void operator()(X509* x) const { X509_free(x); } };
using Test_Key = std::unique_ptr<EVP_PKEY, Pkey_Free>;
using Test_Cert = std::unique_ptr<X509, X509_Free>;

inline Test_Key Make_EC_Key()
{
    return Test_Key(EVP_EC_gen("P-256"));
}

inline Test_Key Make_RSA_Key(unsigned bits = 2048)
{
    return Test_Key(EVP_RSA_gen(bits));
}

// Times are seconds relative to now, so the defaults run from one hour ago to a year ahead. Two
// negative values give an expired certificate, and two positive ones give one that is not valid
// yet.
struct Cert_Spec {
    Cert_Spec(QString common_name, long valid_from = -3600, long valid_until = 365 * 86400, bool authority = false,
        QString ip_address = {})
        : Common_Name(std::move(common_name))
        , Valid_From(valid_from)
        , Valid_Until(valid_until)
        , Authority(authority)
        , Ip_Address(std::move(ip_address))
    {
    }
    QString Common_Name;
    long Valid_From;  // seconds from now
    long Valid_Until; // seconds from now
    bool Authority;
    QString Ip_Address; // subjectAltName IP, when given
};

// Signed by issuer (or self-signed when issuer is null).
inline Test_Cert Make_Cert(const Cert_Spec& wanted, EVP_PKEY* key, X509* issuer = nullptr, EVP_PKEY* issuer_key = nullptr)
{
    // Serials count up from 1 across every call in the process, so certificates from one issuer do
    // not share a serial.
    static long serial = 1;
    Test_Cert x(X509_new());
    X509_set_version(x.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x.get()), serial++);
    X509_gmtime_adj(X509_getm_notBefore(x.get()), wanted.Valid_From);
    X509_gmtime_adj(X509_getm_notAfter(x.get()), wanted.Valid_Until);
    X509_set_pubkey(x.get(), key);
    X509_NAME* name = X509_get_subject_name(x.get());
    const QByteArray cn = wanted.Common_Name.toUtf8();
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Velota Test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
    X509_set_issuer_name(x.get(), issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The extension context names the issuer and the subject; a self-signed certificate serves as
    // its own issuer.
    X509V3_set_ctx(&ctx, issuer ? issuer : x.get(), x.get(), nullptr, nullptr, 0);
    const auto add = [&](int nid, const char* value) {
        if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value)) {
            X509_add_ext(x.get(), ext, -1);
            X509_EXTENSION_free(ext);
        }
    };
    // Only an authority gets critical CA:TRUE plus the keyCertSign and cRLSign key usages. Every
    // other certificate is marked CA:FALSE.
    add(NID_basic_constraints, wanted.Authority ? "critical,CA:TRUE" : "CA:FALSE");
    add(NID_subject_key_identifier, "hash");
    if (wanted.Authority)
        add(NID_key_usage, "critical,keyCertSign,cRLSign");
    if (!wanted.Ip_Address.isEmpty())
        add(NID_subject_alt_name, ("IP:" + wanted.Ip_Address.toUtf8()).constData());
    // Signs with issuer_key when one is given, else with the certificate's own key.
    X509_sign(x.get(), issuer_key ? issuer_key : key, EVP_sha256());
    return x;
}

inline QByteArray Pem(X509* x)
{
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(out, x);
    char* data = nullptr;
    // The data pointer refers to the BIO's own buffer, so the bytes are copied into the QByteArray
    // before BIO_free releases it.
    const long len = BIO_get_mem_data(out, &data);
    QByteArray pem(data, len);
    BIO_free(out);
    return pem;
}

// PKCS#8; encrypted with AES-256 when a password is given.
inline QByteArray Pem(EVP_PKEY* key, const QByteArray& password = {})
{
    BIO* out = BIO_new(BIO_s_mem());
    // An empty password writes the key unencrypted. Otherwise the password bytes and their length
    // go to the PKCS#8 writer.
    if (password.isEmpty())
        PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    else
        PEM_write_bio_PKCS8PrivateKey(out, key, EVP_aes_256_cbc(), password.constData(), int(password.size()), nullptr,
            nullptr);
    char* data = nullptr;
    const long len = BIO_get_mem_data(out, &data);
    QByteArray pem(data, len);
    BIO_free(out);
    return pem;
}

} // namespace velota::testing
