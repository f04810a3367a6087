#include "common/xml_file.h"

#include "common/read_file.h"
#include "common/safe_save.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace velota {
namespace {

constexpr unsigned Parse_Options = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration | pugi::parse_pi
    | pugi::parse_doctype;

unsigned Options_For(Blank_Texts blanks)
{
    return Parse_Options | (blanks == Blank_Texts::Keep ? pugi::parse_ws_pcdata_single : 0u);
}

int Line_Of(QByteArrayView bytes, ptrdiff_t offset)
{
    if (offset < 0)
        return 1;
    const auto end = std::min<qsizetype>(offset, bytes.size());
    return int(std::count(bytes.begin(), bytes.begin() + end, '\n')) + 1;
}

QString Not_Valid(const QString& name, const QString& reason, qint64 line)
{
    return QStringLiteral("%1 is not a valid XML file: %2 (line %3).").arg(name, reason).arg(line);
}

// What the expat pass looks at besides well-formedness. Only the events
// that can refuse a file or that build nodes have a handler.
struct Check_State {
    XML_Parser parser = nullptr;
    qint64 items = 0;
    QString refusal; // set when a handler stopped the parser
    bool too_many = false; // the refusal is Max_Xml_Items, not a fault of form
};

void Refuse(Check_State& state, const QString& reason)
{
    if (state.refusal.isEmpty())
        state.refusal = reason;
    XML_StopParser(state.parser, XML_FALSE);
}

void Count(void* data, qint64 items)
{
    auto& state = *static_cast<Check_State*>(data);
    state.items += items;
    if (state.items > Max_Xml_Items && state.refusal.isEmpty()) {
        state.too_many = true;
        Refuse(state,
            QStringLiteral("it holds more than %1 elements, attributes, comments and other nodes").arg(Max_Xml_Items));
    }
}

void XMLCALL On_Start_Element(void* data, const XML_Char*, const XML_Char**)
{
    const auto& state = *static_cast<Check_State*>(data);
    Count(data, 1 + XML_GetSpecifiedAttributeCount(state.parser) / 2);
}

void XMLCALL On_Comment(void* data, const XML_Char*) { Count(data, 1); }
void XMLCALL On_Processing_Instruction(void* data, const XML_Char*, const XML_Char*) { Count(data, 1); }
void XMLCALL On_Cdata_Section(void* data) { Count(data, 1); }

// Called at "<!DOCTYPE", before any declaration inside it is read.
void XMLCALL On_Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    Refuse(*static_cast<Check_State*>(data),
        QStringLiteral("it has a document type declaration (<!DOCTYPE ...>), which this file may not hold"));
}

// Never reached while the doctype is refused; kept so that no entity could
// be declared even then.
void XMLCALL On_Entity_Declaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
    const XML_Char*, const XML_Char*, const XML_Char*)
{
    Refuse(*static_cast<Check_State*>(data), QStringLiteral("it declares an entity"));
}

bool Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first c at or after at, or end (memchr: the bytes are many).
char* Find(char* at, char* end, char c)
{
    const auto found = static_cast<char*>(std::memchr(at, c, std::size_t(end - at)));
    return found ? found : end;
}

// Past the first `what` at or after at, or null.
char* Past(char* at, char* end, std::string_view what)
{
    for (; (at = Find(at, end, what.front())) != end; ++at)
        if (end - at >= qsizetype(what.size()) && std::equal(what.begin(), what.end(), at))
            return at + what.size();
    return nullptr;
}

// References that stand for a valid character wherever a value may hold one.
constexpr std::string_view Always_Valid_References[] = {"&quot;", "&apos;", "&amp;", "&lt;", "&gt;", "&#13;", "&#10;", "&#9;"};

qsizetype Always_Valid_Reference_At(const char* at, const char* end)
{
    for (const std::string_view reference : Always_Valid_References)
        if (end - at >= qsizetype(reference.size()) && std::equal(reference.begin(), reference.end(), at))
            return qsizetype(reference.size());
    return 0;
}

// A value with any other '&' is left whole to expat: a space after a bare '&'
// is what makes it a fault of form rather than a reference to an unknown name.
void Plain_Value(char* at, char* end)
{
    for (char* amp = at; (amp = Find(amp, end, '&')) != end; ++amp)
        if (!Always_Valid_Reference_At(amp, end))
            return;
    for (char* c = at; c < end; ++c)
        *c = *c == ' ' ? 'x' : *c;
    for (char* amp = at; (amp = Find(amp, end, '&')) != end;)
        amp = std::fill_n(amp, Always_Valid_Reference_At(amp, end), 'x');
}

} // namespace

