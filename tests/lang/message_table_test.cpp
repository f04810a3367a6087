/*
 * Tests Message_Table: the built-in texts and their index list, how one language-file line is
 * parsed, line ends and later-wins order, encoding detection by byte order mark with a
 * Windows-1252 fallback, tolerance of junk, the built-in table written as a file, and
 * Load_Language falling back to English for missing, hostile or escaping names.
 */
#include "lang/builtin_messages.h"
#include "lang/message_table.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"

#include <set>

using namespace velota;
using velota::testing::Read_File;
using velota::testing::Write_File;

namespace {


// Writes a byte order mark and then each UTF-16 code unit in the chosen order. 'é' (0x00E9)
// becomes E9 00 little-endian and 00 E9 big-endian.
QByteArray Utf16(const QString& text, bool big_endian)
{
    QByteArray out(big_endian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(big_endian ? hi : lo);
        out.append(big_endian ? lo : hi);
    }
    return out;
}

} // namespace

TEST(MessageTable, HoldsTheBuiltInTextsExactly)
{
    Message_Table table;
    // 5600 entries in all, of which 5300 may be replaced by a language file.
    ASSERT_EQ(table.size(), 5600);
    EXPECT_EQ(table.Overridable_Count(), 5300);
    EXPECT_EQ(table.text(0), "Begin");
    EXPECT_EQ(table.text(9), "None Configuration Opened ");
    EXPECT_EQ(table.text(11), "Opened Configuration of the Converter : ");
    EXPECT_EQ(table.text(18), "Error! Project not Valid");
    EXPECT_EQ(table.text(317), " to ");
    EXPECT_EQ(table.text(1100), "Row Already used. Do you want to overwrite the values?");
    EXPECT_EQ(table.text(5102), " ");
    EXPECT_EQ(table.text(5221), "Error WiFi - IP Address 2 !! IP Address 2 must be between 0 and 255");
    EXPECT_EQ(table.text(1726), QString::fromUtf8("Description for the M-Bus meter (defined in the section \u201CM-Bus\u201D)"));
    // Unused indices hold a single blank.
    EXPECT_EQ(table.text(5), " ");
    EXPECT_EQ(table.text(5299), " ");

    // Every listed index must lie in the table's range and appear only once.
    std::set<int> seen;
    for (std::size_t i = 0; i < Builtin_Message_Count; ++i) {
        const int index = Builtin_Messages[i].index;
        EXPECT_TRUE(index >= 0 && index < Message_Count) << index;
        EXPECT_TRUE(seen.insert(index).second) << "index listed twice: " << index;
    }
}

// One line applied to a fresh table, and the entry it should leave.
TEST(LanguageFile, ReadsEachLineByTheRules)
{
    // index may differ from the number in the line. That shows where the line landed, or, with the
    // built-in text as expected, that the entry stayed untouched.
    struct Case {
        const char* line;
        int index;
        QString expected; // text of entry `index` afterwards
    };
    const QString builtin12 = Message_Table().text(12);
    const QString builtin1 = Message_Table().text(1);
    // Going by these cases, only "STR", digits or $hex, blanks, " =", then text make an entry; an
    // entry with no text changes nothing. Text between pilcrows keeps its blanks, and anything
    // after the second is dropped.
    const Case cases[] = {
        {"STR12 =Info", 12, "Info"},
        {"STR12=Info", 1, "Info"}, // the last digit is taken for the separator
        {"STR12=Info", 12, builtin12},
        {"STR   12 =Info", 12, "Info"},
        {"   STR12 =  Info  \t", 12, "Info"},
        {"str12 =Info", 12, builtin12},
        {"STR-1 =Info", 1, builtin1},
        {"STR5100 =Info", 12, builtin12},
        {"STR5101 =Tipo", 5101, "Tipo"}, // the Wi-Fi block translates like the rest
        {"STR5300 =Aggiunto", 5300, "Aggiunto"},               // texts added later translate
        {"STR5600 =Info", 12, builtin12},
        {"STR$C =Hex", 12, "Hex"},
        {"STR12 Info", 12, builtin12},
        {"STR12 =", 12, builtin12},
        {"STR12 = /#/ only a comment", 12, builtin12},
        {"STR12 =Text /#/ comment", 12, "Text"},
        {"STR12 =a=b", 12, "a=b"},
        {"STR12 =\u00B6  two blanks  \u00B6 dropped", 12, "  two blanks  "},
        {"STR12 =trailing \u00B6", 12, "trailing "},
        {"STR12 =\u00B6", 12, ""},
        {"STR12 =\u00B6\u00B6", 12, ""},
        {"STR12x =Info", 12, builtin12},
    };
    // A fresh table per case, so an earlier line cannot leave text behind.
    for (const Case& c : cases) {
        Message_Table table;
        table.Apply_Language_Text(QString::fromUtf8(c.line));
        EXPECT_EQ(table.text(c.index), c.expected) << c.line;
    }
}

