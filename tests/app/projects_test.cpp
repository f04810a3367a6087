/*
 * Tests the project functions without a window. A Workspace fixture points a Run_State at a
 * temporary directory holding an empty PROJECTS folder, and each test calls the project functions
 * on that state directly. Create_New_Project returns 0 on success or a message number, and can
 * also fill a reason text. On success it sets the project name, path and file paths in the state.
 * The refusal tests also check that nothing was created, inside PROJECTS or beside it.
 */
#include "app/projects.h"
#include "lang/message_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace velota;

namespace {

// Each test makes its own fixture, so folders and state never carry over between tests.
struct Workspace {
    QTemporaryDir dir;
    Run_State state;
    Workspace()
    {
        // Set_Workspace fills state.Projects_Dir; the PROJECTS folder is made afterwards, so tests
        // find it present unless they remove it.
        Set_Workspace(state, dir.path());
        QDir(dir.path()).mkdir("PROJECTS");
    }
    QString projects(const QString& name = {}) const { return name.isEmpty() ? state.Projects_Dir : state.Projects_Dir + "/" + name; }
};

} // namespace

// Each bad name returns its expected message number and leaves no project active.
TEST(NewProject, RefusesNamesWithTheirMessage)
{
    Workspace ws;
    QDir(ws.projects()).mkdir("Existing");
    QDir(ws.dir.path()).mkdir("outside");
    struct Case {
        QString name;
        int message;
    };
    const Case cases[] = {
        {"", 107},
        {"Existing", 106},
        {"EXISTING", 106}, // one folder where letter case is not told apart
        {"../outside", 105},
        {"a/b", 105},
        {".", 105},
        {"..", 105},
        {QString(300, 'n'), 105}, // longer than the file system takes
        {QString::fromUtf16(u"nul\0x", 5), 105},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Create_New_Project(ws.state, c.name), c.message) << c.name.toStdString();
        // A refusal never activates a project.
        EXPECT_TRUE(ws.state.Project_Path.isEmpty());
    }
    // The "../outside" case must not have created anything in the folder beside PROJECTS.
    EXPECT_EQ(QDir(ws.dir.filePath("outside")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    // Only the folder made before the loop remains, so no refused name left a folder behind.
    EXPECT_EQ(QDir(ws.projects()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Existing"});
}

// The reason text names the rule broken, quoting the name or the offending characters.
TEST(NewProject, ARefusalSaysWhichRuleTheNameBroke)
{
    Workspace ws;
    QDir(ws.projects()).mkdir("Existing");
    // The byte limit quoted in the reason is whatever Longest_Project_Name reports for this
    // folder, so the expected text is built from it.
    const QString longest = QString::number(Longest_Project_Name(ws.projects()));
    struct Case {
        QString name;
        QStringList says;
    };
    const Case cases[] = {
        {"", {"empty"}},
        {"Existing", {"\"Existing\" already exists"}},
        {"EXISTING", {"\"Existing\"", "only in letter case"}},
        {"a/b", {"holds \"/\""}},
        {QString::fromUtf16(u"n\0/", 3), {"holds \"/\", the NUL character"}},
        {"..", {"\".\" and \"..\""}},
        {QString(300, 'n'), {"300 bytes", "at most " + longest + " bytes"}},
        // Counted in bytes: 128 letters of two bytes each are too many.
        {QString(128, QChar(0xE9)), {"256 bytes"}},
    };
    for (const Case& c : cases) {
        QString reason;
        // Only a nonzero result is required here; the exact numbers are checked in the test above.
        EXPECT_NE(Create_New_Project(ws.state, c.name, &reason), 0);
        for (const QString& part : c.says)
            EXPECT_TRUE(reason.contains(part)) << c.name.toStdString() << ": " << reason.toStdString();
    }
    // A name the checks pass but the file system refuses says why.
    QDir(ws.projects()).removeRecursively();
    QString reason;
    // With PROJECTS removed, the name passes every check but the folder cannot be made, so the
    // reason carries the full path that failed.
    EXPECT_EQ(Create_New_Project(ws.state, "A", &reason), 105);
    EXPECT_TRUE(reason.contains(ws.projects("A"))) << reason.toStdString();
}

// A valid name creates the folder with bin, activates it, and derives the per-project file paths
// from it.
TEST(NewProject, CreatesTheFolderWithItsBinAndMakesItActive)
{
    Workspace ws;
    ASSERT_EQ(Create_New_Project(ws.state, "Line 1"), 0);
    EXPECT_TRUE(QFileInfo(ws.projects("Line 1/bin")).isDir());
    EXPECT_EQ(ws.state.Project_Name, "Line 1");
    EXPECT_EQ(ws.state.Project_Path, ws.projects("Line 1"));
    EXPECT_EQ(ws.state.Files.ParGen_File, ws.projects("Line 1/ParGen.xml"));
    // Bank1_File is computed from the project path and lies under bin.
    EXPECT_EQ(ws.state.Bank1_File(), ws.projects("Line 1/bin/bank1.bin"));
    // Trailing blanks are part of the name as typed.
    EXPECT_EQ(Create_New_Project(ws.state, "Line 1 "), 0);
    EXPECT_EQ(Create_New_Project(ws.state, "Line 1"), 106);
}

// The PROJECTS folder is not made on demand; its absence gives the same number as other refusals.
TEST(NewProject, AMissingProjectsFolderIsRefused)
{
    Workspace ws;
    QDir(ws.projects()).removeRecursively();
    EXPECT_EQ(Create_New_Project(ws.state, "A"), 105);
}

// The listing keeps directories and links to directories, hidden ones included. It drops files,
// FIFOs, dangling links and links to files, and sorts ignoring case.
TEST(OpenProject, ListsFoldersOnlySortedIgnoringCase)
{
    Workspace ws;
    const QString elsewhere = ws.dir.filePath("elsewhere");
    QDir().mkdir(elsewhere);
    struct Entry {
        const char* name;
        // Each entry makes its own kind of file system object at its path; a failed make stops the
        // test before the listing is checked.
        std::function<bool(const QString&)> make;
        bool listed;
    };
    const Entry entries[] = {
        {"beta", [](const QString& p) { return QDir().mkdir(p); }, true},
        {"Alpha", [](const QString& p) { return QDir().mkpath(p + "/bin"); }, true},
        {"alpha", [](const QString& p) { return QDir().mkdir(p); }, true},
        {".hidden", [](const QString& p) { return QDir().mkdir(p); }, true},
        {"Gamma link", [&](const QString& p) { return QFile::link(elsewhere, p); }, true},
        {"notes.txt", [](const QString& p) { QFile f(p); return f.open(QIODevice::WriteOnly); }, false},
        {"fifo", [](const QString& p) { return mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }, false},
        {"dangling", [&](const QString& p) { return QFile::link(ws.dir.filePath("gone"), p); }, false},
        {"file link", [&](const QString& p) { return QFile::link(ws.projects("notes.txt"), p); }, false},
    };
    for (const Entry& e : entries)
        ASSERT_TRUE(e.make(ws.projects(e.name))) << e.name;

    EXPECT_EQ(Load_Existing_Configuration(ws.projects()),
        (QStringList{".hidden", "Alpha", "alpha", "beta", "Gamma link"}));
    // A missing folder yields an empty list.
    EXPECT_EQ(Load_Existing_Configuration(ws.dir.filePath("missing")), QStringList{});
}

// Preselected_Entry looks for the current project's folder name in the list, ignoring case but
// preferring the exact spelling. With no project it gives row 0, and with an empty list -1.
TEST(OpenProject, PreselectsTheCurrentProjectIgnoringCase)
{
    const QStringList names{"Alpha", "beta", "Boiler Room 1", "boiler room 1"};
    Workspace ws;
    ws.state.Project_Path = ws.projects("BETA");
    // BETA matches "beta" at index 1 only because case is ignored.
    EXPECT_EQ(Preselected_Entry(names, ws.state), 1);
    // Of two folders differing only in case, the current one's own.
    ws.state.Project_Path = ws.projects("boiler room 1");
    EXPECT_EQ(Preselected_Entry(names, ws.state), 3);
    ws.state.Project_Path = ws.projects("Boiler Room 1");
    EXPECT_EQ(Preselected_Entry(names, ws.state), 2);
    ws.state.Project_Path.clear();
    EXPECT_EQ(Preselected_Entry(names, ws.state), 0);
    EXPECT_EQ(Preselected_Entry({}, ws.state), -1);
    // A name absent from the list gives -1.
    EXPECT_EQ(Search_Open_Conf(names, "gamma"), -1);
}

// Activate_Project joins the name to Projects_Dir and sets the file paths; an empty name leaves no
// project open.
TEST(OpenProject, ActivatesTheChosenNameOrNone)
{
    Workspace ws;
    Activate_Project(ws.state, "Alpha");
    EXPECT_EQ(ws.state.Project_Path, ws.projects("Alpha"));
    EXPECT_EQ(ws.state.Files.Topic_File, ws.projects("Alpha/MQTT_Set_Topic.xml"));
    Activate_Project(ws.state, "");
    EXPECT_EQ(ws.state.Project_Name, "");
    EXPECT_FALSE(ws.state.Project_Open());
}

// The two frame lines depend only on the project name; an empty name gives the pair asking to open
// or create a configuration.
TEST(ConfigurationFrame, FollowsTheNameNotThePath)
{
    EXPECT_EQ(Configuration_Frame("Line 1").first, Msg(11));
    EXPECT_EQ(Configuration_Frame("Line 1").second, "Line 1");
    EXPECT_EQ(Configuration_Frame("").first, "None Configuration Opened ");
    EXPECT_EQ(Configuration_Frame("").second, "Use Step1 to open or create new configuration");
}
