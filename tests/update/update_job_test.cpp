/*
 * Checks the update job handed to the external updater. Update_Job_Document builds the XML text
 * from a Run_State, a device address, an option and a read-back flag.
 * Compile_XML_Parameter_New_Boot writes that text as Ethernet_Update.xml in the state's updater
 * folder. The helpers Operation and Job spell out the expected XML field by field, so each test
 * compares the whole document as one string. The write is checked for replacing an older file
 * whole, for naming the file when the folder is missing, for keeping the old job when a value
 * holds a character XML 1.0 cannot carry, and for the folder each Set_Workspace layout picks.
 */
#include "state/run_state.h"
#include "update/update_job.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <tuple>

using namespace velota;

namespace {

// Builds a state for a project named Plant under the workspace's Projects_Dir; it makes no folders
// itself, so a caller that writes must pass a real directory.
Run_State Workspace(const QString& exe_dir)
{
    Run_State state;
    Set_Workspace(state, exe_dir);
    state.Project_Name = QStringLiteral("Plant");
    state.Project_Path = state.Projects_Dir + QStringLiteral("/Plant");
    return state;
}

// One expected Operation element; the six arguments fill %1 to %6 in a single arg call, so a value
// containing a percent sequence is not substituted again. Every other field is fixed, so
// operations differ only in file, start address, bank type, read-back, CSS write and
// go-to-app-after.
QString Operation(const char* file, const char* start, const char* bank, const char* read_back, const char* css,
    const char* go_to_app)
{
    return QStringLiteral(
        "<Operation><Ope_Protection_Enabled/><Ope_GoToBoot_Before>0</Ope_GoToBoot_Before>"
        "<Ope_GoToApp_Before>0</Ope_GoToApp_Before><Ope_IP_Address/><Ope_Port>2008</Ope_Port>"
        "<Ope_Port_Sec>2007</Ope_Port_Sec><Ope_Erase_Memory>0</Ope_Erase_Memory><Ope_FileName>%1</Ope_FileName>"
        "<Ope_Start_Address>%2</Ope_Start_Address><Ope_Memory_Type>0</Ope_Memory_Type>"
        "<Ope_Bank_Type>%3</Ope_Bank_Type><Ope_Read_Back>%4</Ope_Read_Back><Ope_Write_CSS>%5</Ope_Write_CSS>"
        "<Ope_Address_CSS>0x07A00</Ope_Address_CSS><Ope_Command_CSS>0x02</Ope_Command_CSS>"
        "<Ope_Write_Internal_Data>0</Ope_Write_Internal_Data><Ope_WID_Address>0x07810</Ope_WID_Address>"
        "<Ope_WID_Command>0x02</Ope_WID_Command><Ope_WID_Data>0x00, 0x00, 0x00, 0x01</Ope_WID_Data>"
        "<Ope_GoToApp_After>%6</Ope_GoToApp_After></Operation>")
        .arg(QLatin1String(file), QLatin1String(start), QLatin1String(bank), QLatin1String(read_back),
            QLatin1String(css), QLatin1String(go_to_app));
}

// Wraps the operations in the fixed job header; only the device address and the operations vary
// between expected jobs.
QString Job(const char* address, const QString& operations)
{
    return QStringLiteral("<Ethernet_Update><Version>1000</Version><Title>Norvex - CF4821 Ethernet Update</Title>"
                          "<IP_Address_Dev>%1</IP_Address_Dev><Application_Port>10000</Application_Port>"
                          "<Boot_Port>2008</Boot_Port><Boot_Port_Sec>2007</Boot_Port_Sec>"
                          "<Address_Protection>0x07800</Address_Protection>"
                          "<Protections><Protection>0x3E7</Protection></Protections>"
                          "<Operations>%2</Operations></Ethernet_Update>")
        .arg(QLatin1String(address), operations);
}

} // namespace

