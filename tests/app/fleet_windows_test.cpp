// The fleet windows: "New from template…"'s preview and Create, the fleet
// compile table run to the end and cancelled, and "Verify on broker" against
// a real broker with a simulated device.

#include "app/fleet_window_rules.h"
#include "app/tffleet_compile.h"
#include "app/tffleet_generate.h"
#include "app/tfverify.h"
#include "app/tfvelotafirmware.h"
#include "fleet/fleet_messages.h"
#include "lang/message_table.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/mosquitto_broker.h"
#include "support/prompt_recorder.h"
#include "support/simulated_device.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <mosquitto.h>

#include <cstring>

using namespace velota;
using namespace velota::testing;

namespace {

// A workspace's projects folder holding a template whose client ID and
// publish topics carry ${DEVICE}.
struct Workspace {
    QTemporaryDir dir;
    // Declared after dir, so dir exists when its path is taken.
    QString projects = dir.filePath("PROJECTS");

    // The port and login go into the template through Write_Fleet_Template. The broker tests pass
    // their own broker's port and credentials; the other tests keep the defaults.
    explicit Workspace(uint16_t port = 1883, const QByteArray& auth = {})
    {
        const QString tpl = projects + "/template";
        QDir().mkpath(tpl);
        Write_Fleet_Template(tpl, port, auth);
    }

    QString Csv(const QByteArray& bytes)
    {
        // The device list lives beside PROJECTS, not in it, and each call overwrites the same
        // file.
        const QString path = dir.filePath("devices.csv");
        Write_File(path, bytes);
        return path;
    }

    // Generates the devices' projects as the window's Create does.
    void Generate(const QByteArray& csv)
    {
        // Plans and writes the fleet. A refused plan reports its per-device lines and its error in
        // the failure message.
        const Fleet_Plan plan = Plan_Fleet(projects + "/template", Csv(csv), projects, false);
        ASSERT_TRUE(plan.Writable()) << Fleet_Plan_Lines(plan).join('\n').toStdString() << plan.Error.toStdString();
        QString error;
        ASSERT_TRUE(Write_Fleet(plan, projects, &error)) << error.toStdString();
    }
};

// Semicolon-separated with CRLF line ends. Each device's ${DEVICE} value, line1 to line3, ends up
// in its topics, which the tests that look for plant/line2/temp rely on.
const QByteArray Three_Devices = "Project;Ethernet_IP4;${DEVICE}\r\ngw1;11;line1\r\ngw2;12;line2\r\ngw3;13;line3\r\n";

QStringList Row_Cells(const QTableWidget* grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
    return cells;
}

} // namespace

