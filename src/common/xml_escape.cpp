/*
 * Escapes text for XML output byte by byte over its UTF-8 form; every byte of a multi-byte
 * sequence is 0x80 or above, so none of them matches a case.
 */
#include "common/xml_escape.h"

namespace velota {

void Append_Xml_Escaped(QByteArray& out, QStringView text, bool in_attribute)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"':
            if (in_attribute) {
                out += "&quot;";
                continue;
            }
            break;
        case '\n':
            if (!in_attribute)
                break;
            out += "&#10;";
            continue;
        case '\t':
            if (!in_attribute)
                break;
            out += "&#9;";
            continue;
        default:
            break;
        }
        // In element text, quote, LF and tab fall through and are copied as they are; any other
        // byte below 32 becomes a decimal reference, such as CR as &#13;.
        if (c < 32 && c != '\n' && c != '\t') {
            out += "&#";
            out += QByteArray::number(int(c));
            out += ';';
            continue;
        }
        out += ch;
    }
}

} // namespace velota
