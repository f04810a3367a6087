/*
 * Reads and writes ParGen.xml from the one field list VELOTA_PARGEN_FIELDS: each use defines a
 * macro per field kind, expands the list and undefines them, so reading and writing cover the same
 * elements in the same order. Read_ParGen loads a bounded regular file, Read_ParGen_Bytes parses
 * the bytes, and Parse_ParGen fills a record with a fallback for each field. ParGen_Document
 * writes every element back, and Write_ParGen saves that document atomically.
 */
#include "params/pargen.h"

#include "common/read_file.h"
#include "common/safe_save.h"
#include "common/text_rules.h"
#include "common/xml_escape.h"
#include "common/xml_file.h"

#include <pugixml.hpp>

namespace velota {
namespace {

// An unreadable text becomes unreadable, then anything outside 0..entries-1 becomes -1; with 3
// entries, "2" gives 2, "5" gives -1 and "abc" gives the unreadable value.
int Read_Index(const QString& text, int entries, int unreadable)
{
    const int32_t value = Whole_Number_Or(QStringView(text), unreadable);
    return value >= 0 && value < entries ? value : -1;
}

// Matches without regard to case and returns the list's own spelling, so "pap" is kept as "PAP";
// any unknown text, empty included, becomes the first entry.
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
    // An empty value is written as a self-closing element.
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

} // namespace

ParGen Parse_ParGen(const pugi::xml_document& doc)
{
    const pugi::xml_node root = doc.first_child();
    ParGen p;
    QString t;
// A missing element takes the missing-element default, not the no-file default the record starts
// with.
#define VELOTA_TEXT(name, no_file, missing) \
    p.name = Child_Text(root, #name, t) ? t : QStringLiteral(missing);
#define VELOTA_SWITCH(name) p.name = Child_Text(root, #name, t) && t == QLatin1String("1");
#define VELOTA_NUM_SWITCH(name) p.name = Child_Text(root, #name, t) && Read_Whole_Number(QStringView(t)) == 1;
#define VELOTA_INDEX(name, entries, def, unreadable) \
    p.name = Child_Text(root, #name, t) ? Read_Index(t, entries, unreadable) : def;
#define VELOTA_ENTRY(name) p.name = Child_Text(root, #name, t) ? Read_Entry(t) : Gsm_Auth_Types.first();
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
    // On a load failure the result is the whole no-file record, never a partly filled one.
    if (loaded.status != Xml_Status::Loaded) {
        if (error)
            *error = loaded.error;
        return ParGen{};
    }
    return Parse_ParGen(doc);
}

ParGen Read_ParGen(const QString& path, QString* error)
{
    // A FIFO or device at the name would hang or never end the read; the
    // file is a user's and is read as a regular file of bounded size.
    const File_Read read = Read_Regular_File(path, ParGen_Max_File_Size);
    // A missing file is not an error: the defaults come back and error is left untouched.
    if (read.Status == Read_Status::Missing)
        return ParGen{};
    if (read.Status == Read_Status::Failed) {
        if (error)
            *error = read.Error;
        return ParGen{};
    }
    return Read_ParGen_Bytes(read.Bytes, path, error);
}

QByteArray ParGen_Document(const ParGen& p)
{
    QByteArray out;
    out.reserve(4096);
    out += "<Par_Gen>";
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
#define VELOTA_TEXT(name, no_file, missing) Append_Element(out, #name, p.name);
#define VELOTA_SWITCH(name) Append_Element(out, #name, flag(p.name));
// An out-of-range index is written as -1, the same value Read_Index makes of it.
#define VELOTA_INDEX(name, entries, def, unreadable) \
    Append_Element(out, #name, QString::number(p.name >= 0 && p.name < entries ? p.name : -1));
// Written through Read_Entry, so an unknown stored text is saved as the first entry.
#define VELOTA_ENTRY(name) Append_Element(out, #name, Read_Entry(p.name));
    // NUM_SWITCH fields are written like SWITCH, as "1" or "0", which both kinds read back the
    // same way.
    VELOTA_PARGEN_FIELDS(VELOTA_TEXT, VELOTA_SWITCH, VELOTA_SWITCH, VELOTA_INDEX, VELOTA_ENTRY)
#undef VELOTA_TEXT
#undef VELOTA_SWITCH
#undef VELOTA_INDEX
#undef VELOTA_ENTRY
    out += "</Par_Gen><!--";
    out += Project_File_Comment;
    out += "-->";
    return out;
}

bool Write_ParGen(const QString& path, const ParGen& values, QString* error)
{
    return Save_File_Atomically(path, ParGen_Document(values), error);
}

} // namespace velota
