// The well-formedness check hands expat the document with its attribute
// values made plain: its verdict must be expat's on the bytes as they are,
// the same fault on the same line, or none.

#include "common/xml_file.h"

#include <expat.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velota;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The check refuses a document type by itself, whatever expat says.
    if (bytes.contains("DOCTYPE"))
        return 0;
    const XML_Parser parser = XML_ParserCreate(nullptr);
    QString expected;
    if (XML_Parse(parser, bytes.constData(), int(bytes.size()), XML_TRUE) != XML_STATUS_OK)
        expected = QStringLiteral("f is not a valid XML file: %1 (line %2).")
                       .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser))))
                       .arg(qint64(XML_GetCurrentLineNumber(parser)));
    XML_ParserFree(parser);
    QString error;
    const bool ok = Check_Well_Formed(bytes, QStringLiteral("f"), &error);
    if (ok != expected.isEmpty() || error != expected)
        std::abort();
    return 0;
}
