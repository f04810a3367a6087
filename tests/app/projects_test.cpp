#include "app/projects.h"
#include "lang/message_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velota;

namespace {

struct Workspace {
    QTemporaryDir dir;
    Run_State state;
    Workspace()
    {
        Set_Workspace(state, dir.path());
        QDir(dir.path()).mkdir("PROJECTS");
    }
    QString projects(const QString& name = {}) const { return name.isEmpty() ? state.Projects_Dir : state.Projects_Dir + "/" + name; }
};

} // namespace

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
        {"../outside", 105},
        {"a/b", 105},
        {".", 105},
        {"..", 105},
        {QString(300, 'n'), 105}, // longer than the file system takes
        {QString::fromUtf16(u"nul\0x", 5), 105},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Create_New_Project(ws.state, c.name), c.message) << c.name.toStdString();
        EXPECT_TRUE(ws.state.Project_Path.isEmpty());
    }
    EXPECT_EQ(QDir(ws.dir.filePath("outside")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_EQ(QDir(ws.projects()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Existing"});
}

TEST(NewProject, CreatesTheFolderWithItsBinAndMakesItActive)
{
    Workspace ws;
    ASSERT_EQ(Create_New_Project(ws.state, "Line 1"), 0);
    EXPECT_TRUE(QFileInfo(ws.projects("Line 1/bin")).isDir());
    EXPECT_EQ(ws.state.Project_Name, "Line 1");
    EXPECT_EQ(ws.state.Project_Path, ws.projects("Line 1"));
    EXPECT_EQ(ws.state.Files.ParGen_File, ws.projects("Line 1/ParGen.xml"));
    EXPECT_EQ(ws.state.Bank1_File(), ws.projects("Line 1/bin/bank1.bin"));
    // Trailing blanks are part of the name as typed.
    EXPECT_EQ(Create_New_Project(ws.state, "Line 1 "), 0);
    EXPECT_EQ(Create_New_Project(ws.state, "Line 1"), 106);
}

TEST(NewProject, AMissingProjectsFolderIsRefused)
{
    Workspace ws;
    QDir(ws.projects()).removeRecursively();
    EXPECT_EQ(Create_New_Project(ws.state, "A"), 105);
}

TEST(OpenProject, ListsFoldersOnlyAndPreselectsIgnoringCase)
{
    Workspace ws;
    QDir(ws.projects()).mkpath("Alpha/bin");
    QDir(ws.projects()).mkdir("beta");
    QDir(ws.projects()).mkdir(".hidden");
    QFile file(ws.projects("notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList names = Load_Existing_Configuration(ws.projects());
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{".hidden", "Alpha", "beta"}));

    ws.state.Project_Path = ws.projects("BETA");
    EXPECT_EQ(names[Preselected_Entry(names, ws.state)], "beta");
    ws.state.Project_Path.clear();
    EXPECT_EQ(Preselected_Entry(names, ws.state), 0);
    EXPECT_EQ(Preselected_Entry({}, ws.state), -1);
    EXPECT_EQ(Search_Open_Conf(names, "gamma"), -1);
    EXPECT_EQ(Load_Existing_Configuration(ws.dir.filePath("missing")), QStringList{});
}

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

TEST(ConfigurationFrame, FollowsTheNameNotThePath)
{
    EXPECT_EQ(Configuration_Frame("Line 1").first, Msg(11));
    EXPECT_EQ(Configuration_Frame("Line 1").second, "Line 1");
    EXPECT_EQ(Configuration_Frame("").first, "None Configuration Opened ");
    EXPECT_EQ(Configuration_Frame("").second, "Use Step1 to open or create new configuration");
}
