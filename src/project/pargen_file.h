#pragma once
// The general parameter set and its project file ParGen.xml: the editor's
// record, its reading and writing, and the element texts the compile reads.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

#include "project/pargen_schema.h"

namespace pugi {
class xml_document;
class xml_node;
}

namespace velota {

// The entries of the GSM authentication list, as stored in the file.
inline const QStringList Gsm_Auth_Types = {QStringLiteral("None"), QStringLiteral("PAP"), QStringLiteral("CHAP"),
    QStringLiteral("PAP or CHAP")};

// Numbers are held as the texts the user typed; the defaults are the no-file
// defaults.
struct ParGen {
#define VELOTA_TEXT(name, no_file, missing) QString name = QStringLiteral(no_file);
#define VELOTA_SWITCH(name) bool name = false;
#define VELOTA_INDEX(name, entries, def, unreadable) int name = def;
#define VELOTA_ENTRY(name) QString name = Gsm_Auth_Types.first();
    VELOTA_PARGEN_FIELDS(VELOTA_TEXT, VELOTA_SWITCH, VELOTA_SWITCH, VELOTA_INDEX, VELOTA_ENTRY)
#undef VELOTA_TEXT
#undef VELOTA_SWITCH
#undef VELOTA_INDEX
#undef VELOTA_ENTRY

    bool operator==(const ParGen&) const = default;
};

// Reads the file; a missing file gives the no-file defaults. A file that is
// not well-formed XML or cannot be read (a folder, FIFO or device, or larger
// than Max_Project_File_Size) also gives the no-file defaults, with the reason in
// error (when given) so the caller can report it before anything is written.
ParGen Read_ParGen(const QString& path, QString* error = nullptr);

// The same from bytes already in memory; name is used in the error text.
ParGen Read_ParGen_Bytes(const QByteArray& bytes, const QString& name, QString* error = nullptr);

// Fills a record from a parsed document: each field missing from the root
// (the document element) takes its missing-element default.
ParGen Parse_ParGen(const pugi::xml_document& doc);

// The whole file: the root with all 105 elements, then the version comment.
QByteArray ParGen_Document(const ParGen& values);

// Replaces the file; on failure error holds the reason and the old file stays.
bool Write_ParGen(const QString& path, const ParGen& values, QString* error = nullptr);

// The text the editor writes for this field of the record: what the file
// holds after its next save.
QString Saved_Text(const ParGen& values, PG_Key key);

// Each key's text as the compile reads it from the root: the UTF-8 text of
// the key's first element when that holds a single text or nothing, null for
// a missing element or one holding anything else. The pointers are into the
// document (or wherever a caller points them) and live as long as it does.
struct ParGen_Texts {
    std::array<const char*, ParGen_Field_Count> Raw {};
    const char* operator[](PG_Key key) const { return Raw[std::size_t(key)]; }
    const char*& operator[](PG_Key key) { return Raw[std::size_t(key)]; }
};
ParGen_Texts Element_Texts(pugi::xml_node root);

// What the file holds that no key takes: elements the reader does not know,
// and second elements of a known name. The editor's next save drops them.
QStringList Unknown_Elements(pugi::xml_node root);

} // namespace velota