TEST(Fleet_Generate_Window, PreviewGivesEachDeviceItsVerdictAndCreateOnlyWhenAllPass)
{
    struct Case {
        const char* what;
        QByteArray csv;
        bool existing_gw2; // a project gw2 exists already
        bool replace;
        QStringList verdicts; // per row, the start of its third cell
        QString status;       // part of the status line; empty: none
        bool create;
    };
    const QString ok = Msg(Msg_Fleet_Device_Ok);
    // The comma-separated case accepts a separator other than the semicolon, and its second row is
    // refused for the '+' in its topic value. The unknown-column case yields no rows at all, only
    // a status naming the column.
    const Case cases[] = {
        {"all pass", Three_Devices, false, false, {ok, ok, ok}, "", true},
        {"a wildcard in one device's topic", "Project,${DEVICE}\ngw1,line1\ngw2,a+b\n", false, false,
            {ok, "Error row 1!! [MQTT Publish] Topic must not hold the wildcards"}, "1 of 2 devices refused", false},
        {"an existing project, not replaced", Three_Devices, true, false, {ok, "", ok}, "1 of 3 devices refused", false},
        {"an existing project, replaced", Three_Devices, true, true, {ok, ok, ok}, "", true},
        {"a column that is neither key nor placeholder", "Project,Colour\ngw1,red\n", false, false, {},
            "devices.csv: the column Colour", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace ws;
        // An existing gw2 folder makes the second device clash with a project already there.
        if (c.existing_gw2)
            QDir().mkpath(ws.projects + "/gw2");
        TFFleet_Generate w(ws.projects);
        w.CB_Template->setCurrentIndex(w.CB_Template->findText("template"));
        EXPECT_FALSE(w.Btn_Create->isEnabled()) << "no list chosen yet";
        w.CB_Replace->setChecked(c.replace);
        w.E_Devices->setText(ws.Csv(c.csv));
        w.Refresh_Preview();
        ASSERT_EQ(w.Grid_Preview->rowCount(), c.verdicts.size());
        for (int r = 0; r < c.verdicts.size(); ++r) {
            const QStringList cells = Row_Cells(w.Grid_Preview, r);
            EXPECT_EQ(cells[0], QString::number(r + 1));
            EXPECT_TRUE(cells[2].startsWith(c.verdicts[r])) << cells.join(" | ").toStdString();
            // This checks both ways: a row expected to pass must read exactly the ok text, and any
            // other row must not. So the empty verdict of the clash case, which every cell starts
            // with, still demands a non-ok cell.
            EXPECT_EQ(cells[2] == ok, c.verdicts[r] == ok) << cells.join(" | ").toStdString();
        }
        if (c.status.isEmpty())
            EXPECT_TRUE(w.L_Status->text().isEmpty()) << w.L_Status->text().toStdString();
        else
            EXPECT_TRUE(w.L_Status->text().contains(c.status)) << w.L_Status->text().toStdString();
        EXPECT_EQ(w.Btn_Create->isEnabled(), c.create);
        // Typing in the path makes the preview stale: Create waits for it to be read again.
        w.E_Devices->setFocus();
        // A space makes the path differ from the one previewed, which alone disables Create.
        // Backspace restores the text and Return has it read again, after which Create matches the
        // case.
        QTest::keyClick(w.E_Devices, Qt::Key_Space);
        EXPECT_FALSE(w.Btn_Create->isEnabled());
        QTest::keyClick(w.E_Devices, Qt::Key_Backspace);
        QTest::keyClick(w.E_Devices, Qt::Key_Return);
        EXPECT_EQ(w.Btn_Create->isEnabled(), c.create);
    }
}

TEST(Fleet_Generate_Window, CreateWritesEveryProjectAndReplacesOnlyWhenTicked)
{
    Workspace ws;
    QDir().mkpath(ws.projects + "/gw2");
    Write_File(ws.projects + "/gw2/keep.txt", "mine");
    TFFleet_Generate w(ws.projects);
    w.CB_Template->setCurrentIndex(w.CB_Template->findText("template"));
    w.E_Devices->setText(ws.Csv(Three_Devices));
    w.Refresh_Preview();
    ASSERT_FALSE(w.Btn_Create->isEnabled());
    // Called directly, past the disabled button: gw1's absence shows the whole fleet is refused,
    // not only the clashing gw2.
    w.Create(); // refused: nothing is written
    EXPECT_FALSE(QFileInfo::exists(ws.projects + "/gw1"));

    // Ticking Replace enables Create without a new preview, so the box feeds the verdicts at once.
    w.CB_Replace->setChecked(true);
    ASSERT_TRUE(w.Btn_Create->isEnabled());
    Prompt_Recorder prompts;
    w.Btn_Create->setFocus();
    // Return on the focused button stands for the user's click and accepts the dialog.
    QTest::keyClick(w.Btn_Create, Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    ASSERT_EQ(prompts.texts.size(), 1);
    // One prompt, giving the count of 3 and the projects folder.
    EXPECT_EQ(prompts.texts[0], Msg(Msg_Fleet_Written).arg(3).arg(ws.projects));
    for (const char* name : {"gw1", "gw2", "gw3"})
        EXPECT_TRUE(QFileInfo(ws.projects + "/" + name + "/MQTT_Set_Topic.xml").isFile()) << name;
    // gw2's topics carry its own ${DEVICE} value, line2.
    EXPECT_TRUE(Read_File(ws.projects + "/gw2/MQTT_Set_Topic.xml").contains("plant/line2/temp"));
}

TEST(Fleet_Compile_Window, RunToTheEndFillsTheTableAndTheProgressBar)
{
    Workspace ws;
    ws.Generate(Three_Devices);
    TFFleet_Compile w(ws.projects);
    // The template is a project of the workspace too; the rows are in the folder's order.
    ASSERT_EQ(w.Grid_Result->rowCount(), 4);
    EXPECT_EQ(w.Grid_Result->horizontalHeaderItem(0)->text(), Msg(Msg_Fleet_Col_Project));
    // One Progressed signal per compiled project, so four by the end.
    QSignalSpy progressed(&w, &TFFleet_Compile::Progressed);
    w.Btn_Start->click();
    EXPECT_TRUE(w.Running());
    EXPECT_FALSE(w.Btn_Start->isEnabled());
    // The window's own event loop delivers the progress and the end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Running(); }, 60000));
    EXPECT_EQ(progressed.size(), 4);
    EXPECT_EQ(w.Progress->value(), 4);
    EXPECT_EQ(w.L_Status->text(), Msg(Msg_Fleet_Compile_Summary).arg(4).arg(4));
    for (int r = 0; r < 4; ++r) {
        const QStringList cells = Row_Cells(w.Grid_Result, r);
        EXPECT_EQ(cells[1], Msg(Msg_Fleet_Compiled)) << cells.join(" | ").toStdString();
        // The third cell ends with a percentage in brackets.
        EXPECT_TRUE(cells[2].endsWith("%)")) << cells.join(" | ").toStdString();
        // None of these projects was compiled before, so each row says it is the first compile.
        EXPECT_EQ(cells[3], Msg(Msg_Fleet_First_Compile));
    }
    // The compile output lands in the project's own bin folder.
    EXPECT_TRUE(QFileInfo(ws.projects + "/gw2/bin/bank2.bin").size() > 0);
    EXPECT_TRUE(w.Btn_Start->isEnabled());
    // Cancel closes the window once nothing runs.
    w.show();
    w.Btn_Cancel->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(Fleet_Compile_Window, CancelStopsTheRunAndKeepsTheWindowOpen)
{
    Workspace ws;
    QByteArray csv = "Project,${DEVICE}\n";
    // Twelve devices plus the template give 13 projects.
    for (int i = 0; i < 12; ++i)
        csv += "gw" + QByteArray::number(i) + ",line" + QByteArray::number(i) + "\n";
    ws.Generate(csv);
    TFFleet_Compile w(ws.projects);
    // A single worker and a Cancel straight after Start leave little chance for more than the
    // first project to start.
    w.Workers = 1;
    w.show();
    w.Btn_Start->click();
    // While a run goes, Cancel stops the run, not the window.
    w.Btn_Cancel->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Running(); }, 60000));
    // One worker had at most the project under way when the cancel came.
    EXPECT_LE(w.Rows().size(), 1);
    // Below 13, so the run stopped before every project was done.
    EXPECT_LT(w.Progress->value(), 13);
    EXPECT_EQ(w.Grid_Result->rowCount(), 13);
    EXPECT_TRUE(Row_Cells(w.Grid_Result, 5)[1].isEmpty()) << "a project not run shows no result";
    EXPECT_TRUE(w.Btn_Start->isEnabled());
    EXPECT_TRUE(w.isVisible());

    // A run started again goes to the end.
    w.Btn_Start->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Running(); }, 60000));
    // After the second run, every one of the 13 projects has a result.
    EXPECT_EQ(w.Rows().size(), 13);
    // Escape is Cancel: with nothing running it closes the window.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(Fleet_Window_Rules, StartAndCreateFollowTheState)
{
    Fleet_Plan plan;
    EXPECT_FALSE(Create_Enabled(plan, true)) << "no device";
    plan.Devices.append(Fleet_Device {});
    plan.Devices.last().Name = "gw1";
    EXPECT_TRUE(Create_Enabled(plan, true));
    EXPECT_FALSE(Create_Enabled(plan, false)) << "the list was edited after the preview";
    plan.Error = "refused";
    EXPECT_FALSE(Create_Enabled(plan, true));

    // A count of 1 with false allows Start; a count of 0, or true as the second argument, refuses
    // it.
    EXPECT_TRUE(Compile_Start_Enabled(1, false));
    EXPECT_FALSE(Compile_Start_Enabled(0, false));
    EXPECT_FALSE(Compile_Start_Enabled(3, true));

    Verify_Setup setup;
    EXPECT_FALSE(Verify_Start_Enabled(setup, false)) << "no row";
    setup.Rows.append(Verify_Row {});
    EXPECT_TRUE(Verify_Start_Enabled(setup, false));
    EXPECT_FALSE(Verify_Start_Enabled(setup, true));
    setup.Error = "unreadable";
    EXPECT_FALSE(Verify_Start_Enabled(setup, false));
}

