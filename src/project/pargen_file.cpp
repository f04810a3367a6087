/*
 * Reads and writes the general parameter file as XML. On reading, each child element of the root
 * is matched to a key through Find_Key, and only the first element of each key gives a raw UTF-8
 * text. The field macros then turn each text into a record field by its kind, or use the
 * missing-element default. On writing, Saved_Text gives each field's stored text, and
 * ParGen_Document writes one element per key in key order, then the project comment.
 * Unknown_Elements lists what the reader skips, using the same first-element rule.
 */
#include "project/pargen_file.h"

#include "common/text_rules.h"
#include "common/xml_escape.h"
#include "common/xml_file.h"

#include <pugixml.hpp>

namespace velota {
namespace {

// Text that does not read takes unreadable, and that value is range-checked like any other. A
// result outside 0..entries-1 becomes -1, so "5" with 3 entries gives -1.
int Read_Index(const QString& text, int entries, int unreadable)
{
    const int32_t value = Whole_Number_Or(QStringView(text), unreadable);
    return value >= 0 && value < entries ? value : -1;
}

// The match ignores case and returns the list's own spelling, so "chap" gives "CHAP". Any other
// text gives the first entry.
QString Read_Entry(const QString& text)
{
    for (const QString& entry : Gsm_Auth_Types) {
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return Gsm_Auth_Types.first();
}

void Append_Element(QByteArray& out, const char* name, const QString& value)
{
    out += '<';
    out += name;
    // An empty value is written as a self-closing element, which Single_Text reads back as the
    // empty text, so empty fields keep their value after a save and a read.
    if (value.isEmpty()) {
        out += "/>";
        return;
    }
    out += '>';
    Append_Xml_Escaped(out, value, false);
    out += "</";
    out += name;
    out += '>';
}

// The element's UTF-8 text when it holds a single text or nothing.
const char* Single_Text(pugi::xml_node element)
{
    const pugi::xml_node first = element.first_child();
    if (!first)
        return "";
    // A second child, or one child that is not text (such as an element or comment), gives null,
    // so the reader uses the missing-element default.
    if (first.next_sibling() || (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata))
        return nullptr;
    return first.value();
}

} // namespace

ParGen_Texts Element_Texts(pugi::xml_node root)
{
    ParGen_Texts texts;
    std::array<bool, ParGen_Field_Count> seen {};
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        PG_Key key;
        if (child.type() != pugi::node_element || !Find_Key(child.name(), key))
            continue;
        // Only the first element of a key counts; Unknown_Elements reports the later ones.
        if (seen[std::size_t(key)])
            continue;
        seen[std::size_t(key)] = true;
        texts[key] = Single_Text(child);
    }
    return texts;
}

QStringList Unknown_Elements(pugi::xml_node root)
{
    QStringList names;
    std::array<bool, ParGen_Field_Count> seen {};
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        PG_Key key;
        // The first element of a known name is taken; a repeat falls through and is listed by
        // name, as is any unknown name.
        if (Find_Key(child.name(), key) && !seen[std::size_t(key)]) {
            seen[std::size_t(key)] = true;
            continue;
        }
        names << From_Utf8(child.name());
    }
    return names;
}

ParGen Parse_ParGen(const pugi::xml_document& doc)
{
    const ParGen_Texts texts = Element_Texts(Document_Root(doc));
    ParGen p;
    // A missing element, or one holding more than a text, takes the field's
    // missing-element default.
    const auto text = [&texts](PG_Key key, QString& t) {
        const char* raw = texts[key];
        if (!raw)
            return false;
        t = From_Utf8(raw);
        return true;
    };
    QString t;
#define VELOTA_TEXT(name, no_file, missing) \
    p.name = text(PG_Key::name, t) ? t : QStringLiteral(missing);
#define VELOTA_SWITCH(name) p.name = text(PG_Key::name, t) && t == QLatin1String("1");
// Unlike SWITCH, any text that reads as the whole number 1 turns this on, not only "1".
#define VELOTA_NUM_SWITCH(name) p.name = text(PG_Key::name, t) && Read_Whole_Number(QStringView(t)) == 1;
#define VELOTA_INDEX(name, entries, def, unreadable) \
    p.name = text(PG_Key::name, t) ? Read_Index(t, entries, unreadable) : def;
#define VELOTA_ENTRY(name) p.name = text(PG_Key::name, t) ? Read_Entry(t) : Gsm_Auth_Types.first();
    VELOTA_PARGEN_FIELDS(VELOTA_TEXT, VELOTA_SWITCH, VELOTA_NUM_SWITCH, VELOTA_INDEX, VELOTA_ENTRY)
#undef VELOTA_TEXT
#undef VELOTA_SWITCH
#undef VELOTA_NUM_SWITCH
#undef VELOTA_INDEX
#undef VELOTA_ENTRY
    return p;
}

ParGen Read_ParGen_Bytes(const QByteArray& bytes, const QString& name, QString* error)
{
    pugi::xml_document doc;
    const Xml_Load_Result loaded = Load_Xml_Bytes(bytes, name, doc, Blank_Texts::Keep);
    // Any status other than Loaded is reported here.
    if (loaded.status != Xml_Status::Loaded) {
        if (error)
            *error = loaded.error;
        return ParGen{};
    }
    return Parse_ParGen(doc);
}

ParGen Read_ParGen(const QString& path, QString* error)
{
    pugi::xml_document doc;
    const Xml_Load_Result loaded = Load_Xml_File(path, doc, Max_Project_File_Size, Blank_Texts::Keep);
    // Only a Failed load sets error, so other non-loaded statuses give the defaults with no error
    // text.
    if (loaded.status == Xml_Status::Failed && error)
        *error = loaded.error;
    if (loaded.status != Xml_Status::Loaded)
        return ParGen{};
    return Parse_ParGen(doc);
}

QString Saved_Text(const ParGen& p, PG_Key key)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    switch (key) {
#define VELOTA_TEXT(name, no_file, missing) \
    case PG_Key::name: return p.name;
#define VELOTA_SWITCH(name) \
    case PG_Key::name: return flag(p.name);
// An index outside the list's range is saved as -1.
#define VELOTA_INDEX(name, entries, def, unreadable) \
    case PG_Key::name: return QString::number(p.name >= 0 && p.name < entries ? p.name : -1);
#define VELOTA_ENTRY(name) \
    case PG_Key::name: return Read_Entry(p.name);
    // NUM_SWITCH fields are held as bools too, so both switch kinds save as "1" or "0".
    VELOTA_PARGEN_FIELDS(VELOTA_TEXT, VELOTA_SWITCH, VELOTA_SWITCH, VELOTA_INDEX, VELOTA_ENTRY)
#undef VELOTA_TEXT
#undef VELOTA_SWITCH
#undef VELOTA_INDEX
#undef VELOTA_ENTRY
    }
    // Reached only for a value outside the key enum.
    return {};
}

QByteArray ParGen_Document(const ParGen& p)
{
    QByteArray out;
    out.reserve(4096);
    out += "<Par_Gen>";
    // Every key gets an element in enum order, so the file always holds all fields.
    for (int i = 0; i < ParGen_Field_Count; ++i)
        Append_Element(out, Key_Name(PG_Key(i)), Saved_Text(p, PG_Key(i)));
    out += "</Par_Gen><!--";
    out += Project_File_Comment;
    out += "-->";
    return out;
}

bool Write_ParGen(const QString& path, const ParGen& values, QString* error)
{
    return Save_Xml_File(path, ParGen_Document(values), error);
}

} // namespace velota