TEST(LanguageFile, ALaterLineWinsAndEveryLineEndCounts)
{
    Message_Table table;
    // CRLF, CR and LF each end a line, and the second STR1 overrides the first.
    table.Apply_Language_Text("STR1 =a\r\nSTR2 =b\rSTR3 =c\nSTR1 =d");
    EXPECT_EQ(table.text(1), "d");
    EXPECT_EQ(table.text(2), "b");
    EXPECT_EQ(table.text(3), "c");
}

TEST(LanguageFile, DecodesByByteOrderMarkOrWindows1252)
{
    // The pilcrow ends the text and the blank before it stays, so the expected text is "Café € ".
    const QString text = QString::fromUtf8("STR12 =Caf\u00E9 \u20AC \u00B6 x");
    const QString expected = QString::fromUtf8("Caf\u00E9 \u20AC ");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"utf-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf-16 le", Utf16(text, false)},
        {"utf-16 be", Utf16(text, true)},
        // Windows-1252: 0xE9 is e acute, 0x80 the euro sign, 0xB6 the pilcrow.
        {"windows-1252", QByteArray("STR12 =Caf\xE9 \x80 \xB6 x")},
    };
    // Written to a file because Apply_Language_File is the path that detects the encoding.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        Write_File(dir.filePath("x.lng"), c.bytes);
        Message_Table table;
        table.Apply_Language_File(dir.filePath("x.lng"));
        EXPECT_EQ(table.text(12), expected) << c.name;
    }
    // Bytes Windows-1252 leaves undefined still decode, one character each.
    EXPECT_EQ(Decode_Language_File(QByteArray("a\x81" "b")), QString::fromUtf8("a\u0081b"));
}

TEST(LanguageFile, GarbageIsIgnoredLineByLine)
{
    QByteArray junk;
    // Since 131 is odd, i * 131 + 7 runs through all 256 byte values every 256 bytes, 64 times
    // over.
    for (int i = 0; i < 256 * 64; ++i)
        junk.append(char((i * 131 + 7) & 0xFF));
    junk += "\nSTR12 =Kept\n";
    // About 10 MB of lines that are not entries, read as a file: within
    // Max_Language_File_Size.
    const QByteArray line = "STR not a number = still not an entry /#/ \x01\x02\x03\xFF\n";
    for (int i = 0; i < 10 * 1024 * 1024 / line.size(); ++i)
        junk += line;
    // Staying under the limit keeps the file from being refused for its size, so only the
    // line-by-line reading is tested.
    ASSERT_LT(junk.size(), Max_Language_File_Size);
    QTemporaryDir dir;
    Write_File(dir.filePath("junk.lng"), junk);
    Message_Table table;
    ASSERT_TRUE(table.Apply_Language_File(dir.filePath("junk.lng")));
    EXPECT_EQ(table.text(12), "Kept");
    // Entries no line touched keep their built-in text.
    EXPECT_EQ(table.text(0), "Begin");
}

TEST(LanguageFile, BuiltInTableWrittenAsAFileChangesNothing)
{
    const QByteArray file = Built_In_Language_File();
    ASSERT_TRUE(file.startsWith("\xEF\xBB\xBF"));
    Message_Table table;
    // Overwriting every replaceable entry first proves the file puts each one back.
    for (int i = 0; i < table.size(); ++i) {
        if (table.Overridable(i))
            table.set_text(i, QStringLiteral("changed"));
    }
    table.Apply_Language_Text(Decode_Language_File(file));
    const Message_Table builtin;
    for (int i = 0; i < builtin.size(); ++i)
        ASSERT_EQ(table.text(i), builtin.text(i)) << "entry " << i;
}

