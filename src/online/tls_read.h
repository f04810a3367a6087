#pragma once
// What the three TLS texts hold, read with OpenSSL from the texts themselves,
// never from files. Warnings are advice for the installer; they never decide OK.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace velota {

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
// caller's to say. Defined twice, once per kind of program (see online.h):
// direct.cpp for the command-line tool, loader.cpp for the window program.
Tls_Report Check_Tls_Texts(const QString& server_cert, const QString& client_cert, const QString& client_key,
    const QString& key_password, const QDateTime& now);

} // namespace velota