void Plain_Attribute_Values(char* at, char* const end)
{
    // A NUL byte: UTF-16, or no XML at all.
    if (Find(at, end, '\0') != end)
        return;
    if (end - at >= 3 && std::string_view(at, 3) == "\xEF\xBB\xBF")
        at += 3;
    // Only inside the root element: around it expat reads a quote as the
    // start of a literal that may run on past the next '<' and into a value,
    // and judges it by the byte that follows.
    int depth = 0;
    for (;;) {
        if (depth == 0) {
            while (at < end && Is_Blank(*at))
                ++at;
            if (at == end || *at != '<')
                return;
        } else if ((at = Find(at, end, '<')) == end) {
            return;
        }
        if (++at == end)
            return;
        if (*at == '?') {
            at = Past(at + 1, end, "?>");
        } else if (*at == '!') {
            if (end - at >= 3 && std::string_view(at, 3) == "!--")
                at = Past(at + 3, end, "-->");
            else if (depth > 0 && end - at >= 8 && std::string_view(at, 8) == "![CDATA[")
                at = Past(at + 8, end, "]]>");
            else
                return; // a document type: refused whatever follows
        } else if (*at == '/') {
            if (--depth <= 0)
                return; // the root's end: no value follows
            at = Past(at, end, ">");
        } else {
            // A start tag: its name, then name="value" pairs. Whether the
            // names are names is for expat to say.
            while (at < end && !Is_Blank(*at) && *at != '>' && *at != '/')
                ++at;
            for (;;) {
                while (at < end && Is_Blank(*at))
                    ++at;
                if (at == end)
                    return;
                if (*at == '>') {
                    ++at;
                    ++depth;
                    break;
                }
                if (*at == '/') {
                    if (end - at < 2 || at[1] != '>' || depth == 0)
                        return;
                    at += 2;
                    break;
                }
                const char* const name = at;
                while (at < end && !Is_Blank(*at) && std::string_view("=<>/\"'").find(*at) == std::string_view::npos)
                    ++at;
                while (at < end && Is_Blank(*at))
                    ++at;
                if (at == name || at == end || *at != '=')
                    return;
                ++at;
                while (at < end && Is_Blank(*at))
                    ++at;
                if (at == end || (*at != '"' && *at != '\''))
                    return;
                const char quote = *at++;
                char* const close = Find(at, end, quote);
                if (close == end || Find(at, close, '<') != close)
                    return;
                Plain_Value(at, close);
                at = close + 1;
            }
        }
        if (!at)
            return;
    }
}

namespace {

struct Parser_Owner {
    XML_Parser parser;
    ~Parser_Owner()
    {
        if (parser)
            XML_ParserFree(parser);
    }
};

Xml_Load_Result Parsed(const pugi::xml_parse_result& parsed, QByteArrayView bytes, const QString& name, pugi::xml_document& doc)
{
    if (!parsed) {
        doc.reset();
        return {Xml_Status::Failed, Not_Valid(name, QString::fromUtf8(parsed.description()), Line_Of(bytes, parsed.offset))};
    }
    return {Xml_Status::Loaded, {}};
}

} // namespace

