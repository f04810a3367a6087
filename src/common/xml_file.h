#pragma once
// Loading and saving the tool's XML files.
//
// Every file is first checked with expat, a conforming XML 1.0 parser: a file
// that is not well-formed (text after the root, an undefined entity, "&#0;",
// a control character, invalid UTF-8, ...) is refused as a whole, never read
// half way. A document type declaration is refused too, so no entity is ever
// declared, let alone expanded. pugixml then builds the tree of a file that
// passed. Comments and declarations are kept as nodes, so "the first
// top-level node" means what a user sees first in the file.

#include "common/load_status.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <pugixml.hpp>

namespace velota {

using Xml_Status = Load_Status;

struct Xml_Load_Result {
    Xml_Status status = Xml_Status::Missing;
    QString error; // set when Failed: names the file and the reason
};

// ParGen.xml and the topic file. Bank 2 holds at most 524,288 bytes, and the
// longest escape the tool writes for one byte of a text is "&quot;" (6 bytes;
// "&#13;" is 5), so every text a project can compile into bank 2 takes at most
// 3 MiB in a UTF-8 file; the rest is room for the markup and the texts that
// stay out of bank 2. (A UTF-16 file takes twice the bytes.)
inline constexpr qint64 Max_Project_File_Size = 4 * 1024 * 1024;

// Velota.xml and the updater's job file: a few short values and paths.
inline constexpr qint64 Max_Small_Xml_File_Size = 1024 * 1024;

// A file holding more elements, attributes, comments, processing instructions
// and CDATA sections than this is refused before its tree is built (each
// costs pugixml about 40 to 130 bytes, however short it is in the file). The
// largest file the tool writes, a full topic file, holds about 1,500.
inline constexpr qint64 Max_Xml_Items = 65536;

// Files whose values are element texts keep a text made only of blanks or
// line breaks as it is; files whose values are attributes drop the blank
// text between their elements.
enum class Blank_Texts { Drop, Keep };

// Missing when nothing exists at the path; Failed when it is not a regular
// file, is larger than max_size, cannot be read or is refused by
// Check_Well_Formed.
Xml_Load_Result Load_Xml_File(
    const QString& path, pugi::xml_document& doc, qint64 max_size, Blank_Texts blanks = Blank_Texts::Drop);
Xml_Load_Result Load_Xml_Bytes(
    const QByteArray& bytes, const QString& name, pugi::xml_document& doc, Blank_Texts blanks = Blank_Texts::Drop);

// The same, parsing inside the bytes themselves (no copy when they are not
// shared); the document points into them, so they must outlive it.
Xml_Load_Result Load_Xml_In_Place(
    QByteArray& bytes, const QString& name, pugi::xml_document& doc, Blank_Texts blanks = Blank_Texts::Drop);

// True when the bytes are a well-formed XML 1.0 document (UTF-8, or another
// encoding expat detects from a byte-order mark or the declaration) with no
// document type declaration and at most Max_Xml_Items nodes. Otherwise error
// names the file, the reason and the line.
bool Check_Well_Formed(QByteArrayView bytes, const QString& name, QString* error);

// What Check_Well_Formed hands expat in place of the bytes between at and
// end, rewritten where they lie: in each attribute value of the root element
// and the elements inside it whose every '&' begins "&quot;", "&apos;",
// "&amp;", "&lt;", "&gt;", "&#13;", "&#10;" or "&#9;", each space and each of
// these references becomes as many 'x'. expat takes a value holding a
// reference or two spaces in a row apart one token at a time, each space and
// each reference on its own, several times slower than a plain value, which
// it keeps whole. The value's characters are valid either way and no line
// break moves, so expat finds the same fault on the same line, or none. Only
// what is certainly a value is touched: anything unexpected before it (text
// or a document type before the root, a NUL byte, a tag out of shape) leaves
// the rest of the bytes as they are, for expat to judge.
void Plain_Attribute_Values(char* at, char* end);

// The document as the tool writes it: no declaration, no indentation, UTF-8.
QByteArray Xml_To_Bytes(const pugi::xml_document& doc);

// Saves a document the tool built (Save_File_Atomically) after the check
// every reader makes: one whose values hold a character XML 1.0 cannot carry
// is refused rather than written into a file no reader would accept.
bool Save_Xml_File(const QString& path, const QByteArray& document, QString* error);

// The document element: what a reader takes as the file's root. An XML
// declaration, comments and processing instructions before it are passed
// over, as any XML editor or script may write them; a null node when the
// document holds no element.
pugi::xml_node Document_Root(const pugi::xml_document& doc);

// The first child element with this name, when its content is a single text
// (or nothing). Anything else counts as a missing element.
bool Child_Text(pugi::xml_node parent, const char* name, QString& text);

// UTF-8 to a QString, keeping a leading U+FEFF that QString::fromUtf8 would
// drop as a byte-order mark: inside a value it is part of the text.
QString From_Utf8(const char* text);
QString From_Utf8(const QByteArray& bytes);

// True when every character of the text may stand in an XML 1.0 file: no
// control character other than tab, line feed and carriage return, no
// unpaired surrogate, neither U+FFFE nor U+FFFF.
bool Xml_Can_Carry(QStringView text);

} // namespace velota
