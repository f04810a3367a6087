/*
 * Keeps the numbered texts: Build_Message_Table puts a blank at every index and lays the built-in
 * English over it. Apply_Language_File then reads a file, decodes it by its byte-order mark and
 * lets Apply_Language_Text replace the entries it names. Load_Language runs these in that order,
 * falling back to English.lng. Language_File writes a table back in the same line format, framing
 * texts with pilcrows where trimming would otherwise change them on reading.
 */
#include "lang/message_table.h"

#include "common/paths.h"
#include "common/read_file.h"
#include "common/text_rules.h"
#include "common/xml_file.h"
#include "lang/builtin_messages.h"


#include <cerrno>
#include <iconv.h>

namespace velota {
namespace {

const QChar Pilcrow(0x00B6);

// Windows-1252 leaves five bytes undefined; glibc refuses them, while the
// system that first wrote these files maps each to the control character of
// the same code. Do the same so no line is lost to one odd byte.
QString Decode_Windows_1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
    // Without the converter the bytes are read as Latin-1.
    if (cd == iconv_t(-1)) {
        return QString::fromLatin1(bytes);
    }
    char* in = const_cast<char*>(bytes.constData());
    size_t in_left = size_t(bytes.size());
    std::u16string buffer(4096, u'\0');
    while (in_left > 0) {
        char* dst = reinterpret_cast<char*>(buffer.data());
        size_t dst_left = buffer.size() * sizeof(char16_t);
        const size_t rc = iconv(cd, &in, &in_left, &dst, &dst_left);
        // iconv advances in and dst itself; produced counts the UTF-16 units written this round,
        // even when the call stopped early.
        const size_t produced = (buffer.size() * sizeof(char16_t) - dst_left) / sizeof(char16_t);
        out.append(reinterpret_cast<const QChar*>(buffer.data()), qsizetype(produced));
        // E2BIG only means the 4096-unit buffer is full, so the loop goes on. Any other error
        // stops at the refused byte, which is appended as the character of the same code and
        // skipped; byte 0x81 gives U+0081.
        if (rc == size_t(-1) && errno != E2BIG) {
            out.append(QChar(static_cast<unsigned char>(*in)));
            ++in;
            --in_left;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

Message_Table& Messages()
{
    // Built at first call, holding the built-in texts from the constructor.
    static Message_Table table;
    return table;
}

void Message_Table::Build_Message_Table()
{
    texts_.clear();
    texts_.reserve(Message_Count);
    for (int i = 0; i < Message_Count; ++i)
        texts_.append(QStringLiteral(" "));
    for (std::size_t i = 0; i < Builtin_Message_Count; ++i)
        texts_[Builtin_Messages[i].index] = QString::fromUtf8(Builtin_Messages[i].text);
    // With the count at Added_Messages_First, Overridable accepts every index from 0 to
    // Message_Count - 1.
    overridable_count_ = Added_Messages_First;
}

const QString& Message_Table::text(int index) const
{
    Q_ASSERT(index >= 0 && index < texts_.size());
    return texts_.at(index);
}

QString Decode_Language_File(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return From_Utf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        const QByteArray body = bytes.mid(2);
        // An odd trailing byte is left out by the division by 2.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData()), body.size() / 2);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QByteArray body = bytes.mid(2);
        // An odd last byte is cut so the swap never reads past the end; swapping each pair turns
        // big-endian into the order fromUtf16 reads.
        body.truncate(body.size() & ~qsizetype(1));
        for (qsizetype i = 0; i < body.size(); i += 2)
            std::swap(body[i], body[i + 1]);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData()), body.size() / 2);
    }
    return Decode_Windows_1252(bytes);
}

bool Message_Table::Apply_Language_File(const QString& path)
{
    const File_Read read = Read_Regular_File(path, Max_Language_File_Size);
    if (!read.Ok())
        return false;
    Apply_Language_Text(Decode_Language_File(read.Bytes));
    return true;
}

void Message_Table::Apply_Language_Text(const QString& text)
{
    const QStringView all(text);
    qsizetype start = 0;
    const qsizetype n = all.size();
    // start <= n lets a last line without a line break be read.
    while (start <= n) {
        qsizetype end = start;
        while (end < n && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        const QString line = Trim_Blanks(all.mid(start, end - start));
        // CR LF counts as one break; a lone CR or LF also ends a line.
        if (end < n && all[end] == u'\r' && end + 1 < n && all[end + 1] == u'\n')
            ++end;
        start = end + 1;

        if (!line.startsWith(QLatin1String("STR")))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // The character just in front of "=" is a separator, not a digit.
        const qsizetype field_length = eq - 4;
        if (field_length <= 0)
            continue;
        const auto number = Read_Whole_Number(QStringView(Trim_Blanks(QStringView(line).mid(3, field_length))));
        // Non-numbers and indices a file may not replace are skipped, which also keeps texts_ in
        // bounds.
        if (!number || !Overridable(*number))
            continue;
        QString value = Trim_Blanks(QStringView(line).mid(eq + 1));
        // An empty value, or one that is only a comment, leaves the entry as it was.
        if (value.isEmpty())
            continue;
        const qsizetype comment = value.indexOf(QLatin1String("/#/"));
        if (comment >= 0) {
            value = Trim_Blanks(QStringView(value).left(comment));
            if (value.isEmpty())
                continue;
        }
        if (value.startsWith(Pilcrow))
            value.remove(0, 1);
        const qsizetype mark = value.indexOf(Pilcrow);
        if (mark >= 0)
            value.truncate(mark);
        texts_[*number] = value;
    }
}

QString Load_Language(Message_Table& table, const QString& language_dir, const QString& language_name)
{
    table.Build_Message_Table();
    // The name is checked before it becomes part of a path.
    if (Is_Plain_Folder_Name(language_name)
        && table.Apply_Language_File(Join_Path(language_dir, language_name + QStringLiteral(".lng"))))
        return language_name;
    // Read over the already built English table; when it cannot be read, the built-in texts stay.
    table.Apply_Language_File(Join_Path(language_dir, QStringLiteral("English.lng")));
    return QStringLiteral("English");
}

QString Language_File_Entry(int index, const QString& text)
{
    // Reading trims blanks and skips empty values, so such texts are framed: an empty text is
    // written "STR7 =¶¶" and reads back as empty.
    const bool marks = text.isEmpty() || text.front().unicode() <= 32 || text.back().unicode() <= 32;
    return QStringLiteral("STR%1 =").arg(index) + (marks ? Pilcrow + text + Pilcrow : text) + QLatin1Char('\n');
}

QByteArray Built_In_Language_File()
{
    // A fresh table holds only the built-in texts.
    return Language_File(Message_Table());
}

QByteArray Language_File(const Message_Table& table)
{
    QString out;
    out += QStringLiteral("Velota language file: one entry per line, STR<number> =<text>.\n"
                          "Texts whose leading or trailing blanks matter stand between two \u00B6 marks.\n"
                          "A comment after a text starts with /#/. Lines that do not start with STR are ignored.\n");
    for (int i = 0; i < table.Overridable_Count(); ++i)
        out += Language_File_Entry(i, table.text(i));
    // These lines lack the STR prefix, so reading ignores them; with the count at
    // Added_Messages_First none is written.
    if (table.Overridable_Count() < Added_Messages_First)
        out += QStringLiteral("Entries %1 to %2 keep their English text in every language:\n")
                   .arg(table.Overridable_Count())
                   .arg(Added_Messages_First - 1);
    for (int i = table.Overridable_Count(); i < Added_Messages_First; ++i)
        out += QStringLiteral("  %1 = %2\n").arg(i).arg(table.text(i));
    for (int i = Added_Messages_First; i < Message_Count; ++i)
        out += Language_File_Entry(i, table.text(i));
    // The UTF-8 mark makes Decode_Language_File read the file back as UTF-8 rather than
    // Windows-1252.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace velota
