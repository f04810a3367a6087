#include "common/xml_file.h"

#include <QFile>
#include <QFileInfo>
#include <QUtf8StringView>

#include <cstring>

namespace velota {
namespace {

constexpr unsigned Parse_Options = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration | pugi::parse_pi
    | pugi::parse_doctype;

int Line_Of(const QByteArray& bytes, ptrdiff_t offset)
{
    if (offset < 0)
        return 1;
    const auto end = std::min<qsizetype>(offset, bytes.size());
    return int(std::count(bytes.constBegin(), bytes.constBegin() + end, '\n')) + 1;
}

} // namespace

namespace {

unsigned Options_For(Blank_Texts blanks)
{
    return Parse_Options | (blanks == Blank_Texts::Keep ? pugi::parse_ws_pcdata_single : 0u);
}

Xml_Load_Result Parsed(const pugi::xml_parse_result& parsed, const QByteArray& bytes, const QString& name, pugi::xml_document& doc)
{
    if (!parsed) {
        doc.reset();
        return {Xml_Status::Failed,
            QStringLiteral("%1 is not a valid XML file: %2 (line %3).")
                .arg(name, QString::fromUtf8(parsed.description()))
                .arg(Line_Of(bytes, parsed.offset))};
    }
    return {Xml_Status::Loaded, {}};
}

} // namespace

Xml_Load_Result Load_Xml_Bytes(const QByteArray& bytes, const QString& name, pugi::xml_document& doc, Blank_Texts blanks)
{
    doc.reset();
    const pugi::xml_parse_result parsed
        = doc.load_buffer(bytes.constData(), std::size_t(bytes.size()), Options_For(blanks), pugi::encoding_auto);
    return Parsed(parsed, bytes, name, doc);
}

Xml_Load_Result Load_Xml_In_Place(QByteArray& bytes, const QString& name, pugi::xml_document& doc, Blank_Texts blanks)
{
    doc.reset();
    const pugi::xml_parse_result parsed
        = doc.load_buffer_inplace(bytes.data(), std::size_t(bytes.size()), Options_For(blanks), pugi::encoding_auto);
    return Parsed(parsed, bytes, name, doc);
}

Xml_Load_Result Load_Xml_File(const QString& path, pugi::xml_document& doc, Blank_Texts blanks)
{
    doc.reset();
    const QFileInfo info(path);
    if (!info.exists())
        return {Xml_Status::Missing, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Xml_Status::Failed, QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString())};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {Xml_Status::Failed, QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString())};
    return Load_Xml_Bytes(bytes, path, doc, blanks);
}

QByteArray Xml_To_Bytes(const pugi::xml_document& doc)
{
    struct Writer : pugi::xml_writer {
        QByteArray out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
    } writer;
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.out;
}

bool Child_Text(pugi::xml_node parent, const char* name, QString& text)
{
    const pugi::xml_node element = parent.child(name);
    if (!element)
        return false;
    const pugi::xml_node first = element.first_child();
    if (!first) {
        text.clear();
        return true;
    }
    if (first.next_sibling())
        return false;
    if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata)
        return false;
    text = From_Utf8(first.value());
    return true;
}

QString From_Utf8(const char* text)
{
    QString out = QString::fromUtf8(text);
    if (std::strncmp(text, "\xEF\xBB\xBF", 3) == 0)
        out.prepend(QChar(0xFEFF));
    return out;
}

QByteArray Valid_Utf8(const char* text)
{
    const QByteArray bytes(text);
    if (QUtf8StringView(bytes).isValidUtf8())
        return bytes;
    return From_Utf8(bytes).toUtf8();
}

QString From_Utf8(const QByteArray& bytes)
{
    QString out = QString::fromUtf8(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        out.prepend(QChar(0xFEFF));
    return out;
}

} // namespace velota
