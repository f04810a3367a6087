#pragma once
// What happens to ParGen.xml on its way to the device that the user would
// not see: what the parameter editor's next save changes, and what the
// compile changes on a value's way into the image. check prints each as a
// warning.

#include <QString>
#include <QStringList>

namespace pugi {
class xml_document;
}

namespace velota {

// One sentence per key (in file order) or unknown element; name is the file
// as the sentences name it. Empty for a file that holds nothing of the kind.
QStringList ParGen_Changes(const pugi::xml_document& doc, const QString& name);

} // namespace velota
