#pragma once
// Escaping for the project files the tool writes by hand.
//
// pugixml writes a carriage return inside element text as it is, and every
// XML reader turns CR LF back into LF, so a pasted certificate would lose its
// CRs on the next load. Writing CR as a character reference keeps each value
// byte for byte through a round trip. The other control characters below 32
// (but tab and LF) XML 1.0 cannot carry at all, not even as a reference: they
// are written as references all the same, and Save_Xml_File (xml_file.h)
// refuses the document rather than save a file no reader accepts.

#include <QByteArray>
#include <QStringView>

namespace velota {

// The comment after the root of every project file; no reader checks it.
inline constexpr char Project_File_Comment[] = "SW_VERSION = 1.002";

// Appends the UTF-8 form of text with "&", "<", ">" escaped, and in an
// attribute also the quotation mark, tab, LF and CR (an XML reader turns
// literal ones into blanks).
void Append_Xml_Escaped(QByteArray& out, QStringView text, bool in_attribute);

} // namespace velota
