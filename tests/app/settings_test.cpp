/*
 * Tests how settings are loaded from and saved to the XML settings file. Read_Settings fills a
 * Run_State from a file path, Settings_Document turns a Run_State into the exact bytes to write,
 * and Save_Setting writes those bytes as Velota.xml inside the state's Exe_Dir. Start_Up creates
 * the workspace folders, reads the settings and opens the remembered project only when its folder
 * lies inside PROJECTS. Each case works in its own QTemporaryDir, so no test sees another's files.
 */
#include "app/settings.h"
#include "lang/message_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"

using namespace velota;
using velota::testing::Read_File;
using velota::testing::Write_File;

namespace {


QByteArray Settings_With(const QByteArray& project, const QByteArray& flags)
{
    return "<Conf_Settings><lastproj><projectname>" + project
        + "</projectname></lastproj><lastipadd><ipaddress>10.1.2.3</ipaddress></lastipadd>"
          "<lastlang><language>Deutsch</language></lastlang>"
        + flags + "</Conf_Settings>";
}

} // namespace

TEST(Settings, MissingOrUnreadableFilesGiveTheDefaults)
{
    // The first entry is never written, so that case has no file at all. The others give a
    // zero-length file, a root that is never closed, and binary bytes that are not XML.
    const QByteArray files[] = {
        QByteArray(), // no file at all
        "",
        "<Conf_Settings><lastproj><projectname>P</projectname>", // truncated
        "\x00\x01\x02 not xml",
    };
    // Only the first pass skips writing, which is how the QByteArray() entry stands for a missing
    // file rather than an empty one.
    bool first = true;
    for (const QByteArray& content : files) {
        QTemporaryDir dir;
        if (!first)
            Write_File(dir.filePath("Velota.xml"), content);
        first = false;
        Run_State state;
        // Stale values put in first show that a failed read resets fields to their defaults
        // instead of keeping what the state held.
        state.Device_IP = "stale";
        state.Internet_Enabled = true;
        Read_Settings(dir.filePath("Velota.xml"), state);
        // Streaming the content into each expectation shows which input failed.
        EXPECT_EQ(state.Project_Name, "") << content.constData();
        EXPECT_EQ(state.Device_IP, "192.168.2.205") << content.constData();
        EXPECT_EQ(state.Language_Name, "English") << content.constData();
        // All four flags must come back off, whatever was set before the read.
        EXPECT_FALSE(state.Internet_Enabled || state.Update_Check_Enabled || state.Enter_Jumps_Field
            || state.Auto_Size_On_Double_Click);
    }
}

// The document element is the root: a comment or a declaration before it,
// as an XML editor may write, hides nothing.
TEST(Settings, ReaderPassesOverWhatPrecedesTheRoot)
{
    // Each input gets a fresh folder, so a file written by one case cannot leak into the next.
    for (const QByteArray& content : {
             QByteArray("<!-- c --><Conf_Settings><lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd></Conf_Settings>"),
             QByteArray("<?xml version=\"1.0\"?><Conf_Settings><lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd></Conf_Settings>"),
         }) {
        QTemporaryDir dir;
        Write_File(dir.filePath("Velota.xml"), content);
        Run_State state;
        Read_Settings(dir.filePath("Velota.xml"), state);
        EXPECT_EQ(state.Device_IP, "1.2.3.4") << content.constData();
    }
}

TEST(Settings, FlagsAreOnOnlyForExactlyOne)
{
    struct Case {
        const char* text;
        bool on;
    };
    // Only the exact text "1" turns a flag on. A word, a leading zero, a leading blank or an empty
    // element all read as off.
    const Case cases[] = {{"1", true}, {"0", false}, {"true", false}, {"01", false}, {" 1", false}, {"", false}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QByteArray t(c.text);
        // enable_internet is always 1 here, so Internet_Enabled is on in every case and only the
        // other three flags follow the case text.
        Write_File(dir.filePath("Velota.xml"),
            Settings_With("P", "<lastinternet><enable_internet>1</enable_internet><enable_update>" + t
                    + "</enable_update><enable_jump_field_tables>" + t
                    + "</enable_jump_field_tables><Double_Click_Auto_Size>" + t
                    + "</Double_Click_Auto_Size></lastinternet>"));
        Run_State state;
        Read_Settings(dir.filePath("Velota.xml"), state);
        EXPECT_TRUE(state.Internet_Enabled);
        EXPECT_EQ(state.Update_Check_Enabled, c.on) << c.text;
        EXPECT_EQ(state.Enter_Jumps_Field, c.on) << c.text;
        EXPECT_EQ(state.Auto_Size_On_Double_Click, c.on) << c.text;
        // With the internet flag on, Version_Check_Allowed follows the update flag, so it matches
        // c.on.
        EXPECT_EQ(Version_Check_Allowed(state), c.on) << c.text;
    }
}

