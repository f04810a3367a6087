// Readers open only regular files and check the size before they read: a
// FIFO, a link to /dev/zero, a folder or a file over the limit is an error
// naming the file (or, for Velota.xml, the defaults), and nothing hangs or
// runs out of memory.

#include "app/settings.h"
#include "cli/commands.h"
#include "common/xml_file.h"
#include "image/compile_image.h"
#include "project/pargen_file.h"
#include "topics/topic_csv.h"
#include "topics/topic_tables.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"

namespace velota {
namespace {

using velota::testing::Hostile_Path;
using velota::testing::Hostile_Paths;
using velota::testing::Without_Blocking;
using velota::testing::Write_File;

// The compile's reader: either project file.
TEST(Hostile_Paths, CompileRefusesThemAndWritesNothing)
{
    for (const Hostile_Path& c : Hostile_Paths()) {
        for (const char* file : {"ParGen.xml", "MQTT_Set_Topic.xml"}) {
            SCOPED_TRACE(std::string(c.name) + " as " + file);
            QTemporaryDir project;
            const QString path = project.filePath(file);
            c.make(path, Max_Project_File_Size);
            Without_Blocking(path, [&] {
                const Compile_Result r
                    = Compile_Image(Project_Files {project.filePath("ParGen.xml"), project.filePath("MQTT_Set_Topic.xml")});
                EXPECT_TRUE(r.Error.startsWith(path) && r.Error.contains(QLatin1String(c.reason))) << r.Error.toStdString();
                EXPECT_TRUE(r.Images.Bank1.isEmpty() && r.Images.Bank2.isEmpty());
                EXPECT_EQ(cli::Run_Compile({project.path()}), 1);
            });
            EXPECT_FALSE(QDir(project.filePath("bin")).exists());
        }
    }
}

// A project file exactly at the limit is still read.
TEST(Hostile_Paths, AProjectFileAtTheLimitCompiles)
{
    QTemporaryDir project;
    const QByteArray head = "<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL></Par_Gen><!--";
    const QByteArray tail = "-->";
    Write_File(project.filePath("ParGen.xml"), head + QByteArray(Max_Project_File_Size - head.size() - tail.size(), 'x') + tail);
    const Compile_Result r = Compile_Image(Project_Files {project.filePath("ParGen.xml"), project.filePath("none.xml")});
    EXPECT_TRUE(r.Ok()) << r.Error.toStdString();
    EXPECT_EQ(r.Images.Bank2.size(), 215);
}

// The readers behind the windows (Load_Xml_File): ParGen.xml and the topic
// file give an error naming the file, Velota.xml gives the defaults.
TEST(Hostile_Paths, XmlFileReadersRefuseThem)
{
    for (const Hostile_Path& c : Hostile_Paths()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString pargen = dir.filePath("ParGen.xml");
        const QString topics = dir.filePath("MQTT_Set_Topic.xml");
        const QString settings = dir.filePath("Velota.xml");
        c.make(pargen, Max_Project_File_Size);
        c.make(topics, Max_Project_File_Size);
        c.make(settings, Max_Small_Xml_File_Size);
        Without_Blocking(pargen, [&] {
            QString error;
            EXPECT_EQ(Read_ParGen(pargen, &error), ParGen {});
            EXPECT_TRUE(error.startsWith(pargen) && error.contains(QLatin1String(c.reason))) << error.toStdString();
        });
        Without_Blocking(topics, [&] {
            QString error;
            Topic_Tables tables;
            EXPECT_FALSE(Load_Topic_Tables(topics, tables, &error));
            EXPECT_TRUE(error.startsWith(topics) && error.contains(QLatin1String(c.reason))) << error.toStdString();
        });
        Without_Blocking(settings, [&] {
            Run_State state;
            state.Device_IP = "stale";
            Read_Settings(settings, state);
            EXPECT_EQ(state.Device_IP, Default_Device_IP);
        });
    }
}

// A spreadsheet file for import: refused whole, with the file named.
TEST(Hostile_Paths, SpreadsheetImportRefusesThem)
{
    for (const Hostile_Path& c : Hostile_Paths()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString sheet = dir.filePath("MQTT_Publish.csv");
        c.make(sheet, Topic_Csv_Max_Size);
        Without_Blocking(sheet, [&] {
            const Import_Plan plan = Plan_Topic_Import_File(Topic_Grid_Kind::Publish, sheet, Empty_Topic_Grid(Topic_Grid_Kind::Publish));
            EXPECT_FALSE(plan.Applicable());
            EXPECT_TRUE(plan.Error.startsWith(sheet) && plan.Error.contains(QLatin1String(c.reason))) << plan.Error.toStdString();
        });
    }
}

} // namespace
} // namespace velota
