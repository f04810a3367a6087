#include "update/stand_in/job_check.h"
#include "update/update_job.h"
#include "update_fixture.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace velota;
using namespace velota::test;

TEST(Stand_In_Check, Banks_Are_Judged_By_Size_Checksum_And_Header)
{
    EXPECT_EQ(Bank1_Problem(Valid_Bank1()), "");
    EXPECT_EQ(Bank2_Problem(Valid_Bank2()), "");
    EXPECT_EQ(Bank2_Problem(Valid_Bank2().left(213)), "");

    struct Case {
        const char* name;
        QByteArray bytes;
        bool bank1;
    };
    QByteArray bad_sum = Valid_Bank1();
    bad_sum[100] = char(bad_sum[100] + 1);
    QByteArray wrong_level = Valid_Bank2();
    wrong_level[22] = 3;
    QByteArray no_end_mark = Valid_Bank2();
    no_end_mark[212] = 1;
    QByteArray no_will_mark = Valid_Bank2();
    no_will_mark[40] = 'X';
    const Case cases[] = {
        {"bank 1 one byte short", Valid_Bank1().left(2047), true},
        {"bank 1 one byte long", Valid_Bank1() + '\0', true},
        {"bank 1 checksum off by one", bad_sum, true},
        {"bank 2 too short for its header", Valid_Bank2().left(212), false},
        {"bank 2 above 524,288 bytes", Valid_Bank2() + QByteArray(524288, '\0'), false},
        {"bank 2 protocol level", wrong_level, false},
        {"bank 2 byte 212", no_end_mark, false},
        {"bank 2 second mark", no_will_mark, false},
    };
    for (const Case& c : cases)
        EXPECT_NE(c.bank1 ? Bank1_Problem(c.bytes) : Bank2_Problem(c.bytes), "") << c.name;
}

TEST(Stand_In_Check, Jobs_The_Tool_Writes_Pass_And_Broken_Ones_Are_Named)
{
    for (int option : {0, 1, 2}) {
        Update_Workspace ws;
        QString error;
        ASSERT_TRUE(Compile_XML_Parameter_New_Boot(ws.state, "127.0.0.1", option, option != 1, &error));
        const Job_Check check = Check_Update_Job(ws.Job_File());
        EXPECT_TRUE(check.All_Valid()) << option << ": " << Job_Report(check).join('\n').toStdString();
        EXPECT_EQ(check.operations.size(), option == 1 ? 1 : option == 2 ? 2 : 3);
        EXPECT_EQ(check.operations.front().target, "127.0.0.1:2008");
    }

    struct Case {
        const char* name;
        std::function<void(Update_Workspace&)> spoil;
    };
    auto edit_job = [](const char* from, const char* to) {
        return [=](Update_Workspace& ws) {
            QFile job(ws.Job_File());
            job.open(QIODevice::ReadOnly);
            QByteArray text = job.readAll();
            job.close();
            ASSERT_TRUE(text.contains(from)) << from;
            Write_File(ws.Job_File(), text.replace(from, to));
        };
    };
    const Case cases[] = {
        {"firmware missing", [](Update_Workspace& ws) { QFile::remove(ws.state.Master_Dir + "/Dev4821.sim"); }},
        {"bank 1 wrong size", [](Update_Workspace& ws) { Write_File(ws.state.Bank1_File(), QByteArray(2000, 0)); }},
        {"bank 2 bad header", [](Update_Workspace& ws) { Write_File(ws.state.Bank2_File(), QByteArray(300, 0)); }},
        {"wrong version", edit_job("<Version>1000<", "<Version>1001<")},
        {"bad device address", edit_job("127.0.0.1<", "127.0..1<")},
        {"application started too early", edit_job("<Ope_GoToApp_After>0<", "<Ope_GoToApp_After>1<")},
        {"element missing", edit_job("<Ope_Memory_Type>0</Ope_Memory_Type>", "")},
        {"no operations", [](Update_Workspace& ws) {
             QFile job(ws.Job_File());
             job.open(QIODevice::ReadOnly);
             QByteArray text = job.readAll();
             job.close();
             const auto start = text.indexOf("<Operations>") + 12;
             Write_File(ws.Job_File(), text.remove(start, text.indexOf("</Operations>") - start));
         }},
        {"not XML", [](Update_Workspace& ws) { Write_File(ws.Job_File(), "<Ethernet_Update>"); }},
        {"no job", [](Update_Workspace& ws) { QFile::remove(ws.Job_File()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Update_Workspace ws;
        QString error;
        ASSERT_TRUE(Compile_XML_Parameter_New_Boot(ws.state, "127.0.0.1", 0, true, &error));
        c.spoil(ws);
        EXPECT_FALSE(Check_Update_Job(ws.Job_File()).All_Valid());
    }
}

TEST(Stand_In_Updater, Logs_Its_Report_And_Exits_Zero_Only_For_A_Valid_Job)
{
    for (bool valid : {true, false}) {
        SCOPED_TRACE(valid ? "valid job" : "bank 1 missing");
        Update_Workspace ws;
        ASSERT_TRUE(ws.Install_Stand_In());
        QString error;
        ASSERT_TRUE(Compile_XML_Parameter_New_Boot(ws.state, "127.0.0.1", 0, true, &error));
        if (!valid)
            QFile::remove(ws.state.Bank1_File());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELOTA_STAND_IN_CLOSE_MS", "0");
        process.setProcessEnvironment(env);
        process.start(ws.dir.filePath("Ethernet_Update"), {});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), valid ? 0 : 1);
        QFile log(ws.Log_File());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(log.readAll());
        EXPECT_TRUE(report.contains("transfers nothing")) << report.toStdString();
        EXPECT_EQ(report.count("127.0.0.1:2008"), 3);
        EXPECT_EQ(report.contains("INVALID"), !valid);
    }
}