TEST(Settings, EachValueIsReadOnItsOwn)
{
    QTemporaryDir dir;
    // No lastinternet at all, an empty ipaddress, siblings in another order.
    Write_File(dir.filePath("Velota.xml"),
        "<Conf_Settings><lastlang><language>Deutsch</language></lastlang>"
        "<lastipadd><ipaddress/></lastipadd><lastproj><projectname>Line 1</projectname></lastproj></Conf_Settings>");
    Run_State state;
    // A missing lastinternet block must clear this flag, so it is set to true first to make that
    // visible.
    state.Internet_Enabled = true;
    Read_Settings(dir.filePath("Velota.xml"), state);
    EXPECT_EQ(state.Project_Name, "Line 1");
    // An empty ipaddress element counts as present and gives "". That differs from a missing file,
    // which gives the default 192.168.2.205.
    EXPECT_EQ(state.Device_IP, "");
    EXPECT_EQ(state.Language_Name, "Deutsch");
    EXPECT_FALSE(state.Internet_Enabled);
}

TEST(Settings, SaveWritesTheWholeTreeAndReadsBack)
{
    Run_State state;
    // The default state serialises to these exact bytes: fixed element order, flags written as 0,
    // and no declaration or whitespace. A change to the writer's layout breaks this comparison.
    EXPECT_EQ(Settings_Document(state),
        QByteArray("<Conf_Settings><lastproj><projectname></projectname></lastproj><lastipadd><ipaddress>192.168.2.205</ipaddress>"
                   "</lastipadd><lastlang><language>English</language></lastlang><lastinternet><enable_internet>0"
                   "</enable_internet><enable_update>0</enable_update><enable_jump_field_tables>0"
                   "</enable_jump_field_tables><Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet>"
                   "</Conf_Settings>"));

    QTemporaryDir dir;
    // Save_Setting writes into Exe_Dir, so pointing it at the temporary folder lets the test read
    // the file back from there.
    state.Exe_Dir = dir.path();
    // The ampersand and angle brackets check that the writer escapes them and the reader turns
    // them back into the same text.
    state.Project_Name = "A & <B>";
    state.Device_IP = "10.0.0.7";
    state.Language_Name = "Italiano";
    state.Update_Check_Enabled = true;
    state.Auto_Size_On_Double_Click = true;
    QString error;
    ASSERT_TRUE(Save_Setting(state, &error)) << error.toStdString();
    Run_State back;
    Read_Settings(dir.filePath("Velota.xml"), back);
    EXPECT_EQ(back.Project_Name, state.Project_Name);
    EXPECT_EQ(back.Device_IP, "10.0.0.7");
    EXPECT_EQ(back.Language_Name, "Italiano");
    // Each flag is stored on its own: the update flag survives as on even though the internet flag
    // is off.
    EXPECT_FALSE(back.Internet_Enabled);
    EXPECT_TRUE(back.Update_Check_Enabled);
    EXPECT_FALSE(back.Enter_Jumps_Field);
    EXPECT_TRUE(back.Auto_Size_On_Double_Click);
}

TEST(Settings, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    Run_State state;
    // The folder "gone" does not exist, so the file cannot be created. The error text must name
    // the file it failed on.
    state.Exe_Dir = dir.filePath("gone");
    QString error;
    EXPECT_FALSE(Save_Setting(state, &error));
    EXPECT_TRUE(error.contains("Velota.xml")) << error.toStdString();

    // The target is a folder: nothing can replace it, and it stays as it was.
    state.Exe_Dir = dir.path();
    // A folder at the file's own path makes the write fail. The folder must still be there
    // afterwards.
    QDir(dir.path()).mkdir("Velota.xml");
    EXPECT_FALSE(Save_Setting(state, &error));
    EXPECT_TRUE(QFileInfo(dir.filePath("Velota.xml")).isDir());
}

