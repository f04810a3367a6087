/*
 * Drives the TFBoot update dialog through its widgets in a test workspace. It covers address
 * entry, the checks before an update, writing the job file, starting the updater or the dry-run
 * checker, reporting how the run ended, and keeping sent updates for comparison and resending.
 * Boot_Window wires the dialog to fakes: a shared Fake_Clock advanced by the ping environment, and
 * fake echo clients built from replies and rest. Its starters only record what they were asked to
 * run and return ended, and its prompt handler records every message. Tests change those fields or
 * swap a factory before calling Execute, then check prompts, started, the job file and the
 * remembered state.
 */
#include "common/prompts.h"
#include "fake_echo.h"
#include "lang/message_table.h"
#include "project/pargen_file.h"
#include "update/icmp_echo_client.h"
#include "image/compile_image.h"
#include "project/update_history.h"
#include "update/boot_rules.h"
#include "update/tfboot.h"
#include "update/update_messages.h"
#include "update_fixture.h"

#include "support/widgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

using namespace velota;
using namespace velota::test;

namespace {

struct Boot_Window {
    Update_Workspace ws;
    // boot is built from ws.state, so ws must stay declared before it, since members are
    // initialized in declaration order.
    TFBoot boot {ws.state};
    // Shared by each fake echo client and fake environment, so the time a check spends can be read
    // through clock->now.
    std::shared_ptr<Fake_Clock> clock = std::make_shared<Fake_Clock>();
    std::vector<int> replies;
    // Passed to each new Fake_Echo_Client along with replies; tests set it to Silent for a device
    // that never answers.
    int rest = 1;
    QStringList prompts;
    QStringList started;
    // Returned by both starters; tests replace it to make the dialog report another ending, the
    // fourth value pairing with the exit status text and the fifth with the signal text.
    Start_Result ended {true, true, 1, 0, 0}; // what the starters report
    // No by default, so a Yes/No question stops the job unless a test changes it.
    Prompt_Answer question_answer = Prompt_Answer::No;
    // The handler installed before this one, put back by the destructor so later tests never call
    // a lambda holding a dead this.
    Prompt_Handler previous;

    Boot_Window()
    {
        // Yes/No prompts are recorded as question:text and answered with question_answer; every
        // other prompt becomes error:text or warning:text and is answered Ok.
        previous = Set_Prompt_Handler([this](const Prompt& p) {
            if (p.buttons == Prompt_Buttons::Yes_No) {
                prompts << QStringLiteral("question:%1").arg(p.text);
                return question_answer;
            }
            prompts << QStringLiteral("%1:%2").arg(p.kind == Prompt_Kind::Error ? "error" : "warning", p.text);
            return Prompt_Answer::Ok;
        });
        // Each factory call makes a fresh fake client from the current clock, replies and rest, so
        // tests may change those fields before Execute.
        boot.Set_Echo_Client_Factory([this] { return std::make_unique<Fake_Echo_Client>(clock, replies, rest); });
        boot.Set_Ping_Environment_Factory([this] { return Fake_Environment(clock); });
        boot.Set_Updater_Starter([this](const QString& path) {
            started << path;
            return ended;
        });
        // Neither starter runs anything; the checker records the program and the job path joined
        // by a space, which the dry-run cases compare against.
        boot.Set_Checker_Starter([this](const QString& path, const QString& job) {
            started << path + " " + job;
            return ended;
        });
        // The dialog starts only an updater that is there to run.
        ws.Install_Stub_Updater();
    }
    ~Boot_Window() { Set_Prompt_Handler(previous); }

    // n runs from 1 to 4, matching the object names E_IP1 to E_IP4.
    QLineEdit* Field(int n) { return boot.findChild<QLineEdit*>(QStringLiteral("E_IP%1").arg(n)); }
    QComboBox* Options() { return boot.findChild<QComboBox*>("CB_Update_Options"); }
    QCheckBox* Read_Back() { return boot.findChild<QCheckBox*>("CB_Update_Option_Read_Back"); }
    // parts must hold at least four strings; an empty one clears its field.
    void Type_Address(const QStringList& parts)
    {
        for (int i = 0; i < 4; ++i)
            Field(i + 1)->setText(parts[i]);
    }
    void Execute() { velota::testing::Click_Named(boot, "Btn_Execute"); }
};

QByteArray Read_All(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(TFBoot, Opening_Shows_Texts_And_Remembered_Choices)
{
    Boot_Window w;
    // The spaces around each part are dropped when the fields are filled, as the checks below
    // show.
    w.ws.state.Device_IP = QStringLiteral(" 10 . 1.2. 3");
    w.ws.state.Update_Option_Index = 2;
    w.ws.state.Read_Back_Enabled = false;
    w.boot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.boot));

