// Every reader of the project files refuses a file that is not well-formed
// XML 1.0, as a whole: the compile writes nothing, ParGen.xml gives its
// defaults and the topic file loads no rows.

#include "cli/commands.h"
#include "common/xml_file.h"
#include "image/compile_image.h"
#include "project/pargen_file.h"
#include "topics/topic_tables.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "image/image_fixtures.h"
#include "support/files.h"

namespace velota {
namespace {

using velota::testing::Write_File;

// Both files hold the value under test on line 2: once as an attribute
// (ATTR) and once as an element text (TEXT).
const QByteArray Good_ParGen = "<Par_Gen>\n<MQTT_Server_URL a=\"ATTR\">TEXT</MQTT_Server_URL>\n</Par_Gen>";
const QByteArray Good_Topics = "<MQTT_Set_Topic><MQTT_Publish>\n"
                               "<row Topic=\"ATTR\" Retained=\"N\" QoS=\"0\" Mnemonic=\"m\">TEXT</row>\n"
                               "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>";

// Works on a copy, since the document is passed by value, so the constants keep their
// placeholders. QByteArray::replace swaps every occurrence of each placeholder.
QByteArray Fill(QByteArray document, const QByteArray& attribute, const QByteArray& text)
{
    return document.replace("ATTR", attribute).replace("TEXT", text);
}

// One malformed input. make turns either good document into the bad one, line is the line the
// error must cite, and reason is a text the error must contain.
struct Hostile {
    const char* name;
    std::function<QByteArray(const QByteArray& good)> make;
    int line;
    const char* reason;
};

// Puts the given bytes in the element text and ab in the attribute. The text is captured by value,
// so the returned function does not depend on the caller's copy.
std::function<QByteArray(const QByteArray&)> In_Text(QByteArray text)
{
    return [text](const QByteArray& good) { return Fill(good, "ab", text); };
}

// The value lands inside double quotes, so a value containing quotes can add attributes; the
// duplicate-attribute case uses this.
std::function<QByteArray(const QByteArray&)> In_Attribute(QByteArray value)
{
    return [value](const QByteArray& good) { return Fill(good, value, "ab"); };
}

std::function<QByteArray(const QByteArray&)> Around(QByteArray before, QByteArray after)
{
    return [before, after](const QByteArray& good) { return before + Fill(good, "ab", "ab") + after; };
}

const Hostile Hostile_Documents[] = {
    {"text after the root", Around("", "\nx"), 4, "junk after document element"},
    {"a second element after the root", Around("", "\n<Par_Gen/>"), 4, "junk after document element"},
    {"text before the root", Around("x", ""), 1, "not well-formed"},
    {"a declaration after the root", Around("", "\n<?xml version=\"1.0\"?>"), 4, "junk after document element"},
    {"a declaration after a comment", Around("<!-- c --><?xml version=\"1.0\"?>", ""), 1, "XML or text declaration not at start"},
    {"a duplicate attribute", In_Attribute("x\" d=\"1\" d=\"2"), 2, "duplicate attribute"},
    {"< in an attribute", In_Attribute("a<b"), 2, "not well-formed"},
    {"a bare & in an attribute", In_Attribute("a&b"), 2, "not well-formed"},
    {"&#0; in an attribute", In_Attribute("ab&#0;cd"), 2, "reference to invalid character number"},
    {"an undefined entity", In_Text("a&nbsp;b"), 2, "undefined entity"},
    {"&#0; in a text", In_Text("ab&#0;cd"), 2, "reference to invalid character number"},
    {"&#1;", In_Text("&#1;"), 2, "reference to invalid character number"},
    {"&#xD800;", In_Text("&#xD800;"), 2, "reference to invalid character number"},
    {"&#xFFFE;", In_Text("&#xFFFE;"), 2, "reference to invalid character number"},
    {"&#x110000;", In_Text("&#x110000;"), 2, "reference to invalid character number"},
    {"a raw 0x01 byte", In_Text("a\x01" "b"), 2, "not well-formed"},
    {"a Latin-1 byte (invalid UTF-8)", In_Text("Caf\xE9"), 2, "not well-formed"},
    {"a cut UTF-8 sequence", In_Text("a\xC3"), 2, "not well-formed"},
    {"an overlong UTF-8 sequence", In_Text("\xC0\xAF"), 2, "not well-formed"},
    {"a surrogate in UTF-8", In_Text("\xED\xA0\x80"), 2, "not well-formed"},
    {"UTF-8 beyond U+10FFFF", In_Text("\xF4\x90\x80\x80"), 2, "not well-formed"},
    {"U+FFFE in UTF-8", In_Text("\xEF\xBF\xBE"), 2, "not well-formed"},
    {"-- in a comment", Around("", "\n<!-- a -- b -->"), 4, "not well-formed"},
    {"]]> in a text", In_Text("a]]>b"), 2, "not well-formed"},
    {"a document type with an internal entity",
        [](const QByteArray& good) { return "<!DOCTYPE r [<!ENTITY e \"evil\">]>\n" + Fill(good, "&e;", "&e;"); }, 1,
        "document type declaration"},
    {"a document type naming an outside file",
        [](const QByteArray& good) { return "<!DOCTYPE r SYSTEM \"/etc/passwd\">\n" + Fill(good, "ab", "ab"); }, 1,
        "document type declaration"},
    {"more nodes than a project file could hold", In_Text(QByteArray("<x/>").repeated(Max_Xml_Items)), 2,
        "more than 65536 elements"},
};

// Each hostile case is written in turn as ParGen.xml and as the topic file. It is then checked
// through Compile_Image, the compile command and both readers.
TEST(Well_Formed, HostileDocumentsAreRefusedByEveryReader)
{
    // The good documents pass every reader.
    {
        Topic_Tables t;
        // Control check: without it, a reader that refused every document would also pass the loop
        // below.
        ASSERT_TRUE(Load_Topic_Tables_Bytes(Fill(Good_Topics, "ab", "ab"), "t", t));
        ASSERT_EQ(t.Publish.size(), 1);
        EXPECT_EQ(t.Publish[0].Topic, "ab");
        EXPECT_EQ(Read_ParGen_Bytes(Fill(Good_ParGen, "ab", "ab"), "p").MQTT_Server_URL, "ab");
    }
    for (const Hostile& c : Hostile_Documents) {
        SCOPED_TRACE(c.name);
        const QByteArray pargen = c.make(Good_ParGen);
        const QByteArray topics = c.make(Good_Topics);
        QTemporaryDir project;
        const QString pargen_path = project.filePath("ParGen.xml");
        const QString topic_path = project.filePath("MQTT_Set_Topic.xml");
        // Every error must cite the expected line in the form "(line N)".
        const QString line = QStringLiteral("(line %1)").arg(c.line);

        // The compile, each file on its own: an error naming the file, the
        // reason and the line, and no bank file.
        for (const auto& [path, bytes] : {std::pair {pargen_path, pargen}, std::pair {topic_path, topics}}) {
            // Only the file under test exists during each compile, so the error can only come from
            // that file.
            QFile::remove(pargen_path);
            QFile::remove(topic_path);
            Write_File(path, bytes);
            const Compile_Result r = Compile_Image(Project_Files {pargen_path, topic_path});
            EXPECT_FALSE(r.Ok());
            EXPECT_TRUE(r.Error.startsWith(path)) << r.Error.toStdString();
            EXPECT_TRUE(r.Error.contains(QLatin1String(c.reason))) << r.Error.toStdString();
            EXPECT_TRUE(r.Error.contains(line)) << r.Error.toStdString();
            // A failed compile leaves both banks empty, not partly filled.
            EXPECT_TRUE(r.Images.Bank1.isEmpty() && r.Images.Bank2.isEmpty());
            EXPECT_EQ(cli::Run_Compile({project.path()}), 1);
            // The compile command must leave no bin directory behind, so a refused compile writes
            // nothing to disk.
            EXPECT_FALSE(QDir(project.filePath("bin")).exists());
        }

        // The window's readers: defaults and no rows, with the same error.
        Write_File(pargen_path, pargen);
        QString error;
        EXPECT_EQ(Read_ParGen(pargen_path, &error), ParGen {});
        EXPECT_TRUE(error.contains(QLatin1String(c.reason)) && error.contains(line)) << error.toStdString();
        Topic_Tables tables;
        // A row is put in first, which shows that a failed load clears the tables rather than
        // leaving them untouched.
        tables.Publish.resize(1);
        error.clear();
        EXPECT_FALSE(Load_Topic_Tables(topic_path, tables, &error));
        EXPECT_TRUE(tables.Publish.isEmpty() && tables.Subscribe.isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String(c.reason)) && error.contains(line)) << error.toStdString();
    }
}

// Writes a byte-order mark and then two bytes for each QChar in the chosen order. Characters
// beyond the Basic Multilingual Plane come out as their surrogate pair, since QString holds them
// that way.
QByteArray Utf16(const QByteArray& utf8, bool big_endian)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray out(big_endian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        out.append(big_endian ? high : low).append(big_endian ? low : high);
    }
    return out;
}

