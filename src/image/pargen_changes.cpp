/*
 * Reports, for one ParGen document, each unknown element and, per key, what the parameter editor's
 * save would write differently, whether that alters the compiled image, and the notes the
 * general-parameter compile recorded while reading the value. Image_Of compiles the element texts
 * into both banks and serves only as a value to compare. A baseline image is compared with one
 * compiled from a copy of the texts in which a single key holds its saved text. A separate compile
 * is the only one that gathers notes, and they are then matched to keys.
 */
#include "image/pargen_changes.h"

#include "common/xml_file.h"
#include "image/bank2_layout.h"
#include "image/compile_general.h"
#include "lang/message_table.h"
#include "project/pargen_file.h"
#include "project/pargen_messages.h"

#include <pugixml.hpp>

namespace velota {
namespace {

// The bytes the general parameters put into both banks; empty when the
// compile refuses them.
QByteArray Image_Of(const ParGen_Texts& texts)
{
    TBank1_Record bank1;
    TMQTT mqtt;
    if (!Compile_General_Parameters(texts, bank1, mqtt, nullptr))
        return {};
    // Places are assigned before serialising, and the length this returns sizes bank 2.
    const qsizetype length = qsizetype(Assign_Places(mqtt));
    return Serialise_Bank1(bank1) + Serialise_Bank2(mqtt, length);
}

} // namespace

QStringList ParGen_Changes(const pugi::xml_document& doc, const QString& name)
{
    QStringList lines;
    const pugi::xml_node root = Document_Root(doc);
    for (const QString& element : Unknown_Elements(root))
        lines << Msg(Msg_Warn_Unknown_Element).arg(name, element);

    const ParGen_Texts texts = Element_Texts(root);
    const ParGen saved = Parse_ParGen(doc);
    QList<General_Note> notes;
    {
        TBank1_Record bank1;
        TMQTT mqtt;
        Compile_General_Parameters(texts, bank1, mqtt, nullptr, &notes);
    }
    const QByteArray image = Image_Of(texts);

    for (int i = 0; i < ParGen_Field_Count; ++i) {
        const PG_Key key = PG_Key(i);
        const QString key_name = QLatin1String(Key_Name(key));
        const char* raw = texts[key];
        const QString text = raw ? From_Utf8(raw) : QString();
        QStringList parts;

        // The editor's save: what it writes, and whether the image follows.
        const QString after = Saved_Text(saved, key);
        // A key missing from the file is always checked, since the save writes it; a present key
        // only when its text differs from the saved one.
        if (!raw || text != after) {
            const QByteArray after_utf8 = after.toUtf8();
            ParGen_Texts changed = texts;
            // changed keeps a pointer into after_utf8, which lives until this block ends, past the
            // Image_Of call below.
            changed[key] = after_utf8.constData();
            // When the baseline compile is refused, image is empty and no image change is claimed.
            const bool image_changes = !image.isEmpty() && Image_Of(changed) != image;
            if (raw) {
                QString line = Msg(Msg_Warn_Editor_Saves).arg(name, key_name, text, after);
                if (image_changes)
                    line += QLatin1Char(' ') + Msg(Msg_Warn_Image_Changes);
                parts << line;
            } else if (image_changes) {
                const PG_Key_Info& info = Key_Info(key);
                // For a missing key only a differing image is reported; taken is what the compile
                // uses instead: an empty text for TEXT keys, otherwise the key's compile default.
                const QString taken = info.Compile == PG_Compile::TEXT ? QStringLiteral("\"\"")
                                                                       : QString::number(info.Compile_Default);
                parts << Msg(Msg_Warn_Missing_Differs).arg(name, key_name, taken, after);
            }
        }
        // The compile's own changes, as it noted them while reading.
        for (const General_Note& note : notes) {
            if (note.Key != key)
                continue;
            // A note without a value fills three placeholders; one with a value fills a fourth.
            parts << (note.Value.isNull() ? Msg(note.Message).arg(name, key_name, text)
                                          : Msg(note.Message).arg(name, key_name, text, note.Value));
        }
        // All sentences for a key join into one line, so there is at most one line per key.
        if (!parts.isEmpty())
            lines << parts.join(QLatin1Char(' '));
    }
    return lines;
}

} // namespace velota