    EXPECT_EQ(w.boot.windowTitle(), Msg(1002));
    // The same title band as the other dialogs: filled, with code and description.
    auto* band = w.boot.findChild<QFrame*>("P_Title");
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->autoFillBackground());
    EXPECT_EQ(band->findChild<QLabel*>("L_Software_Code")->text(), Software_Code);
    EXPECT_EQ(band->findChild<QLabel*>("L_Description")->text(), Msg(1003));
    EXPECT_EQ(w.Options()->count(), 3);
    EXPECT_EQ(w.Options()->itemText(0), Msg(1015));
    EXPECT_EQ(w.Options()->itemText(2), Msg(1017));
    EXPECT_EQ(w.Options()->currentIndex(), 2);
    EXPECT_FALSE(w.Read_Back()->isChecked());
    EXPECT_EQ(w.Field(4)->toolTip(), Msg(1024));
    EXPECT_EQ(w.boot.findChild<QPushButton*>("Btn_Execute")->text(), Msg(1020));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(w.Field(i)->text(), QStringList({"10", "1", "2", "3"})[i - 1]);
    EXPECT_EQ(QApplication::focusWidget(), w.Field(1));
    EXPECT_FALSE(w.boot.findChild<QFrame*>("P_Serial")->isVisible());
    EXPECT_FALSE(w.boot.findChild<QFrame*>("P_Search")->isVisible());
    w.boot.hide();

    // An invalid remembered address leaves the fields as they were.
    w.ws.state.Device_IP = QStringLiteral("10.1.2.300");
    w.Type_Address({"7", "7", "7", "7"});
    w.boot.show();
    EXPECT_EQ(w.Field(4)->text(), "7");
}

TEST(TFBoot, Dot_Moves_Between_Fields_And_Never_Enters_The_Text)
{
    Boot_Window w;
    w.boot.show();
    w.boot.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.boot));
    w.Type_Address({"", "", "", ""});
    w.Field(1)->setFocus();
    // Each key goes where the focus is at that moment, as typing does.
    for (char c : std::string("192.168.2.205."))
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(w.Field(1)->text(), "192");
    EXPECT_EQ(w.Field(2)->text(), "168");
    EXPECT_EQ(w.Field(3)->text(), "2");
    EXPECT_EQ(w.Field(4)->text(), "205");
    EXPECT_EQ(QApplication::focusWidget(), w.Field(4));
}