bool Check_Well_Formed(QByteArrayView bytes, const QString& name, QString* error)
{
    // No encoding given: expat takes it from a byte-order mark or the
    // declaration, else UTF-8, as pugixml does.
    const Parser_Owner owner {XML_ParserCreate(nullptr)};
    if (!owner.parser) {
        if (error)
            *error = QStringLiteral("%1 cannot be checked: out of memory.").arg(name);
        return false;
    }
    Check_State state;
    state.parser = owner.parser;
    XML_SetUserData(owner.parser, &state);
    XML_SetStartElementHandler(owner.parser, On_Start_Element);
    XML_SetCommentHandler(owner.parser, On_Comment);
    XML_SetProcessingInstructionHandler(owner.parser, On_Processing_Instruction);
    XML_SetStartCdataSectionHandler(owner.parser, On_Cdata_Section);
    XML_SetStartDoctypeDeclHandler(owner.parser, On_Doctype);
    XML_SetEntityDeclHandler(owner.parser, On_Entity_Declaration);
    XML_SetParamEntityParsing(owner.parser, XML_PARAM_ENTITY_PARSING_NEVER);

    XML_Status status = XML_STATUS_OK;
    if (!bytes.isEmpty() && bytes.size() <= INT_MAX / 2) {
        // Into expat's own buffer, as XML_Parse would copy it, with the
        // attribute values made plain there.
        char* const buffer = static_cast<char*>(XML_GetBuffer(owner.parser, int(bytes.size())));
        if (buffer) {
            std::memcpy(buffer, bytes.data(), std::size_t(bytes.size()));
            Plain_Attribute_Values(buffer, buffer + bytes.size());
        }
        status = buffer ? XML_ParseBuffer(owner.parser, int(bytes.size()), XML_TRUE) : XML_STATUS_ERROR;
    } else {
        // The whole file in one call (expat takes an int length).
        const char* at = bytes.data();
        qsizetype left = bytes.size();
        do {
            const int chunk = int(std::min<qsizetype>(left, INT_MAX / 2));
            left -= chunk;
            status = XML_Parse(owner.parser, at, chunk, left == 0 ? XML_TRUE : XML_FALSE);
            at += chunk;
        } while (status == XML_STATUS_OK && left > 0);
    }
    if (status == XML_STATUS_OK)
        return true;
    if (error) {
        const qint64 line = qint64(XML_GetCurrentLineNumber(owner.parser));
        if (state.too_many)
            *error = QStringLiteral("%1 cannot be read: %2 (line %3).").arg(name, state.refusal).arg(line);
        else if (!state.refusal.isEmpty())
            *error = Not_Valid(name, state.refusal, line);
        else
            *error = Not_Valid(name, QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(owner.parser))), line);
    }
    return false;
}

Xml_Load_Result Load_Xml_Bytes(const QByteArray& bytes, const QString& name, pugi::xml_document& doc, Blank_Texts blanks)
{
    doc.reset();
    Xml_Load_Result refused {Xml_Status::Failed, {}};
    if (!Check_Well_Formed(bytes, name, &refused.error))
        return refused;
    const pugi::xml_parse_result parsed
        = doc.load_buffer(bytes.constData(), std::size_t(bytes.size()), Options_For(blanks), pugi::encoding_auto);
    return Parsed(parsed, bytes, name, doc);
}

Xml_Load_Result Load_Xml_In_Place(QByteArray& bytes, const QString& name, pugi::xml_document& doc, Blank_Texts blanks)
{
    doc.reset();
    Xml_Load_Result refused {Xml_Status::Failed, {}};
    if (!Check_Well_Formed(bytes, name, &refused.error))
        return refused;
    const pugi::xml_parse_result parsed
        = doc.load_buffer_inplace(bytes.data(), std::size_t(bytes.size()), Options_For(blanks), pugi::encoding_auto);
    return Parsed(parsed, bytes, name, doc);
}

Xml_Load_Result Load_Xml_File(const QString& path, pugi::xml_document& doc, qint64 max_size, Blank_Texts blanks)
{
    doc.reset();
    const File_Read read = Read_Regular_File(path, max_size);
    switch (read.Status) {
    case Read_Status::Missing:
        return {Xml_Status::Missing, {}};
    case Read_Status::Failed:
        return {Xml_Status::Failed, read.Error};
    case Read_Status::Read:
        break;
    }
    return Load_Xml_Bytes(read.Bytes, path, doc, blanks);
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

bool Save_Xml_File(const QString& path, const QByteArray& document, QString* error)
{
    QString reason;
    if (!Check_Well_Formed(document, path, &reason)) {
        if (error)
            *error = QStringLiteral("%1 was not written: a value holds a character that an XML file cannot carry. (%2)")
                         .arg(path, reason);
        return false;
    }
    return Save_File_Atomically(path, document, error);
}

pugi::xml_node Document_Root(const pugi::xml_document& doc)
{
    return doc.document_element();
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

bool Xml_Can_Carry(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c))
            return false;
    }
    return true;
}

QString From_Utf8(const QByteArray& bytes)
{
    QString out = QString::fromUtf8(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        out.prepend(QChar(0xFEFF));
    return out;
}

} // namespace velota