TEST(Update_Job, Every_Option_And_Read_Back_State_Gives_The_Exact_Job)
{
    // The expected paths show how Set_Workspace lays out /opt/velota: the firmware under MASTER,
    // the banks under PROJECTS/Plant/bin; nothing there is created or read.
    const Run_State state = Workspace(QStringLiteral("/opt/velota"));
    const char* fw = "/opt/velota/MASTER/Dev4821.sim";
    const char* b1 = "/opt/velota/PROJECTS/Plant/bin/bank1.bin";
    const char* b2 = "/opt/velota/PROJECTS/Plant/bin/bank2.bin";
    struct Case {
        int option;
        bool read_back;
        QString operations;
    };
    // Option 0 sends the firmware then both banks, option 1 only the firmware, option 2 only the
    // banks; the read-back flag sets Ope_Read_Back in every operation, and only the last operation
    // of each job has Ope_GoToApp_After set to 1.
    const Case cases[] = {
        {0, true, Operation(fw, "0x8000", "1", "1", "1", "0") + Operation(b1, "0x07000", "2", "1", "0", "0")
                + Operation(b2, "0x80000", "2", "1", "0", "1")},
        {0, false, Operation(fw, "0x8000", "1", "0", "1", "0") + Operation(b1, "0x07000", "2", "0", "0", "0")
                + Operation(b2, "0x80000", "2", "0", "0", "1")},
        {1, true, Operation(fw, "0x8000", "1", "1", "1", "1")},
        {1, false, Operation(fw, "0x8000", "1", "0", "1", "1")},
        {2, true, Operation(b1, "0x07000", "2", "1", "0", "0") + Operation(b2, "0x80000", "2", "1", "0", "1")},
        {2, false, Operation(b1, "0x07000", "2", "0", "0", "0") + Operation(b2, "0x80000", "2", "0", "0", "1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " read back " << c.read_back);
        // The address is passed with leading zeros and must appear unchanged in the job.
        EXPECT_EQ(Update_Job_Document(state, QStringLiteral("192.168.002.205"), c.option, c.read_back).toStdString(),
            Job("192.168.002.205", c.operations).toStdString());
    }
}

TEST(Update_Job, Is_Written_Beside_The_Executable_Or_Reports_Why_Not)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Run_State state = Workspace(dir.path());
    // A longer file is left in place first, so the equality below proves the write truncates
    // rather than overwriting only the start.
    QFile old(dir.filePath("Ethernet_Update.xml"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer job that must be replaced whole");
    old.close();

    QString error;
    ASSERT_TRUE(Compile_XML_Parameter_New_Boot(state, QStringLiteral("10.0.0.1"), 2, true, &error)) << error.toStdString();
    QFile job(dir.filePath("Ethernet_Update.xml"));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    EXPECT_EQ(job.readAll(), Update_Job_Document(state, QStringLiteral("10.0.0.1"), 2, true));

    // Pointing Exe_Dir at a folder that does not exist is enough to make the write fail, and the
    // error must name the job file.
    state.Exe_Dir = dir.filePath("missing-folder");
    EXPECT_FALSE(Compile_XML_Parameter_New_Boot(state, QStringLiteral("10.0.0.1"), 2, true, &error));
    EXPECT_TRUE(error.contains("Ethernet_Update.xml")) << error.toStdString();
}

// The job never holds a character XML 1.0 cannot carry: a job that would is
// not written at all (the old one stays).
TEST(Update_Job, Is_Not_Written_With_A_Character_Xml_Cannot_Carry)
{
    QTemporaryDir dir;
    Run_State state = Workspace(dir.path());
    QString error;
    // Option 0 puts the firmware path into this first good job, whose content both failing writes
    // below must leave untouched.
    ASSERT_TRUE(Compile_XML_Parameter_New_Boot(state, QStringLiteral("10.0.0.1"), 0, true, &error));
    const QString job_path = dir.filePath("Ethernet_Update.xml");
    QFile before(job_path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();

    Run_State odd_master = state;
    odd_master.Master_Dir += QStringLiteral("\x01");
    // Each tuple copies a Run_State; the first case carries a control character in the address,
    // the second one in Master_Dir and so in the firmware path.
    for (const auto& [name, s, address] : {std::tuple {"address", state, QStringLiteral("10.0.0.1\x02")},
             std::tuple {"firmware folder", odd_master, QStringLiteral("10.0.0.1")}}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Compile_XML_Parameter_New_Boot(s, address, 0, true, &error));
        EXPECT_TRUE(error.contains("cannot carry")) << error.toStdString();
        QFile job(job_path);
        ASSERT_TRUE(job.open(QIODevice::ReadOnly));
        EXPECT_EQ(job.readAll(), old);
    }
}

// An installed copy cannot write its own folder: its updater and job live in
// the workspace; a portable copy keeps both beside the executable.
TEST(Update_Job, Goes_Beside_The_Updater_Of_Each_Layout)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Run_State state;
    // With a separate workspace argument the updater folder moves under the workspace; the test
    // creates it before writing.
    Set_Workspace(state, dir.filePath("lib"), dir.filePath("ws"));
    EXPECT_EQ(state.Updater_Folder(), dir.filePath("ws/updater"));
    ASSERT_TRUE(QDir().mkpath(state.Updater_Folder()));
    QString error;
    ASSERT_TRUE(Compile_XML_Parameter_New_Boot(state, QStringLiteral("10.0.0.1"), 2, true, &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("ws/updater/Ethernet_Update.xml")));
    EXPECT_FALSE(QFile::exists(dir.filePath("lib/Ethernet_Update.xml")));

    // With only the executable folder, the updater folder is that folder again.
    Set_Workspace(state, dir.filePath("lib"));
    EXPECT_EQ(state.Updater_Folder(), dir.filePath("lib"));
}