TEST(TFBoot, Failed_Checks_Warn_And_Remember_Nothing)
{
    enum class Client { Silent_Device, Answering_Device, Real, No_Permission };
    struct Case {
        const char* name;
        QStringList address;
        Client client;
        QString prompt;
    };
    // Each case fails before the updater: the expected prompt is the only one shown, and the
    // remembered state keeps the fixture's defaults.
    const Case cases[] = {
        {"silent device", {"10", "0", "0", "9"}, Client::Silent_Device,
            "warning:" + Msg(1036) + "\n" + Device_Not_Found_Hint("10.0.0.9", Local_Interfaces())},
        {"third field empty", {"10", "0", "", "9"}, Client::Real, "error:" + Msg(1037)},
        {"field above 255", {"10", "0", "256", "9"}, Client::Real, "error:" + Msg(1037)},
        // Refused before any client sees it, even one that would answer.
        {"control character pasted", {"10", "0", "0", "9\x01"}, Client::Answering_Device, "error:" + Msg(1037)},
        // The address is not to blame when no echo socket may be opened.
        {"no permission for echo", {"10", "0", "0", "9"}, Client::No_Permission,
            "error:" + No_Echo_Permission_Text(QCoreApplication::applicationFilePath())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot_Window w;
        // The real client refuses unusable addresses before sending anything.
        w.boot.Set_Echo_Client_Factory([&w, &c]() -> std::unique_ptr<Echo_Client> {
            if (c.client == Client::Real)
                return std::make_unique<Icmp_Echo_Client>();
            // Silent_Device gets a client that never answers, Answering_Device one that does, and
            // No_Permission one flagged as denied the echo socket.
            auto fake = std::make_unique<Fake_Echo_Client>(
                w.clock, std::vector<int> {}, c.client == Client::Answering_Device ? 1 : Silent);
            fake->target_ok = c.client != Client::No_Permission;
            fake->permission_denied = c.client == Client::No_Permission;
            return fake;
        });
        w.boot.show();
        w.Type_Address(c.address);
        // Option 1 and Read Back off differ from the defaults, so finding the defaults afterwards
        // shows nothing was stored.
        w.Options()->setCurrentIndex(1);
        w.Read_Back()->setChecked(false);
        w.Execute();
        EXPECT_EQ(w.prompts, QStringList {c.prompt});
        EXPECT_EQ(w.ws.state.Device_IP, Default_Device_IP);
        EXPECT_EQ(w.ws.state.Update_Option_Index, 0);
        EXPECT_TRUE(w.ws.state.Read_Back_Enabled);
        EXPECT_FALSE(QFile::exists(w.ws.Job_File()));
        EXPECT_TRUE(w.started.isEmpty());

        // Reopening shows what was remembered before the failed check.
        w.boot.hide();
        w.boot.show();
        EXPECT_EQ(w.Field(1)->text() + "." + w.Field(2)->text() + "." + w.Field(3)->text() + "." + w.Field(4)->text(),
            Default_Device_IP);
        EXPECT_EQ(w.Options()->currentIndex(), 0);
        EXPECT_TRUE(w.Read_Back()->isChecked());
    }
}

TEST(TFBoot, Missing_Firmware_Stops_A_Job_That_Writes_It)
{
    struct Case {
        int option;
        bool started;
    };
    // Options 0 and 1 need the firmware file; option 2 goes on without it, as in the success test,
    // whose job file does not name it.
    for (const Case c : {Case {0, false}, Case {1, false}, Case {2, true}}) {
        SCOPED_TRACE(c.option);
        Boot_Window w;
        const QString firmware = w.ws.state.Master_Dir + "/Dev4821.sim";
        ASSERT_TRUE(QFile::remove(firmware));
        w.boot.show();
        w.Type_Address({"10", "0", "0", "9"});
        w.Options()->setCurrentIndex(c.option);
        w.Execute();
        EXPECT_EQ(QFile::exists(w.ws.Job_File()), c.started);
        EXPECT_EQ(w.started.size(), c.started ? 1 : 0);
        if (c.started) {
            EXPECT_TRUE(w.prompts.isEmpty()) << w.prompts.join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(w.prompts, QStringList {"error:" + Missing_Firmware_Text(firmware)});
        EXPECT_TRUE(w.prompts[0].contains(firmware));
        // The fake clock still at 0 shows the firmware was checked before any echo wait began.
        EXPECT_EQ(w.clock->now, 0) << "the check ran for a job that cannot be carried out";
        EXPECT_EQ(w.ws.state.Device_IP, Default_Device_IP);
    }
}

TEST(TFBoot, Successful_Check_Remembers_Writes_The_Job_And_Starts_The_Updater)
{
    Boot_Window w;
    // While the check runs: a busy cursor and a line naming the address.
    QStringList during;
    // Replaces the wait step to sample the cursor and the checking line while the check waits; it
    // still advances the fake clock that the check measures time by.
    w.boot.Set_Ping_Environment_Factory([&] {
        Ping_Environment env = Fake_Environment(w.clock);
        env.wait_step = [&] {
            w.clock->now += Ping_Wait_Step_Ms;
            const QCursor* cursor = QApplication::overrideCursor();
            auto* line = w.boot.findChild<QLabel*>("L_Checking");
            during << QStringLiteral("%1 %2").arg(cursor && cursor->shape() == Qt::BusyCursor ? "busy" : "idle",
                line->isVisible() ? line->text() : "(hidden)");
        };
        return env;
    });
    w.boot.show();
    // The leading zero in 09 is kept as typed, through the remembered address, the job file and
    // the next opening.
    w.Type_Address({"10", "0", "0", "09"});
    w.Options()->setCurrentIndex(2);
    w.Read_Back()->setChecked(false);
    w.Execute();
    EXPECT_TRUE(w.prompts.isEmpty()) << w.prompts.join('\n').toStdString();
    // ping_res() is 1 after this successful check; the editor-refusal test reads 0 as no check
    // having run.
    EXPECT_EQ(w.boot.ping_res(), 1);
    ASSERT_FALSE(during.isEmpty());
    EXPECT_EQ(during.first(), "busy " + Checking_Address_Text("10.0.0.09"));
    EXPECT_TRUE(during.first().contains("10.0.0.09"));
    // Afterwards the override cursor is gone and the line is hidden, so neither outlives the
    // check.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(w.boot.findChild<QLabel*>("L_Checking")->isVisible());
    EXPECT_EQ(w.ws.state.Device_IP, "10.0.0.09");
    EXPECT_EQ(w.ws.state.Update_Option_Index, 2);
    EXPECT_FALSE(w.ws.state.Read_Back_Enabled);
    QFile job(w.ws.Job_File());
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const QByteArray text = job.readAll();
    EXPECT_TRUE(text.contains("<IP_Address_Dev>10.0.0.09</IP_Address_Dev>"));
    EXPECT_FALSE(text.contains("Dev4821.sim"));
    EXPECT_EQ(w.started, QStringList {w.ws.dir.filePath("Ethernet_Update")});
    EXPECT_TRUE(w.boot.isVisible()) << "the dialog stays open after an update";

    w.boot.hide();
    w.boot.show();
    EXPECT_EQ(w.Field(4)->text(), "09");
    EXPECT_EQ(w.Options()->currentIndex(), 2);
    EXPECT_FALSE(w.Read_Back()->isChecked());
}

TEST(TFBoot, Job_That_Cannot_Be_Written_Is_Reported_And_Starts_Nothing)
{
    Boot_Window w;
    // A folder where the job file should go: the save cannot replace it.
    ASSERT_TRUE(QDir(w.ws.dir.path()).mkdir("Ethernet_Update.xml"));
    w.boot.show();
    w.Type_Address({"10", "0", "0", "9"});
    w.Execute();
    ASSERT_EQ(w.prompts.size(), 1);
    EXPECT_TRUE(w.prompts[0].startsWith("error:")) << w.prompts[0].toStdString();
    EXPECT_TRUE(w.prompts[0].contains("Ethernet_Update.xml"));
    EXPECT_TRUE(w.started.isEmpty());
}

// The whole path with the real echo against the loopback address and the
// real stand-in updater copied beside a temporary executable folder.
TEST(TFBoot, Execute_Against_Loopback_Runs_The_Stand_In_Updater)
{
    {
        // The probe lives in its own scope, so it is destroyed before the dialog builds a client;
        // the test is skipped where no ICMP socket can be opened.
        Icmp_Echo_Client probe;
        if (!probe.Set_Target("127.0.0.1"))
            GTEST_SKIP() << "this system lets the test open no ICMP socket";
    }
    Update_Workspace ws;
    ASSERT_TRUE(ws.Install_Stand_In());
    // Set for this Execute only and removed again before the results are checked.
    qputenv("VELOTA_STAND_IN_CLOSE_MS", "0");
    QStringList prompts;
    const Prompt_Handler previous = Set_Prompt_Handler([&](const Prompt& p) {
        prompts << p.text;
        return Prompt_Answer::Ok;
    });
    TFBoot boot(ws.state);
    boot.show();
    for (int i = 0; i < 4; ++i)
        boot.findChild<QLineEdit*>(QStringLiteral("E_IP%1").arg(i + 1))->setText(QStringList({"127", "0", "0", "1"})[i]);
    velota::testing::Click_Named(boot, "Btn_Execute");
    // The previous handler is put back before any assertion can return early.
    Set_Prompt_Handler(previous);
    qunsetenv("VELOTA_STAND_IN_CLOSE_MS");

    EXPECT_TRUE(prompts.isEmpty()) << prompts.join('\n').toStdString();
    EXPECT_EQ(ws.state.Device_IP, "127.0.0.1");
    EXPECT_TRUE(QFile::exists(ws.Job_File()));
    QFile log(ws.Log_File());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the stand-in did not run";
    const QString report = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(report.contains("Result: every operation would be valid.")) << report.toStdString();
    // The stand-in reports success: the pair it was handed is kept.
    EXPECT_EQ(Sent_Updates(ws.state.Project_Path).size(), 1);
    // The dialog says how the updater ended, with the end of its log.
    auto* result = boot.findChild<QLabel*>("L_Update_Result");
    EXPECT_TRUE(result->isVisible());
    EXPECT_FALSE(boot.findChild<QLabel*>("L_Checking")->isVisible());
    EXPECT_TRUE(result->text().startsWith("Ethernet_Update ended normally (exit status 0).")) << result->text().toStdString();
    EXPECT_TRUE(result->text().contains(ws.Log_File()));
    EXPECT_TRUE(result->text().endsWith("Result: every operation would be valid.")) << result->text().toStdString();
}

// Before anything runs, a project the editors would refuse, or never
// confirmed, is named with its first failure and goes on only on Yes.
TEST(TFBoot, A_Project_The_Editors_Would_Refuse_Is_Updated_Only_When_The_User_Says_So)
{
    const struct {
        const char* name;
        std::function<void(Update_Workspace&)> make;
        const char* asks;
    } cases[] = {
        {"never confirmed", [](Update_Workspace& ws) { QFile::remove(ws.state.Files.ParGen_File); },
            "were never confirmed"},
        {"parameters fail", [](Update_Workspace& ws) {
             Write_File(ws.state.Files.ParGen_File, "<Par_Gen><MQTT_Server_URL>b</MQTT_Server_URL></Par_Gen>");
         }, "fail the check of Set Communication: Error NTP!! Poll Time"},
        {"topics fail", [](Update_Workspace& ws) {
             Write_File(ws.state.Files.Topic_File,
                 "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"t\" Retained=\"Y\" QoS=\"1\" IPAddress=\"1.2.3\" "
                 "DataType=\"Int\" Time=\"500\" Mnemonic=\"m\"/></MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
         }, "fail the check of MQTT Set Topic: Error row 1!! [MQTT Publish] IP Address"},
    };
    for (const auto& c : cases) {
        // Both answers for each case: No must stop before the check, while Yes must run the check,
        // write the job and start the updater, with the question the only prompt either way.
        for (const Prompt_Answer answer : {Prompt_Answer::No, Prompt_Answer::Yes}) {
            SCOPED_TRACE(c.name);
            Boot_Window w;
            c.make(w.ws);
            w.question_answer = answer;
            w.boot.show();
            w.Type_Address({"10", "0", "0", "9"});
            w.Execute();
            ASSERT_EQ(w.prompts.size(), 1) << w.prompts.join('\n').toStdString();
            EXPECT_TRUE(w.prompts[0].startsWith("question:")) << w.prompts[0].toStdString();
            EXPECT_TRUE(w.prompts[0].contains(c.asks)) << w.prompts[0].toStdString();
            const bool went_on = answer == Prompt_Answer::Yes;
            // ping_res() stays 0 when no check ran.
            EXPECT_EQ(w.boot.ping_res() != 0, went_on) << "the check runs only after a yes";
            EXPECT_EQ(QFile::exists(w.ws.Job_File()), went_on);
            EXPECT_EQ(w.started.size(), went_on ? 1 : 0);
        }
    }
    // The fixture's own project passes both editors: nothing is asked.
    Boot_Window w;
    w.boot.show();
    w.Type_Address({"10", "0", "0", "9"});
    w.Execute();
    EXPECT_TRUE(w.prompts.isEmpty()) << w.prompts.join('\n').toStdString();
}

// The end of each run is shown: exit status, signal, still running.
TEST(TFBoot, The_Dialog_Says_How_The_Updater_Ended)
{
    const struct {
        Start_Result result;
        const char* says;
    } cases[] = {
        {{true, true, 1, 0, 0}, "Ethernet_Update ended normally (exit status 0)."},
        {{true, true, 1, 3, 0}, "Ethernet_Update ended with exit status 3"},
        {{true, true, 1, -1, 9}, "Ethernet_Update was stopped by signal 9"},
        {{true, false, 1, -1, 0}, "Ethernet_Update is still running after 150 seconds"},
        {{false, false, -1, -1, 0}, "Ethernet_Update could not be started."},
    };
    for (const auto& c : cases) {
        Boot_Window w;
        w.ended = c.result;
        w.boot.show();
        w.Type_Address({"10", "0", "0", "9"});
        w.Execute();
        auto* result = w.boot.findChild<QLabel*>("L_Update_Result");
        EXPECT_TRUE(result->isVisible());
        EXPECT_TRUE(result->text().startsWith(QLatin1String(c.says))) << result->text().toStdString();
        // The stub leaves no log: nothing older is passed off as this run's.
        EXPECT_FALSE(result->text().contains("log")) << result->text().toStdString();
        // Reopening must hide the last result.
        w.boot.hide();
        w.boot.show();
        EXPECT_FALSE(result->isVisible()) << "a new opening starts without an old result";
    }
}

// The project's own address is offered beside the last used one, when the
// two differ; either fills the fields.
TEST(TFBoot, The_Project_Address_Is_Offered_Beside_The_Last_Used_One)
{
    Boot_Window w;
    ParGen p = Read_ParGen(w.ws.state.Files.ParGen_File);
    p.Ethernet_IP1 = "10";
    p.Ethernet_IP2 = "1";
    p.Ethernet_IP3 = "2";
    p.Ethernet_IP4 = "3";
    ASSERT_TRUE(Write_ParGen(w.ws.state.Files.ParGen_File, p));
    w.ws.state.Device_IP = "192.168.2.205";
    w.boot.show();
    auto* project = w.boot.findChild<QPushButton*>("Btn_Project_IP");
    auto* last = w.boot.findChild<QPushButton*>("Btn_Last_IP");
    ASSERT_TRUE(project && last);
    EXPECT_TRUE(project->isVisible());
    EXPECT_EQ(project->text(), "This project's address: 10.1.2.3");
    EXPECT_EQ(last->text(), "Last used address: 192.168.2.205");
    // Opening fills the fields from the last used address, not from the project's.
    EXPECT_EQ(w.Field(1)->text(), "192");
    project->click();
    EXPECT_EQ(QStringList({w.Field(1)->text(), w.Field(2)->text(), w.Field(3)->text(), w.Field(4)->text()}),
        QStringList({"10", "1", "2", "3"}));
    last->click();
    EXPECT_EQ(w.Field(4)->text(), "205");

    // With DHCP the project names no address; the same address needs no choice.
    p.Eth_Conn_DHCP_Cable = true;
    ASSERT_TRUE(Write_ParGen(w.ws.state.Files.ParGen_File, p));
    w.boot.hide();
    w.boot.show();
    EXPECT_FALSE(project->isVisible());
    p.Eth_Conn_DHCP_Cable = false;
    ASSERT_TRUE(Write_ParGen(w.ws.state.Files.ParGen_File, p));
    w.ws.state.Device_IP = "10.1.2.3";
    w.boot.hide();
    w.boot.show();
    EXPECT_FALSE(project->isVisible());
    EXPECT_FALSE(last->isVisible());
}

TEST(TFBoot, Closing_During_The_Check_Abandons_The_Update)
{
    Boot_Window w;
    // The device never answers, so the check keeps waiting until something ends it.
    w.rest = Silent;
    auto* execute = w.boot.findChild<QPushButton*>("Btn_Execute");
    bool execute_was_enabled = true;
    w.boot.Set_Ping_Environment_Factory([&] {
        Ping_Environment env = Fake_Environment(w.clock);
        // At 500 fake ms, while Execute is still inside the check, the step records whether
        // Execute is enabled and presses Cancel, as a user would during the wait.
        env.wait_step = [&] {
            w.clock->now += Ping_Wait_Step_Ms;
            if (w.clock->now == 500) {
                execute_was_enabled = execute->isEnabled();
                velota::testing::Click_Named(w.boot, "Btn_Cancel");
            }
        };
        return env;
    });
    w.boot.show();
    w.Type_Address({"10", "0", "0", "9"});
    w.Execute();
    EXPECT_FALSE(execute_was_enabled) << "a second press could start a check inside the first";
    // A clock below 600 shows the wait stopped soon after Cancel instead of running on to its end.
    EXPECT_LT(w.clock->now, 600) << "the check went on after the dialog was closed";
    EXPECT_FALSE(w.boot.isVisible());
    EXPECT_TRUE(w.prompts.isEmpty());
    EXPECT_EQ(w.ws.state.Device_IP, Default_Device_IP);
    EXPECT_FALSE(QFile::exists(w.ws.Job_File()));
    EXPECT_TRUE(w.started.isEmpty());
    // Once the abandoned check has returned, Execute is enabled again.
    EXPECT_TRUE(execute->isEnabled());
}

// Which program Execute starts, if any, in the portable and the installed
// layout, with and without the updater in place, real and dry run.
TEST(TFBoot, Starts_Only_The_Placed_Updater_Or_The_Labelled_Dry_Run)
{
    struct Case {
        const char* name;
        bool installed;      // workspace apart from the executable
        bool updater_placed;
        bool checker_there;
        bool dry_run;
        const char* started; // relative to the temporary folder; empty: nothing
        bool job_written;
        bool prompt;
    };
    const Case cases[] = {
        {"portable, updater beside velota", false, true, true, false, "Ethernet_Update", true, false},
        {"portable, no updater", false, false, true, false, "", false, true},
        {"installed, updater placed", true, true, true, false, "ws/updater/Ethernet_Update", true, false},
        {"installed, no updater", true, false, true, false, "", false, true},
        {"installed, dry run without the updater", true, false, true, true,
            "velota-job-check ws/updater/Ethernet_Update.xml", true, false},
        {"installed, dry run without the checker", true, true, false, true, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot_Window w;
        const QString root = w.ws.dir.path();
        // The fixture's stub updater is removed, so only an updater a case places can be started.
        QFile::remove(w.ws.dir.filePath("Ethernet_Update"));
        if (c.installed) {
            // The installation is the temporary folder, the workspace a folder in it.
            Run_State& s = w.ws.state;
            const QString project = s.Project_Path;
            Set_Workspace(s, root, w.ws.dir.filePath("ws"));
            s.Project_Path = project;
        }
        // In the portable layout the updater folder is the temporary folder itself, so the
        // expected name there is a bare Ethernet_Update.
        const QString updater = w.ws.state.Updater_Folder() + "/Ethernet_Update";
        QDir().mkpath(w.ws.state.Updater_Folder());
        if (c.updater_placed)
            Write_Executable(updater);
        if (c.checker_there)
            Write_Executable(w.ws.dir.filePath("velota-job-check"));
        w.boot.show();
        w.boot.findChild<QCheckBox*>("CB_Dry_Run")->setChecked(c.dry_run);
        w.Options()->setCurrentIndex(2); // the firmware lies in the portable MASTER only
        w.Type_Address({"10", "0", "0", "9"});
        w.Execute();

        // value(0) gives an empty string when nothing started; stripping the root prefix turns
        // paths into the relative names of the table.
        QString started = w.started.value(0);
        started.replace(root + "/", QString());
        EXPECT_EQ(started, QString::fromLatin1(c.started));
        EXPECT_LE(w.started.size(), 1);
        EXPECT_EQ(QFile::exists(w.ws.state.Updater_Folder() + "/Ethernet_Update.xml"), c.job_written);
        ASSERT_EQ(w.prompts.size(), c.prompt ? 1 : 0) << w.prompts.join('\n').toStdString();
        if (c.prompt && !c.dry_run) {
            // Says where the maker's updater goes, under which name.
            EXPECT_EQ(w.prompts[0], "error:" + Updater_Missing_Text(w.ws.state.Updater_Folder()));
            EXPECT_TRUE(w.prompts[0].contains(updater)) << w.prompts[0].toStdString();
            EXPECT_TRUE(QFileInfo(w.ws.state.Updater_Folder()).isDir());
        }
    }
}

TEST(TFBoot, Dry_Run_Is_Labelled_As_Such_And_Off_At_Every_Opening)
{
    Boot_Window w;
    w.boot.show();
    auto* dry_run = w.boot.findChild<QCheckBox*>("CB_Dry_Run");
    ASSERT_NE(dry_run, nullptr);
    EXPECT_TRUE(dry_run->text().contains("Dry run")) << dry_run->text().toStdString();
    EXPECT_TRUE(dry_run->text().contains("velota-job-check"));
    EXPECT_FALSE(dry_run->isChecked());
    dry_run->setChecked(true);
    w.boot.hide();
    w.boot.show();
    EXPECT_FALSE(dry_run->isChecked()) << "an update is real unless asked otherwise each time";
}

TEST(TFBoot, A_Successful_Update_Is_Kept_Compared_And_Can_Be_Sent_Again)
{
    Boot_Window w;
    bool succeed = false;
    // Replaces the fixture's starter so the exit status is 1 or 0 according to succeed, which
    // decides whether the update is kept.
    w.boot.Set_Updater_Starter([&](const QString& path) {
        w.started << path;
        return Start_Result {true, true, 1, succeed ? 0 : 1, 0};
    });
    auto* label = w.boot.findChild<QLabel*>("L_Changes");
    auto* changes = w.boot.findChild<QPlainTextEdit*>("M_Changes");
    auto* kept_list = w.boot.findChild<QComboBox*>("CB_Kept_Updates");
    auto* send_again = w.boot.findChild<QPushButton*>("Btn_Send_Again");
    ASSERT_TRUE(label && changes && kept_list && send_again);
    w.boot.show();
    w.Type_Address({"10", "0", "0", "9"});
    EXPECT_EQ(label->text(), Msg(Msg_First_Update_Of_Device).arg("10.0.0.9"));
    EXPECT_FALSE(send_again->isEnabled());

    // An updater that does not report success keeps nothing.
    w.Execute();
    EXPECT_EQ(w.started.size(), 1);
    EXPECT_TRUE(Sent_Updates(w.ws.state.Project_Path).isEmpty());

    succeed = true;
    w.Execute();
    QList<Sent_Update> kept = Sent_Updates(w.ws.state.Project_Path);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].Device_Address, "10.0.0.9");
    // The kept pair holds the same Bank2 bytes that were sent.
    EXPECT_EQ(Read_All(kept[0].Bank2_File()), Read_All(w.ws.state.Bank2_File()));
    EXPECT_TRUE(label->text().startsWith(Msg(Msg_Changes_Since_Last))) << label->text().toStdString();
    EXPECT_EQ(changes->toPlainText(), Msg(Msg_No_Differences));

    // The project changes; the next opening shows what differs from the kept pair.
    Project_Sources other;
    other.ParGen = QByteArray("<Par_Gen><MQTT_Server_URL>other</MQTT_Server_URL><MQTT_Password>pw</MQTT_Password></Par_Gen>");
    const Bank_Images images = Compile_Image(std::move(other)).Images;
    Write_File(w.ws.state.Bank1_File(), images.Bank1);
    Write_File(w.ws.state.Bank2_File(), images.Bank2);
    w.boot.hide();
    w.boot.show();
    EXPECT_EQ(changes->toPlainText(),
        QStringLiteral("parameter MQTT_Server_URL: \"broker\" \u2192 \"other\"\nparameter MQTT_Password: changed"));
    w.Type_Address({"10", "0", "0", "8"});
    EXPECT_EQ(label->text(), Msg(Msg_First_Update_Of_Device).arg("10.0.0.8"));

    // Any kept pair can be chosen and sent again as it was, through the same check.
    ASSERT_EQ(kept_list->count(), 2);
    kept_list->setCurrentIndex(1);
    EXPECT_TRUE(changes->toPlainText().contains("\"other\""));
    ASSERT_TRUE(send_again->isEnabled());
    send_again->click();
    EXPECT_TRUE(w.prompts.isEmpty()) << w.prompts.join('\n').toStdString();
    // The resent job names the kept pair's bank files rather than the current ones, together with
    // the new address.
    const QString job = QString::fromUtf8(Read_All(w.ws.Job_File()));
    EXPECT_TRUE(job.contains("<IP_Address_Dev>10.0.0.8</IP_Address_Dev>"));
    EXPECT_TRUE(job.contains(kept[0].Bank1_File())) << job.toStdString();
    EXPECT_TRUE(job.contains(kept[0].Bank2_File()));
    EXPECT_FALSE(job.contains("Dev4821.sim"));
    EXPECT_EQ(w.started.size(), 3);
    kept = Sent_Updates(w.ws.state.Project_Path);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[1].Device_Address, "10.0.0.8");
    EXPECT_EQ(Read_All(kept[1].Bank2_File()), Read_All(kept[0].Bank2_File()));
}