namespace {

// The username and password the broker accepts; the refusal test swaps in a wrong password.
const QByteArray Good_Login = "<MQTT_Username>gw</MQTT_Username><MQTT_Password>pw</MQTT_Password>";

} // namespace

TEST(Verify_Window, ListsEachPublishRowSeenOrNotWithItsPayloadTimeAndShape)
{
    if (Mosquitto_Binary().isEmpty())
        GTEST_SKIP() << "the mosquitto broker is not installed (Debian package mosquitto)";
    // A broker of the test's own; its port, not 1883, is written into the template.
    Device_Broker broker;
    QString error;
    ASSERT_TRUE(broker.Start(error)) << error.toStdString();
    Workspace ws(broker.Port(), Good_Login);
    ws.Generate(Three_Devices);
    // gw1 publishes its temperature in its template's shape and nothing on
    // its state; gw2 publishes both, the temperature in another shape.
    ASSERT_TRUE(Publish(broker.Port(), "plant/line1/temp", "{\"t\": 21.5}"));
    ASSERT_TRUE(Publish(broker.Port(), "plant/line2/temp", "21.5"));
    ASSERT_TRUE(Publish(broker.Port(), "plant/line2/state", "on"));

    struct Case {
        const char* project;
        QStringList shapes; // per row; empty: not seen
        QStringList payloads;
        QString summary;
    };
    const QString fits = Msg(Msg_Verify_Shape_Fits);
    // gw1 sees its temperature in the template shape and no state, giving 1 of 2. gw2 sees both
    // rows, with the temperature flagged against the template shape {"t": $VALUE$}, giving 2 of 2.
    // Payload cells show the payload as a quoted, escaped string.
    const Case cases[] = {
        {"gw1", {fits, ""}, {"\"{\\\"t\\\": 21.5}\"", ""}, Msg(Msg_Verify_Summary).arg(1).arg(2)},
        {"gw2", {Msg(Msg_Verify_Shape_Differs).arg("{\"t\": $VALUE$}"), fits}, {"\"21.5\"", "\"on\""},
            Msg(Msg_Verify_Summary).arg(2).arg(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        TFVerify w;
        w.Load(ws.projects + "/" + c.project);
        ASSERT_EQ(w.Grid_Rows->rowCount(), 2);
        EXPECT_EQ(Row_Cells(w.Grid_Rows, 0)[2], Msg(Msg_Verify_Not_Seen_Cell)) << "nothing seen before a run";
        // A two-second run keeps the test short.
        w.SE_Seconds->setValue(2);
        w.Btn_Start->setFocus();
        QTest::keyClick(w.Btn_Start, Qt::Key_Return);
        EXPECT_TRUE(w.Running());
        EXPECT_FALSE(w.SE_Seconds->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Running(); }, 30000));
        EXPECT_EQ(w.Answer().Outcome, Broker_Outcome::Connected) << w.Answer().Sentence.toStdString();
        for (int r = 0; r < 2; ++r) {
            const QStringList cells = Row_Cells(w.Grid_Rows, r);
            EXPECT_EQ(cells[0], QString::number(r + 1));
            // c.project[2] is the digit in the project name, so gw2's first row reads
            // plant/line2/temp.
            EXPECT_EQ(cells[1], QStringLiteral("plant/line%1/%2").arg(c.project[2]).arg(r == 0 ? "temp" : "state"));
            if (c.shapes[r].isEmpty()) {
                EXPECT_EQ(cells[2], Msg(Msg_Verify_Not_Seen_Cell));
                EXPECT_TRUE(cells[3].isEmpty());
            } else {
                // A row that was seen shows a time of the form hh:mm:ss.
                EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(cells[2]).hasMatch()) << cells[2].toStdString();
                EXPECT_EQ(cells[3], c.payloads[r]);
                EXPECT_EQ(cells[4], c.shapes[r]);
            }
        }
        EXPECT_EQ(w.L_Status->text(), c.summary);
    }
}

