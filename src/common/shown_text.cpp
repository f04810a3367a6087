/*
 * Turns a text into a quoted, printable form. The text is split into code points: printable ASCII
 * is copied, common controls get short escapes, and invisible or format characters get hex escapes
 * sized to their code point. Shown_Text converts the whole text, while Shown_Excerpt converts only
 * a bounded prefix and marks a cut with an ellipsis.
 */
#include "common/shown_text.h"

#include <QList>

#include <algorithm>

namespace velota {
namespace {

void Append_Shown(QString& out, const QList<uint>& characters, qsizetype count)
{
    // The two extra units are for the surrounding quotes; escapes can still grow the string past
    // this.
    out.reserve(out.size() + count + 2);
    for (qsizetype i = 0; i < count; ++i) {
        const char32_t c = characters[i];
        // Most of a text is printable ASCII, which stands for itself.
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out += QChar(char16_t(c));
            continue;
        }
        switch (c) {
        case '\r': out += QLatin1String("\\r"); continue;
        case '\n': out += QLatin1String("\\n"); continue;
        case '\t': out += QLatin1String("\\t"); continue;
        case '\\': out += QLatin1String("\\\\"); continue;
        case '"': out += QLatin1String("\\\""); continue;
        default: break;
        }
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            if (c <= 0xFF)
                out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
            else if (c <= 0xFFFF)
                out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
            else
                out += QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
            break;
        default:
            // Other characters above U+FFFF need a UTF-16 surrogate pair to be stored in a
            // QString.
            if (QChar::requiresSurrogates(c)) {
                out += QChar(QChar::highSurrogate(c));
                out += QChar(QChar::lowSurrogate(c));
            } else {
                out += QChar(char16_t(c));
            }
        }
    }
}

} // namespace

QString Shown_Text(const QString& text)
{
    const QList<uint> characters = text.toUcs4();
    QString out = QStringLiteral("\"");
    Append_Shown(out, characters, characters.size());
    return out + QLatin1Char('"');
}

QString Shown_Excerpt(const QString& text, int max_characters)
{
    // Only the excerpt is converted: the rest is never looked at.
    const QList<uint> characters = text.left(qsizetype(max_characters) * 2 + 2).toUcs4();
    // Each character takes at most two UTF-16 units, so 2n+2 units hold more than n characters
    // whenever the text is longer. With n = 40, 82 units give at least 41, enough to decide on the
    // ellipsis.
    const qsizetype count = std::min(characters.size(), qsizetype(std::max(max_characters, 0)));
    QString out = QStringLiteral("\"");
    Append_Shown(out, characters, count);
    out += QLatin1Char('"');
    if (count < characters.size())
        out += QLatin1String("...");
    return out;
}

} // namespace velota
