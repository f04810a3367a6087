/*
 * Collects installer warnings for the TLS fields that a parameter set uses, and turns the bytes of
 * a loaded PEM file into field text.
 */
#include "commission/tls_check.h"

#include "lang/message_table.h"
#include "commission/commission_messages.h"
#include "lang/message_ids.h"

namespace velota {

QStringList Tls_Warnings(const Tls_Use& p, const QDateTime& now)
{
    QStringList lines;
    if (!p.Enabled)
        return lines;
    const bool server = p.Server_Auth;
    const bool client = p.Client_Auth;
    // Only the texts of fields in use are handed to the check, and an unused field goes as an
    // empty string. The key password is passed in every case.
    const Tls_Report r = Check_Tls_Texts(server ? p.Server_Cert : QString(), client ? p.Client_Cert : QString(),
        client ? p.Client_Key : QString(), p.Key_Password, now);
    const auto add = [&](bool used, int caption, const QString& text, const Tls_Field_Report& field) {
        if (!used)
            return;
        // A used field left blank gets a line of its own, in addition to any warnings the check
        // reported for it.
        if (text.trimmed().isEmpty())
            lines << Msg(Msg_Tls_Field_Empty).arg(Msg(caption));
        for (const QString& w : field.Warnings)
            lines << QStringLiteral("%1: %2").arg(Msg(caption), w);
    };
    add(server, Msg_PG_TLS_Server_Auth_Certificate, p.Server_Cert, r.Server_Cert);
    add(client, Msg_PG_TLS_Client_Auth_Certificate, p.Client_Cert, r.Client_Cert);
    add(client, Msg_PG_TLS_Client_Auth_Key, p.Client_Key, r.Client_Key);
    return lines;
}

bool Pem_File_Text(const QByteArray& bytes, QString& text, QString* error)
{
    if (bytes.contains('\0')) {
        if (error)
            *error = Msg(Msg_Pem_Not_Text);
        return false;
    }
    QString decoded = QString::fromUtf8(bytes);
    // CR LF pairs are replaced before lone CRs, because the other order would turn each pair into
    // two LFs. For example, "a\r\nb\rc" becomes "a\nb\nc".
    decoded.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    decoded.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text = decoded;
    return true;
}

} // namespace velota
