#pragma once
// What the three TLS fields hold and what would stop the gateway's TLS
// session: read with OpenSSL from the texts themselves, never from files.
// Warnings are advice for the installer; they never decide OK.

#include "online/tls_read.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace velota {

// Which TLS fields the parameters put to use, and their texts: the plain
// values of the parameter set that the warnings need.
struct Tls_Use {
    bool Enabled = false;
    bool Server_Auth = false;
    bool Client_Auth = false;
    QString Server_Cert;
    QString Client_Cert;
    QString Client_Key;
    QString Key_Password;
};

// The warnings of the fields that the parameters put to use, each line
// starting with the field's caption; a used field left empty is named too.
QStringList Tls_Warnings(const Tls_Use& use, const QDateTime& now);

// Largest PEM file that "Load from file" reads: a long chain fits, bank 2
// could never hold more.
inline constexpr qint64 Max_Pem_File_Size = 256 * 1024;

// The file's bytes as a field text: UTF-8, every CR LF and lone CR turned into
// the LF that the multi-line fields hold. Refuses bytes that are no text.
bool Pem_File_Text(const QByteArray& bytes, QString& text, QString* error);

} // namespace velota
