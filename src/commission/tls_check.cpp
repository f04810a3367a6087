#include "commission/tls_check.h"

#include "lang/message_table.h"
#include "project/pargen_file.h"

namespace velota {

QStringList Tls_Warnings(const ParGen& p, const QDateTime& now)
{
    QStringList lines;
    if (!p.TLS_Enable)
        return lines;
    const bool server = p.TLS_En_Server_Auth;
    const bool client = p.TLS_En_Client_Auth;
    const Tls_Report r = Check_Tls_Texts(server ? p.TLS_Server_Auth_Certificate : QString(),
        client ? p.TLS_Client_Auth_Certificate : QString(), client ? p.TLS_Client_Auth_Key : QString(),
        p.TLS_Client_Auth_Key_Password, now);
    const auto add = [&](bool used, int caption, const QString& text, const Tls_Field_Report& field) {
        if (!used)
            return;
        if (text.trimmed().isEmpty())
            lines << QStringLiteral("%1: empty.").arg(Msg(caption));
        for (const QString& w : field.Warnings)
            lines << QStringLiteral("%1: %2").arg(Msg(caption), w);
    };
    add(server, 559, p.TLS_Server_Auth_Certificate, r.Server_Cert);
    add(client, 563, p.TLS_Client_Auth_Certificate, r.Client_Cert);
    add(client, 565, p.TLS_Client_Auth_Key, r.Client_Key);
    return lines;
}

bool Pem_File_Text(const QByteArray& bytes, QString& text, QString* error)
{
    if (bytes.contains('\0')) {
        if (error)
            *error = QStringLiteral("The file is not a text file; a PEM file is text.");
        return false;
    }
    QString decoded = QString::fromUtf8(bytes);
    decoded.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    decoded.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text = decoded;
    return true;
}

} // namespace velota
