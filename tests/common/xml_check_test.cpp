// Check_Well_Formed hands expat the document with its attribute values made
// plain: expat must come to the verdict it gives on the bytes as they are,
// the same fault on the same line, for good documents and broken ones alike.

#include "common/xml_file.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <set>

namespace velota {
namespace {

// expat on the bytes as they are, as the check words its refusal; empty when
// they are well-formed.
QString Expat_As_Is(const QByteArray& bytes)
{
    const XML_Parser parser = XML_ParserCreate(nullptr);
    QString refusal;
    if (XML_Parse(parser, bytes.data(), int(bytes.size()), XML_TRUE) != XML_STATUS_OK)
        refusal = QStringLiteral("f is not a valid XML file: %1 (line %2).")
                      .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser))))
                      .arg(qint64(XML_GetCurrentLineNumber(parser)));
    XML_ParserFree(parser);
    return refusal;
}

TEST(Xml_Check, ValuesAreMadePlainOnlyInsideValues)
{
    QByteArray bytes = "<?p a=\"1 2\"?><r a=\"x &quot;y&quot;\" b = '1  &#13;&#10;2'><!-- c=\"3 4\" --> t &amp; </r >";
    Plain_Attribute_Values(bytes.data(), bytes.data() + bytes.size());
    EXPECT_EQ(bytes, "<?p a=\"1 2\"?><r a=\"xxxxxxxxyxxxxxx\" b = '1xxxxxxxxxxxx2'><!-- c=\"3 4\" --> t &amp; </r >");
}

TEST(Xml_Check, SameVerdictAsExpatOnTheBytesAsTheyAre)
{
    const QByteArray seeds[] = {
        "<r a=\"1 2\" b='&quot;x&quot; &#13;&#10;&#9;&apos;&lt;&gt;'/>",
        "<r a = \"1\"\n b\t=\t'2 &amp; 3'>t &quot; t</r>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"x y\"><!-- <r a=\"1 2\"> --><?pi b=\"3 4\"?><![CDATA[<r a=\"5 6\">]]></r>",
        "<r a='\"x y\"' b=\"'z w'\" c=\"x\ny\r\nz\"/>",
        "<r><a b=\"1 2\"/>\n<a b=\"3  4\" c=\" 5 \"/></r>",
        "\xEF\xBB\xBF<r a=\"Caf\xC3\xA9 x\"/>",
        "<r a=\"x &quot y\"/>",
        "<r a=\"x &bogus; y\" b=\"&#0; z\"/>",
        "<r a=\"1 2\" a=\"3 4\"/>",
        "<r a=\"x < y\" b=\"1 2\"/>",
        "<r a=\"x y\"b=\"z w\"/>",
        "<r>\n</ r>",
        "< r a=\"1 2\"/>",
        "<r a=\"x\x01 y\" b=\"Caf\xE9 x\"/>",
        "<r a=\"1 2\"/>\n<s b=\"3 4\"/>",
        "<r a=\"1 2\"",
        "\"?>\n<r a = \" 2 1 \"b='x'/>",
        "<r/>\"<s a=\" x\"/>",
    };
    // Each seed, every prefix of it, and it with one byte dropped or changed
    // into one that means something to a tag.
    const QByteArray bytes_that_matter(" <>\"'=&/!?-;#\nx\0", 16);
    std::set<QByteArray> documents;
    for (const QByteArray& seed : seeds) {
        for (qsizetype i = 0; i <= seed.size(); ++i)
            documents.insert(seed.left(i));
        for (qsizetype i = 0; i < seed.size(); ++i) {
            documents.insert(QByteArray(seed).remove(i, 1));
            for (const char c : bytes_that_matter)
                documents.insert(QByteArray(seed).replace(i, 1, QByteArray(1, c)));
        }
    }
    for (const QByteArray& document : documents) {
        QString error;
        const bool ok = Check_Well_Formed(document, QStringLiteral("f"), &error);
        ASSERT_EQ(error.toStdString(), Expat_As_Is(document).toStdString()) << document.toStdString();
        ASSERT_EQ(ok, error.isEmpty());
    }
}

} // namespace
} // namespace velota
