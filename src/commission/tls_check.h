#pragma once
// What the three TLS fields hold and what would stop the gateway's TLS
// session: read with OpenSSL from the texts themselves, never from files.
// Warnings are advice for the installer; they never decide OK.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace velota {

struct ParGen;

struct Tls_Field_Report {
    QStringList Facts;    // one line per certificate or key: subject, issuer, dates, key type and size
    QStringList Warnings; // plain sentences, empty when nothing is wrong
};

struct Tls_Report {
    Tls_Field_Report Server_Cert;
    Tls_Field_Report Client_Cert;
    Tls_Field_Report Client_Key;
};

// A certificate that ends within this many days is flagged.
inline constexpr int Expiry_Warning_Days = 30;

// Reads each text on its own, then the key against the client certificate.
// An empty text gives an empty report: whether a field is needed is the
// caller's to say.
Tls_Report Check_Tls_Texts(const QString& server_cert, const QString& client_cert, const QString& client_key,
    const QString& key_password, const QDateTime& now);

// The warnings of the fields that the parameters put to use, each line
// starting with the field's caption; a used field left empty is named too.
QStringList Tls_Warnings(const ParGen& p, const QDateTime& now);

// Largest PEM file that "Load from file" reads: a long chain fits, bank 2
// could never hold more.
inline constexpr qint64 Max_Pem_File_Size = 256 * 1024;

// The file's bytes as a field text: UTF-8, every CR LF and lone CR turned into
// the LF that the multi-line fields hold. Refuses bytes that are no text.
bool Pem_File_Text(const QByteArray& bytes, QString& text, QString* error);

} // namespace velota
