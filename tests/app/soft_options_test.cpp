// The rules of the Software Options dialog and the version reply, without a window.
#include "app/soft_options_rules.h"
#include "app/version_check.h"
#include "lang/message_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"

#include <sys/stat.h>

using namespace velota;
using velota::testing::Write_File;

TEST(LangList, OffersOnlyWritableRegularLanguageFilesSortedIgnoringCase)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    // Ten names test the extension rule: only a ".lng" ending in lower case counts, and the bare
    // "lng" and ".lng" names are left out.
    for (const char* name : {"deutsch.lng", "Italiano.lng", "English.lng", ".hidden.lng", "ReadOnly.lng",
             "Upper.LNG", "notes.txt", "lng", ".lng", "Target.lng.bak"})
        Write_File(d.filePath(name), "STR0 =x\n");
    // Removing write permission keeps ReadOnly.lng out of the list.
    QFile::setPermissions(d.filePath("ReadOnly.lng"), QFile::ReadOwner | QFile::ReadGroup);
    ASSERT_TRUE(d.mkdir("Folder.lng"));
    ASSERT_TRUE(QFile::link(d.filePath("English.lng"), d.filePath("Link.lng")));
    ASSERT_TRUE(QFile::link(d.filePath("gone"), d.filePath("Dangling.lng")));
    // A directory, a symlink, a dangling symlink and a named pipe all end in .lng, and none of
    // them is listed.
    ASSERT_EQ(mkfifo(QFile::encodeName(d.filePath("Pipe.lng")).constData(), 0600), 0);

    // Names come without the extension and are sorted ignoring case, so "deutsch" comes before
    // "English". The hidden file is kept.
    EXPECT_EQ(Create_Lang_List(dir.path()), QStringList({".hidden", "deutsch", "English", "Italiano"}));
    EXPECT_EQ(Create_Lang_List(d.filePath("missing")), QStringList());
}

TEST(LangList, PagesOfSix)
{
    struct Case {
        int count, page;
        int page_count;
        bool previous, next;
        int first, shown;
    };
    // Each page holds six slots. For example, 13 languages on page 2 give three pages, the first
    // slot at index 6, six slots shown, and both buttons visible.
    const Case cases[] = {
        {7, 1, 2, false, true, 0, 6},
        {7, 2, 2, true, false, 6, 1},
        {6, 1, 1, false, false, 0, 6},
        {12, 2, 2, true, false, 6, 6},
        {13, 2, 3, true, true, 6, 6},
        // No language files: no slot, "1 / 0", Next shown but going nowhere.
        {0, 1, 0, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " languages, page " << c.page);
        const Lang_Page p = Update_Lang_Page(c.count, c.page);
        EXPECT_EQ(p.Page_Count, c.page_count);
        EXPECT_EQ(p.Previous_Visible, c.previous);
        EXPECT_EQ(p.Next_Visible, c.next);
        EXPECT_EQ(p.First, c.first);
        EXPECT_EQ(p.Shown, c.shown);
    }
}

TEST(LangList, UpdateCheckNeedsTheInternetAndTheButtonNeedsBoth)
{
    // The first argument enables the update box and the second is its check state. The check
    // button needs both to be true.
    EXPECT_FALSE(Update_CheckBox(false, false).Update_Box);
    EXPECT_FALSE(Update_CheckBox(false, true).Update_Box);
    EXPECT_FALSE(Update_CheckBox(false, true).Check_Button) << "a disabled box does not enable the button";
    EXPECT_TRUE(Update_CheckBox(true, false).Update_Box);
    EXPECT_FALSE(Update_CheckBox(true, false).Check_Button);
    EXPECT_TRUE(Update_CheckBox(true, true).Check_Button);
}

TEST(LangList, FlagIsTheLanguagesOwnElseTheDefaultElseNone)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    EXPECT_EQ(Flag_Picture(dir.path(), "Italiano"), "");
    Write_File(d.filePath("DefaultFlag.bmp"), "BM");
    EXPECT_EQ(Flag_Picture(dir.path(), "Italiano"), d.filePath("DefaultFlag.bmp"));
    Write_File(d.filePath("Italiano.bmp"), "BM");
    EXPECT_EQ(Flag_Picture(dir.path(), "Italiano"), d.filePath("Italiano.bmp"));
}

TEST(LangList, QuestionJoinsTheNamesWithoutBlanksOfItsOwn)
{
    EXPECT_EQ(Language_Question("English", "Italiano"), "Do you want to change the Language from English to Italiano?");
}

TEST(VersionReply, DecidesWhetherANewerVersionIsOffered)
{
    struct Case {
        const char* reply;
        bool newer;
    };
    // The version is read from the text after the first blank, or from the whole text when there
    // is none. The prefix is matched ignoring case, and only a number above 1002 counts as newer,
    // so 1.001 and 1.002 do not.
    const Case cases[] = {
        {"", false},
        {"  \r\n", false},
        {"VER. 0.000", false},
        {"ver. 0.000 ", false},
        {"VER. 1.002", false},
        {"VER. 1.001", false},
        {"VER. 1.003", true},
        {"ver. 1.003\r\n", true},
        {"1.010", true},         // no blank: the whole text is the version
        {"VER. 10.00", false},   // "1.00" does not read as a number
        {"VER. 1.0", false},     // too short
        {"VER. 2.000 beta", true}, // only the first five characters count
        {"VER. x.yzw", false},
        {"<html>Not found</html>", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reply_Offers_Newer_Version(QString::fromLatin1(c.reply)), c.newer) << '"' << c.reply << '"';
}

TEST(VersionReply, ConvVersionSkipsThePointAndReadsFourCharacters)
{
    // Leading and trailing blanks are skipped. Too few characters or a misplaced point give -1.
    EXPECT_EQ(Conv_Version("VER. 1.003"), 1003);
    EXPECT_EQ(Conv_Version("1.002"), 1002);
    EXPECT_EQ(Conv_Version("VER.   2.345  "), 2345);
    EXPECT_EQ(Conv_Version("VER. 10.00"), -1);
    EXPECT_EQ(Conv_Version("VER. 1.02"), -1);
    EXPECT_EQ(Conv_Version(""), -1);
}