// Files with a byte-order mark load as before: UTF-8, and UTF-16 either way.
TEST(Well_Formed, ByteOrderMarksStillLoad)
{
    // An é given as two UTF-8 bytes, in the ParGen text and in the topic attribute, so a wrong
    // decoding would change the value read back.
    const QByteArray pargen = Fill(Good_ParGen, "x", "Caf\xC3\xA9");
    const QByteArray topics = Fill(Good_Topics, "Caf\xC3\xA9", "x");
    const std::pair<const char*, std::function<QByteArray(const QByteArray&)>> encodings[] = {
        {"UTF-8 with a mark", [](const QByteArray& b) { return "\xEF\xBB\xBF" + b; }},
        {"UTF-16 LE", [](const QByteArray& b) { return Utf16(b, false); }},
        {"UTF-16 BE", [](const QByteArray& b) { return Utf16(b, true); }},
    };
    for (const auto& [name, encode] : encodings) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_EQ(Read_ParGen_Bytes(encode(pargen), "p", &error).MQTT_Server_URL, QString::fromUtf8("Caf\u00E9"));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        Topic_Tables t;
        ASSERT_TRUE(Load_Topic_Tables_Bytes(encode(topics), "t", t, &error)) << error.toStdString();
        ASSERT_EQ(t.Publish.size(), 1);
        EXPECT_EQ(t.Publish[0].Topic, QString::fromUtf8("Caf\u00E9"));
        // The compile must accept the same encoded bytes too, not only the readers.
        const Compile_Result r = Compile_Image(test::Sources(encode(pargen), encode(topics)));
        EXPECT_TRUE(r.Ok()) << r.Error.toStdString();
    }
}

} // namespace
} // namespace velota
