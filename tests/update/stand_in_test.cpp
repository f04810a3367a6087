#include "update/stand_in/job_check.h"
#include "update/update_job.h"
#include "update_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace velota;
using namespace velota::test;

// A bank is judged by the decoder behind velota-cli dump, the firmware by
// being a regular file that is not empty; none of them may hang the check.
TEST(Stand_In_Check, Files_That_Dump_Calls_Corrupt_Or_That_Are_No_Regular_File_Are_Invalid)
{
    using Spoil = std::function<void(Update_Workspace&)>;
    // Returns a spoiler that writes a valid bank 1 or bank 2 image after the given edit, so each
    // case states only its byte change.
    const auto bank = [](bool first, std::function<void(QByteArray&)> edit) -> Spoil {
        return [=](Update_Workspace& ws) {
            QByteArray bytes = first ? Valid_Bank1() : Valid_Bank2();
            edit(bytes);
            Write_File(first ? ws.state.Bank1_File() : ws.state.Bank2_File(), bytes);
        };
    };
    // Returns a spoiler that removes a workspace file and makes something else at its name.
    const auto replace = [](QString (*file)(const Update_Workspace&), std::function<void(const QString&)> make) -> Spoil {
        return [=](Update_Workspace& ws) {
            QFile::remove(file(ws));
            make(file(ws));
        };
    };
    const auto firmware = [](const Update_Workspace& ws) { return ws.state.Master_Dir + QStringLiteral("/Dev4821.sim"); };
    const auto bank2_file = [](const Update_Workspace& ws) { return ws.state.Bank2_File(); };
    // Makes a FIFO at the path; a failing ASSERT_EQ here leaves only this lambda.
    const auto fifo = [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); };
    struct Case {
        const char* name;
        Spoil spoil;
        const char* problem;
    };
    // Each bank edit breaks one thing the decoder checks, and the expected text is part of the
    // problem reported. A FIFO, a folder or a link to /dev/zero must be reported as not a regular
    // file rather than read.
    const Case cases[] = {
        {"bank 2 address outside the file", bank(false, [](QByteArray& b) { b[10] = 0x20; }), "is outside the file"},
        {"bank 2 cut short", bank(false, [](QByteArray& b) { b.chop(1); }), "has no closing 0 byte"},
        {"bank 2 with 51 rows", bank(false, [](QByteArray& b) { b[97] = 51; }), "51 is not a row count"},
        {"bank 2 above its limit", bank(false, [](QByteArray& b) { b += QByteArray(524288, '\0'); }), "at most 524288 bytes"},
        {"bank 1 checksum", bank(true, [](QByteArray& b) { b[0x28] = char(b[0x28] ^ 1); }), "Bank1_Checksum"},
        {"bank 1 one byte short", bank(true, [](QByteArray& b) { b.chop(1); }), "is not a bank 1 image"},
        {"bank 1 holding bank 2", bank(true, [](QByteArray& b) { b = Valid_Bank2(); }), "is not a bank 1 image"},
        {"empty firmware", replace(firmware, [](const QString& p) { Write_File(p, {}); }), "is empty"},
        {"firmware a FIFO", replace(firmware, fifo), "not a regular file"},
        {"firmware a link to /dev/zero", replace(firmware, [](const QString& p) { QFile::link("/dev/zero", p); }),
            "not a regular file"},
        {"bank 2 a FIFO", replace(bank2_file, fifo), "not a regular file"},
        {"bank 2 a folder", replace(bank2_file, [](const QString& p) { QDir().mkdir(p); }), "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Update_Workspace ws;
        QString error;
        // Option 0 with the flag set writes the three-operation job that the spoilers start from.
        ASSERT_TRUE(Compile_XML_Parameter_New_Boot(ws.state, "127.0.0.1", 0, true, &error));
        c.spoil(ws);
        // Only the job path is passed; the banks and the firmware are found through it.
        const Job_Check check = Check_Update_Job(ws.Job_File());
        EXPECT_FALSE(check.All_Valid());
        const QString report = Job_Report(check).join('\n');
        EXPECT_TRUE(report.contains(QLatin1String(c.problem))) << report.toStdString();
    }
}

// A job file that an XML editor or script rewrote with a declaration and a
// comment before its root reads as the same job.
TEST(Stand_In_Check, A_Declaration_Before_The_Root_Is_Passed_Over)
{
    Update_Workspace ws;
    QString error;
    ASSERT_TRUE(Compile_XML_Parameter_New_Boot(ws.state, "127.0.0.1", 0, true, &error));
    QFile file(ws.Job_File());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray job = file.readAll();
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // An XML declaration and a comment are put before the job's root.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- edited -->" + job);
    file.close();
    const Job_Check check = Check_Update_Job(ws.Job_File());
    EXPECT_TRUE(check.All_Valid()) << Job_Report(check).join('\n').toStdString();
}

