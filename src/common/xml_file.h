#pragma once
// Loading and saving the tool's XML files with pugixml.
//
// Comments and declarations are kept as nodes, so "the first top-level node"
// means what a user sees first in the file.

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

namespace velota {

enum class Xml_Status { Missing, Loaded, Failed };

struct Xml_Load_Result {
    Xml_Status status = Xml_Status::Missing;
    QString error; // set when Failed: names the file and the reason
};

// Files whose values are element texts keep a text made only of blanks or
// line breaks as it is; files whose values are attributes drop the blank
// text between their elements.
enum class Blank_Texts { Drop, Keep };

// Missing when no file exists at the path; Failed when it cannot be read or
// is not well-formed XML.
Xml_Load_Result Load_Xml_File(const QString& path, pugi::xml_document& doc, Blank_Texts blanks = Blank_Texts::Drop);
Xml_Load_Result Load_Xml_Bytes(
    const QByteArray& bytes, const QString& name, pugi::xml_document& doc, Blank_Texts blanks = Blank_Texts::Drop);

// The same, parsing inside the bytes themselves (no copy when they are not
// shared); the document points into them, so they must outlive it.
Xml_Load_Result Load_Xml_In_Place(
    QByteArray& bytes, const QString& name, pugi::xml_document& doc, Blank_Texts blanks = Blank_Texts::Drop);

// The document as the tool writes it: no declaration, no indentation, UTF-8.
QByteArray Xml_To_Bytes(const pugi::xml_document& doc);

// The first child element with this name, when its content is a single text
// (or nothing). Anything else counts as a missing element.
bool Child_Text(pugi::xml_node parent, const char* name, QString& text);

// UTF-8 to a QString, keeping a leading U+FEFF that QString::fromUtf8 would
// drop as a byte-order mark: inside a value it is part of the text.
QString From_Utf8(const char* text);
QString From_Utf8(const QByteArray& bytes);

// The text as UTF-8 bytes; a malformed sequence becomes U+FFFD, as it does
// when the text is read into a QString.
QByteArray Valid_Utf8(const char* text);

} // namespace velota