TEST(Verify_Window, RefusedCredentialsAndCancelEndTheRunAndSayWhy)
{
    if (Mosquitto_Binary().isEmpty())
        GTEST_SKIP() << "the mosquitto broker is not installed (Debian package mosquitto)";
    Device_Broker broker;
    QString error;
    ASSERT_TRUE(broker.Start(error)) << error.toStdString();
    {
        Workspace ws(broker.Port(), "<MQTT_Username>gw</MQTT_Username><MQTT_Password>wrong</MQTT_Password>");
        ws.Generate(Three_Devices);
        TFVerify w;
        w.Load(ws.projects + "/gw1");
        w.SE_Seconds->setValue(1);
        w.Start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Running(); }, 30000));
        // Any outcome but Connected counts. The status carries the refusal, and no row was seen.
        EXPECT_NE(w.Answer().Outcome, Broker_Outcome::Connected);
        EXPECT_TRUE(w.L_Status->text().contains("refused the connection: ")) << w.L_Status->text().toStdString();
        EXPECT_EQ(Row_Cells(w.Grid_Rows, 0)[2], Msg(Msg_Verify_Not_Seen_Cell));
    }
    {
        // A long run cancelled ends at once, and the window stays for the result.
        Workspace ws(broker.Port(), Good_Login);
        ws.Generate(Three_Devices);
        TFVerify w;
        w.show();
        w.Load(ws.projects + "/gw3");
        // Ten minutes, so only the cancel can end the run within the ten-second wait.
        w.SE_Seconds->setValue(600);
        w.Start();
        ASSERT_TRUE(w.Running());
        QTest::qWait(300);
        // The first Cancel stops the run only; the second, with nothing running, closes the
        // window.
        w.Btn_Cancel->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Running(); }, 10000));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.Btn_Start->isEnabled());
        w.Btn_Cancel->click();
        EXPECT_FALSE(w.isVisible());
    }
}

TEST(Verify_Window, MainWindowRefusesWithoutAnOpenProject)
{
    QTemporaryDir exe;
    TFVelotaFirmWare main(exe.path());
    Prompt_Recorder prompts;
    // With no project open, the button gives exactly one prompt: the no-project message.
    main.findChild<QPushButton*>("Btn_Verify")->click();
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_EQ(prompts.texts[0], Msg(Msg_No_Project_Open));
}