TEST(Stand_In_Check, Jobs_The_Tool_Writes_Pass_And_Broken_Ones_Are_Named)
{
    // Options 0, 1 and 2 give 3, 1 and 2 operations, and the flag is false only for option 1. The
    // first operation targets the device address at port 2008.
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
    // Returns a spoiler that replaces text in the job. The ASSERT makes sure the text is there, so
    // a case cannot pass because nothing was edited.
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
    // Each case breaks one part of an otherwise valid job, and any one of them must make All_Valid
    // false.
    const Case cases[] = {
        {"firmware missing", [](Update_Workspace& ws) { QFile::remove(ws.state.Master_Dir + "/Dev4821.sim"); }},
        {"bank 1 wrong size", [](Update_Workspace& ws) { Write_File(ws.state.Bank1_File(), QByteArray(2000, 0)); }},
        {"bank 2 bad header", [](Update_Workspace& ws) { Write_File(ws.state.Bank2_File(), QByteArray(300, 0)); }},
        {"wrong version", edit_job("<Version>1000<", "<Version>1001<")},
        {"bad device address", edit_job("127.0.0.1<", "127.0..1<")},
        // Split_IP_Address reads these parts; the updater would not.
        {"device address in other notations", edit_job("127.0.0.1<", "0xC0.$A8.+2.-0<")},
        {"device address with a hexadecimal part", edit_job("127.0.0.1<", "127.0.0.x1<")},
        {"application started too early", edit_job("<Ope_GoToApp_After>0<", "<Ope_GoToApp_After>1<")},
        {"element missing", edit_job("<Ope_Memory_Type>0</Ope_Memory_Type>", "")},
        {"no operations", [](Update_Workspace& ws) {
             QFile job(ws.Job_File());
             job.open(QIODevice::ReadOnly);
             QByteArray text = job.readAll();
             job.close();
             // "<Operations>" is 12 characters, so start falls just after the opening tag, and
             // everything up to the closing tag is removed.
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
    // The address is quoted as dump quotes texts from files.
    Update_Workspace ws;
    QString error;
    ASSERT_TRUE(Compile_XML_Parameter_New_Boot(ws.state, "127.0.0.1", 0, true, &error));
    QFile job(ws.Job_File());
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    QByteArray text = job.readAll();
    job.close();
    Write_File(ws.Job_File(), text.replace("127.0.0.1<", "0xC0.$A8.+2.-0&#x202e;1<"));
    const QStringList problems = Check_Update_Job(ws.Job_File()).job_problems;
    EXPECT_TRUE(problems.contains("device address \"0xC0.$A8.+2.-0\\u202e1\" is not a valid IPv4 address"))
        << qPrintable(problems.join('\n'));
}

TEST(Stand_In_Updater, Takes_Addresses_The_Dialog_Writes_From_Digits)
{
    // The dialog keeps fields as typed: leading zeros included.
    for (const char* address : {"127.0.0.1", "192.168.002.205", "010.0.0.1"}) {
        SCOPED_TRACE(address);
        Update_Workspace ws;
        QString error;
        ASSERT_TRUE(Compile_XML_Parameter_New_Boot(ws.state, address, 0, true, &error));
        const Job_Check check = Check_Update_Job(ws.Job_File());
        EXPECT_TRUE(check.All_Valid()) << qPrintable(check.job_problems.join('\n'));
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
        // Removing bank 1 makes the job invalid.
        if (!valid)
            QFile::remove(ws.state.Bank1_File());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELOTA_STAND_IN_CLOSE_MS", "0");
        process.setProcessEnvironment(env);
        process.start(ws.dir.filePath("Ethernet_Update"), {});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        // Exit code 0 for a valid job and 1 otherwise. The log says the run transfers nothing and
        // names the target three times, matching option 0's three operations. It writes INVALID
        // only for the broken job.
        EXPECT_EQ(process.exitCode(), valid ? 0 : 1);
        QFile log(ws.Log_File());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(log.readAll());
        EXPECT_TRUE(report.contains("transfers nothing")) << report.toStdString();
        EXPECT_EQ(report.count("127.0.0.1:2008"), 3);
        EXPECT_EQ(report.contains("INVALID"), !valid);
    }
}

// The log replaces whatever is at its name: a link planted there is not
// written through.
TEST(Stand_In_Updater, A_Link_At_The_Log_Name_Is_Replaced)
{
    Update_Workspace ws;
    ASSERT_TRUE(ws.Install_Stand_In());
    QString error;
    // Option 2 with the flag false gives a job the check passes, so exit code 0 is expected.
    ASSERT_TRUE(Compile_XML_Parameter_New_Boot(ws.state, "127.0.0.1", 2, false, &error));
    const QString victim = ws.dir.filePath(QStringLiteral("victim.txt"));
    Write_File(victim, "keep");
    // A symlink at the log name points to a file holding "keep".
    ASSERT_TRUE(QFile::link(victim, ws.Log_File()));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELOTA_STAND_IN_CLOSE_MS", "0");
    process.setProcessEnvironment(env);
    process.start(ws.dir.filePath("Ethernet_Update"), {});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The linked file keeps its text, and the log name becomes a file of its own, not a link,
    // holding the report.
    EXPECT_EQ(kept.readAll(), "keep");
    EXPECT_FALSE(QFileInfo(ws.Log_File()).isSymLink());
    QFile log(ws.Log_File());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("transfers nothing"));
}