TEST(LoadLanguage, FallsBackToEnglish)
{
    QTemporaryDir dir;
    Message_Table table;
    // No file at all: the answer is English and the built-in text.
    EXPECT_EQ(Load_Language(table, dir.path(), "Klingon"), "English");
    EXPECT_EQ(table.text(0), "Begin");

    Write_File(dir.filePath("English.lng"), "STR0 =Start");
    Write_File(dir.filePath("Italiano.lng"), "STR0 =Inizio");
    EXPECT_EQ(Load_Language(table, dir.path(), "Klingon"), "English");
    EXPECT_EQ(table.text(0), "Start");
    EXPECT_EQ(Load_Language(table, dir.path(), "Italiano"), "Italiano");
    EXPECT_EQ(table.text(0), "Inizio");
    // Rebuilt in full each time: nothing of the previous language stays.
    Write_File(dir.filePath("Empty.lng"), "");
    // An empty file brings back the built-in text, so the table is rebuilt before each language is
    // applied.
    Load_Language(table, dir.path(), "Empty");
    EXPECT_EQ(table.text(0), "Begin");
}

// A language file that is a FIFO, a link to /dev/zero, a folder or too large
// counts as missing; so does an English.lng of that kind.
TEST(LoadLanguage, HostileFilesCountAsMissing)
{
    using velota::testing::Hostile_Path;
    for (const Hostile_Path& c : velota::testing::Hostile_Paths()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Write_File(dir.filePath("English.lng"), "STR0 =Start");
        c.make(dir.filePath("Klingon.lng"), Max_Language_File_Size);
        Message_Table table;
        velota::testing::Without_Blocking(dir.filePath("Klingon.lng"), [&] {
            EXPECT_FALSE(table.Apply_Language_File(dir.filePath("Klingon.lng")));
            EXPECT_EQ(Load_Language(table, dir.path(), "Klingon"), "English");
        });
        EXPECT_EQ(table.text(0), "Start");

        // Now English.lng itself is hostile: Load_Language still answers English, but the built-in
        // text is used.
        QFile::remove(dir.filePath("English.lng"));
        c.make(dir.filePath("English.lng"), Max_Language_File_Size);
        velota::testing::Without_Blocking(dir.filePath("English.lng"), [&] {
            EXPECT_EQ(Load_Language(table, dir.path(), "English"), "English");
        });
        EXPECT_EQ(table.text(0), "Begin");
    }
}

// A name from Velota.xml is a plain name inside the language folder, by the
// rule project names follow (Is_Plain_Folder_Name); any other counts as missing.
TEST(LoadLanguage, NamesLeadingOutsideTheFolderCountAsMissing)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("elsewhere");
    QDir(dir.path()).mkpath("LANGUAGE/sub");
    const QString language_dir = dir.filePath("LANGUAGE");
    Write_File(dir.filePath("elsewhere/x.lng"), "STR0 =Outside");
    Write_File(dir.filePath("LANGUAGE/sub/x.lng"), "STR0 =Below");
    Write_File(dir.filePath("LANGUAGE/..lng"), "STR0 =Dot");
    Write_File(dir.filePath("LANGUAGE/.lng"), "STR0 =Empty name");
    // Paths that climb out, reach into a subfolder, or are empty or dots. The ".lng" files written
    // above would match a naive join of "." or "".
    for (const char* name : {"../elsewhere/x", "../../elsewhere/x", "sub/x", "..", ".", ""}) {
        SCOPED_TRACE(name);
        Message_Table table;
        EXPECT_EQ(Load_Language(table, language_dir, QString::fromUtf8(name)), "English");
        EXPECT_EQ(table.text(0), "Begin");
    }
    // ".." inside a plain name leads nowhere.
    Write_File(dir.filePath("LANGUAGE/a..b.lng"), "STR0 =Dots");
    Message_Table table;
    // A name with ".." inside but no separator is plain and loads.
    EXPECT_EQ(Load_Language(table, language_dir, "a..b"), "a..b");
    EXPECT_EQ(table.text(0), "Dots");
}