TEST(StartUp, CreatesTheWorkspaceAndRestoresTheLastProject)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("Velota.xml"), Settings_With("Line 1", "") );
    Message_Table table;
    Run_State state;
    // Start_Up takes the folder the program runs from and a message table, creates MASTER,
    // PROJECTS and LANGUAGE in it, and then reads Velota.xml from it.
    Start_Up(state, dir.path(), table);
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(dir.filePath(folder)).isDir()) << folder;
    // The remembered folder has gone: the name stays, no project is open.
    EXPECT_EQ(state.Project_Name, "Line 1");
    EXPECT_EQ(state.Project_Path, "");
    // No Deutsch.lng: the language falls back, and that is what gets saved.
    EXPECT_EQ(state.Language_Name, "English");
    EXPECT_TRUE(Settings_Document(state).contains("<language>English</language>"));
    EXPECT_TRUE(Settings_Document(state).contains("<projectname>Line 1</projectname>"));

    // Making the folder and calling Start_Up again on the same state shows that the path is
    // resolved anew on each start.
    QDir(dir.path()).mkpath("PROJECTS/Line 1");
    Start_Up(state, dir.path(), table);
    EXPECT_EQ(state.Project_Path, dir.filePath("PROJECTS/Line 1"));
    EXPECT_EQ(state.Files.ParGen_File, dir.filePath("PROJECTS/Line 1/ParGen.xml"));
    EXPECT_EQ(state.Files.Topic_File, dir.filePath("PROJECTS/Line 1/MQTT_Set_Topic.xml"));
    // This is the IP from Settings_With, not the default, so the file was read on this second
    // start too.
    EXPECT_EQ(state.Device_IP, "10.1.2.3");
}

TEST(StartUp, ARememberedNameLeadingOutsideTheProjectsIsNotOpened)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("PROJECTS");
    QDir(dir.path()).mkpath("outside");
    // "../outside" would resolve to a real folder beside PROJECTS. It must not open, although the
    // remembered name itself is kept.
    Write_File(dir.filePath("Velota.xml"), Settings_With("../outside", ""));
    Message_Table table;
    Run_State state;
    Start_Up(state, dir.path(), table);
    EXPECT_EQ(state.Project_Name, "../outside");
    EXPECT_EQ(state.Project_Path, "");
}

// A name in Latin-1 used to read as "Caf\uFFFD" and be written back so, and
// the project was never found again. The file is not well-formed UTF-8: it
// gives the defaults, and what is written back holds nothing invented.
TEST(Settings, AFileThatIsNotWellFormedGivesTheDefaultsAndNothingInventedIsWrittenBack)
{
    QTemporaryDir dir;
    // The project folder is made with a well-formed UTF-8 name, so a reader that guessed the
    // encoding would find a folder to open. The expectations show that none is opened.
    QDir(dir.path()).mkpath("PROJECTS/Caf\xC3\xA9");
    Write_File(dir.filePath("Velota.xml"), Settings_With("Caf\xE9", ""));
    Message_Table table;
    Run_State state;
    Start_Up(state, dir.path(), table);
    EXPECT_EQ(state.Project_Name, "");
    EXPECT_EQ(state.Project_Path, "");
    EXPECT_EQ(state.Device_IP, Default_Device_IP);
    EXPECT_EQ(state.Language_Name, "English");

    QString error;
    // Start_Up set Exe_Dir to the temporary folder, so this save replaces the malformed file
    // there.
    ASSERT_TRUE(Save_Setting(state, &error)) << error.toStdString();
    const QByteArray written = Read_File(dir.filePath("Velota.xml"));
    EXPECT_FALSE(written.contains("Caf")) << written.constData();
    // These three bytes are the UTF-8 form of the replacement character, and none may appear in
    // the written file.
    EXPECT_FALSE(written.contains("\xEF\xBF\xBD")) << written.constData();
    // The written file must equal, byte for byte, what a fresh default state would produce.
    EXPECT_EQ(written, Settings_Document(Run_State {}));
}

// A value XML cannot carry (a folder name with a control character) is left
// out, so the file stays readable and the value takes its default next time.
TEST(Settings, ValuesXmlCannotCarryAreLeftOut)
{
    QTemporaryDir dir;
    Run_State state;
    state.Exe_Dir = dir.path();
    // The literal is split in two because "\x01b" would be read as one hex escape, \x1b, and the
    // test would lose its 'b'.
    state.Project_Name = QStringLiteral("a\x01" "b");
    state.Language_Name = QStringLiteral("Deutsch");
    state.Internet_Enabled = true;
    QString error;
    ASSERT_TRUE(Save_Setting(state, &error)) << error.toStdString();
    // Not even the element name is written, so only this one value is dropped while the rest of
    // the file stays readable.
    EXPECT_FALSE(Read_File(dir.filePath("Velota.xml")).contains("projectname"));
    Run_State back;
    // The stale name shows that the missing element resets the field to "" on the next read.
    back.Project_Name = "stale";
    Read_Settings(dir.filePath("Velota.xml"), back);
    EXPECT_EQ(back.Project_Name, "");
    // The other values in the same file still read back normally.
    EXPECT_EQ(back.Language_Name, "Deutsch");
    EXPECT_TRUE(back.Internet_Enabled);
}
