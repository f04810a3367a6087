// The whole workflow as a new user meets it, through the windows only: no
// settings file, a new project, its parameters and topics, the update over
// the loopback address with the stand-in updater, and the files it all leaves.

#include "app/tfvelotafirmware.h"
#include "image/bank_dump.h"
#include "project/pargen_file.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/prompt_recorder.h"
#include "support/widgets.h"
#include "topics/tftopictemplate.h"
#include "topics/topic_grid_view.h"
#include "topics/topic_tables.h"
#include "update/icmp_echo_client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace velota;
using velota::testing::Prompt_Recorder;
using velota::testing::Read_File;
using velota::testing::When_Modal_Opens;
using velota::testing::Write_File;
using velota::testing::Choose;
using velota::testing::Named;
using velota::testing::Type_Into;

namespace {

// Column numbers of the topic grids: the row number, then the file order.
constexpr int Pub_Topic = 1, Pub_Retained = 2, Pub_QoS = 3, Pub_IP = 7, Pub_Template = 10, Pub_Mnemonic = 15;
// The subscribe grid has its own column layout, so its numbers differ from the publish grid's for
// the same kind of field.
constexpr int Sub_Topic = 1, Sub_QoS = 3, Sub_IP = 7, Sub_Port = 8, Sub_EthType = 9, Sub_Mnemonic = 13;

// Rows are 1-based as the test counts them, hence row - 1. Switching the tab page and scrolling
// first makes the cell visible, so key events and visualRect reach it.
void Go_To(Topic_Grid_View* grid, int row, int column)
{
    auto* pages = grid->window()->findChild<QTabWidget*>("PC_Topics");
    pages->setCurrentWidget(grid);
    grid->setFocus();
    const QModelIndex index = grid->model()->index(row - 1, column);
    grid->scrollTo(index);
    grid->setCurrentIndex(index);
}

// F2 on the cell, the text typed (or the entry picked) and Enter.
void Type_Cell(Topic_Grid_View* grid, int row, int column, const QString& text)
{
    Go_To(grid, row, column);
    QTest::keyClick(grid, Qt::Key_F2);
    // Editors from earlier edits are removed through deferred deletion; flushing them first stops
    // findChild from returning a stale editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* editor = grid->viewport()->findChild<QLineEdit*>();
    // A non-editable combo is driven by keys alone: for "UDP" at index 1, Home, one Down, then
    // Return. An editable combo falls through to its line edit.
    if (auto* combo = grid->viewport()->findChild<QComboBox*>()) {
        editor = combo;
        if (!combo->isEditable()) {
            const int index = combo->findText(text);
            ASSERT_GE(index, 0) << text.toStdString();
            QTest::keyClick(combo, Qt::Key_Home);
            for (int i = 0; i < index; ++i)
                QTest::keyClick(combo, Qt::Key_Down);
            QTest::keyClick(combo, Qt::Key_Return);
            return;
        }
        editor = combo->lineEdit();
    }
    // An ASSERT inside a helper returns only from the helper; the failure is recorded and the test
    // continues.
    ASSERT_NE(editor, nullptr) << "no editor in row " << row << " column " << column;
    auto* line = static_cast<QLineEdit*>(editor);
    // Selecting all first makes the typed text replace the cell's current content instead of
    // appending to it.
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

QString Cell(Topic_Grid_View* grid, int row, int column)
{
    return grid->model()->index(row - 1, column).data(Qt::EditRole).toString();
}

// "0x0028 Eth_IP_Address = 192.168.2.205" by name; a name that repeats
// (one per topic row) keeps every value in order.
QMultiMap<QString, QString> Fields(const Bank_Dump& dump)
{
    // Lines that do not match are skipped; the name must contain no spaces, and the value is
    // everything after " = ".
    static const QRegularExpression line(QStringLiteral("^0x[0-9A-Fa-f]+ (\\S+) = (.*)$"));
    QMultiMap<QString, QString> out;
    for (const QString& l : dump.Lines) {
        const auto m = line.match(l);
        if (m.hasMatch())
            out.insert(m.captured(1), m.captured(2));
    }
    return out;
}

// A text field as "0x000800D5 -> \"broker\" (6 bytes)" or "\"PlantNet\" (8 bytes)"
// gives the text; anything else is compared as shown.
QString Shown(const QString& value)
{
    // For "\"PlantNet\" (8 bytes)" the result is PlantNet; escaped quotes and backslashes are
    // undone, and a value without quotes, such as "3", is returned unchanged.
    static const QRegularExpression text(QStringLiteral("^(?:0x[0-9A-F]+ -> )?\"(.*)\" \\(\\d+ bytes\\)$"));
    const auto m = text.match(value);
    if (!m.hasMatch())
        return value;
    return m.captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\"")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

QString One(const QMultiMap<QString, QString>& fields, const QString& name)
{
    // EXPECT rather than ASSERT, so a missing or repeated name is reported and the check still
    // runs; a missing name yields an empty string, and for a repeated name QMultiMap::value gives
    // the most recently inserted value.
    EXPECT_EQ(fields.count(name), 1) << name.toStdString();
    return fields.value(name);
}

} // namespace

TEST(EndToEnd, ANewUserConfiguresAndUpdatesADevice)
{
    {
        // The probe is scoped so that it is destroyed before the window exists; the update step
        // needs an ICMP echo to the loopback address.
        Icmp_Echo_Client probe;
        if (!probe.Set_Target("127.0.0.1"))
            GTEST_SKIP() << "this system lets the test open no ICMP socket";
    }
    QTemporaryDir dir;
    const auto path = [&](const QString& name) { return dir.filePath(name); };
    // The firmware image is the maker's, never made by the tool; the updater
    // stands in for the real one.
    QDir(dir.path()).mkpath("MASTER");
    // The update job names this file under the master folder, so it has to exist before Execute;
    // only its presence and name matter to the test.
    Write_File(path("MASTER/Dev4821.sim"), QByteArray(4096, '\x5A'));
    // The executable is placed in the folder's root under the updater's name, where the dialog
    // runs it and where the job and log later appear.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELOTA_STAND_IN), path("Ethernet_Update")));
    // No settings file exists yet, so the window starts as it does for a first-time user, with no
    // project open.
    ASSERT_FALSE(QFileInfo::exists(path("Velota.xml")));
    // This variable is set for the update step only and is removed once the update dialog has been
    // closed.
    qputenv("VELOTA_STAND_IN_CLOSE_MS", "0");

    TFVelotaFirmWare window(dir.path());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.state().Project_Open());
    // Collects every prompt shown from here on; the later size checks prove the NTP refusal was
    // the only one.
    Prompt_Recorder prompts;

    // New Configuration.
    When_Modal_Opens([&](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        Type_Into(dialog, "E_Name", "Plant 7");
        QTest::keyClick(Named<QLineEdit>(dialog, "E_Name"), Qt::Key_Return);
    });
    velota::testing::Click_Named(&window, "Btn_New");
    // The project folder takes the typed name, space included, under PROJECTS.
    ASSERT_EQ(window.state().Project_Path, path("PROJECTS/Plant 7"));

    // Set Communication: Wi-Fi station with TLS; the first OK is refused for
    // the empty poll time and the editor keeps everything typed.
    ParGen typed;
    typed.Select_Device = 1;
    typed.Eth_Conn_Device_Name = "gw-e2e";
    typed.MQTT_Server_URL = "broker.plant.lan";
    typed.MQTT_Server_Port = "8883";
    typed.MQTT_Client_ID = "velota-e2e";
    typed.WiFi_Type = 1;
    typed.WiFi_SSID = "PlantNet";
    typed.WiFi_PWD = "secret-42";
    typed.WiFi_IP4 = "150";
    typed.WiFi_IP2_IP4 = "151";
    typed.TLS_Enable = true;
    typed.NTP_Poll_Time = "3600";
    bool pargen_seen = false;
    When_Modal_Opens([&](QWidget* e) {
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->objectName(), "TFParGen");
        pargen_seen = true;
        Choose(e, "CB_Select_Device", 1);
        Type_Into(e, "E_Eth_Conn_Device_Name", typed.Eth_Conn_Device_Name);
        Type_Into(e, "E_MQTT_Server_URL", typed.MQTT_Server_URL);
        Type_Into(e, "E_MQTT_Server_Port", typed.MQTT_Server_Port);
        Type_Into(e, "E_MQTT_Client_ID", typed.MQTT_Client_ID);
        Choose(e, "CB_WiFi_Type", 1);
        Type_Into(e, "E_WiFi_SSID", typed.WiFi_SSID);
        Type_Into(e, "E_WiFi_PWD", typed.WiFi_PWD);
        Type_Into(e, "E_WiFi_IP4", typed.WiFi_IP4);
        Type_Into(e, "E_WiFi_IP2_IP4", typed.WiFi_IP2_IP4);
        auto* tls = Named<QCheckBox>(e, "CB_TLS_Enable");
        tls->setFocus();
        // Space on the focused checkbox turns TLS on by keyboard, as a user would.
        QTest::keyClick(tls, Qt::Key_Space);
        velota::testing::Click_Named(e, "Btn_OK");
        // The refused OK leaves the editor open, and its fields keep what was typed.
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(prompts.texts, QStringList {"Error NTP!! Poll Time must be between 0 and 10000000 seconds"});
        EXPECT_EQ(Named<QLineEdit>(e, "E_WiFi_SSID")->text(), typed.WiFi_SSID);
        Type_Into(e, "E_NTP_Poll_Time", typed.NTP_Poll_Time);
        velota::testing::Click_Named(e, "Btn_OK");
    });
    velota::testing::Click_Named(&window, "Btn_Set_Communication");
    ASSERT_TRUE(pargen_seen);
    // The second OK raised no further prompt.
    EXPECT_EQ(prompts.texts.size(), 1) << prompts.texts.join('\n').toStdString();

    // MQTT Set Topic: three publish rows (the third a pasted copy of the
    // second, then renamed), a template from the template editor, two
    // subscribe rows.
    const QString template_text = "{\"t\":\"$TIME$\",\"v\":$VALUE$}";
    bool topics_seen = false, template_seen = false;
    When_Modal_Opens([&](QWidget* t) {
        ASSERT_NE(t, nullptr);
        topics_seen = true;
        auto* pub = t->findChild<Topic_Grid_View*>("ACG_Pub");
        auto* sub = t->findChild<Topic_Grid_View*>("ACG_Sub");
        ASSERT_NE(pub, nullptr);
        ASSERT_NE(sub, nullptr);
        Type_Cell(pub, 1, Pub_Topic, "plant/7/temp");
        Type_Cell(pub, 1, Pub_QoS, "1");
        Type_Cell(pub, 1, Pub_IP, "127.0.0.1");
        Type_Cell(pub, 1, Pub_Mnemonic, "temperature");
        Type_Cell(pub, 2, Pub_Topic, "plant/7/flow");
        Type_Cell(pub, 2, Pub_QoS, "2");
        Go_To(pub, 2, Pub_Retained);
        // Space on the Retained cell toggles it; the file then shows "Y" and bank2 shows 1.
        QTest::keyClick(pub, Qt::Key_Space);
        Type_Cell(pub, 2, Pub_IP, "127.0.0.2");
        Type_Cell(pub, 2, Pub_Mnemonic, "flow");
        Go_To(pub, 2, Pub_Topic);
        // Row 2 is copied whole and pasted into row 3; only the topic is changed afterwards, so
        // QoS, Retained, IP and mnemonic must carry over.
        velota::testing::Click_Named(t, "Btn_Copy_Row");
        Go_To(pub, 3, Pub_Topic);
        velota::testing::Click_Named(t, "Btn_Paste_Row");
        EXPECT_EQ(Cell(pub, 3, Pub_IP), "127.0.0.2");
        Type_Cell(pub, 3, Pub_Topic, "plant/7/flow/copy");

        // The template editor is a second modal, so its handler is registered before the
        // double-click that opens it.
        When_Modal_Opens([&](QWidget* editor) {
            auto* te = qobject_cast<TFTopicTemplate*>(editor);
            ASSERT_NE(te, nullptr);
            template_seen = true;
            te->RE_TopicTemplate->selectAll();
            QTest::keyClicks(te->RE_TopicTemplate, template_text);
            velota::testing::Click_Named(te, "Btn_OK");
        });
        Go_To(pub, 1, Pub_Template);
        const QRect cell = pub->visualRect(pub->model()->index(0, Pub_Template));
        // The single click selects the cell before the double-click opens the template editor on
        // it.
        QTest::mouseClick(pub->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(pub->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(Cell(pub, 1, Pub_Template), template_text);

        Type_Cell(sub, 1, Sub_Topic, "plant/7/cmd");
        Type_Cell(sub, 1, Sub_QoS, "1");
        Type_Cell(sub, 1, Sub_IP, "127.0.0.1");
        Type_Cell(sub, 1, Sub_Port, "502");
        // EthType is picked from a fixed list; the bank later stores it as "1 (UDP)".
        Type_Cell(sub, 1, Sub_EthType, "UDP");
        Type_Cell(sub, 1, Sub_Mnemonic, "command");
        Type_Cell(sub, 2, Sub_Topic, "plant/7/set");
        Type_Cell(sub, 2, Sub_QoS, "0");
        Type_Cell(sub, 2, Sub_IP, "127.0.0.3");
        Type_Cell(sub, 2, Sub_Port, "503");
        Type_Cell(sub, 2, Sub_EthType, "TCP");
        Type_Cell(sub, 2, Sub_Mnemonic, "setpoint");
        velota::testing::Click_Named(t, "Btn_OK");
    });
    velota::testing::Click_Named(&window, "Btn_MQTT_Set_Topic");
    ASSERT_TRUE(topics_seen);
    EXPECT_TRUE(template_seen);
    EXPECT_EQ(prompts.texts.size(), 1) << prompts.texts.join('\n').toStdString();

    // Update Device UDP to the loopback address.
    bool boot_seen = false;
    When_Modal_Opens([&](QWidget* boot) {
        ASSERT_NE(boot, nullptr);
        boot_seen = true;
        // The fields may come prefilled, so they are cleared before the address is typed.
        for (const char* name : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
            Named<QLineEdit>(boot, name)->clear();
        auto* first = Named<QLineEdit>(boot, "E_IP1");
        first->setFocus();
        QTest::keyClicks(first, "127");
        // Each part is sent to whatever widget has focus, so the test depends on the period moving
        // focus into the next address field, giving 127.0.0.1.
        for (const char* part : {"0", "0", "1"}) {
            QTest::keyClick(boot->focusWidget(), Qt::Key_Period);
            QTest::keyClicks(boot->focusWidget(), part);
        }
        // Execute runs the reachability check, writes the job and runs the updater before
        // returning; Cancel then closes the dialog.
        velota::testing::Click_Named(boot, "Btn_Execute");
        velota::testing::Click_Named(boot, "Btn_Cancel");
    });
    velota::testing::Click_Named(&window, "Btn_Update_Device");
    ASSERT_TRUE(boot_seen);
    // Closing the main window writes the settings checked below.
    velota::testing::Click_Named(&window, "Btn_Close");
    qunsetenv("VELOTA_STAND_IN_CLOSE_MS");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(prompts.texts.size(), 1) << prompts.texts.join('\n').toStdString();

    // The settings file.
    const QByteArray settings = Read_File(path("Velota.xml"));
    EXPECT_TRUE(settings.contains("<projectname>Plant 7</projectname>")) << settings.constData();
    // The address used for the update is saved as the last one.
    EXPECT_TRUE(settings.contains("<ipaddress>127.0.0.1</ipaddress>")) << settings.constData();
    // English is stored because no language had ever been chosen.
    EXPECT_TRUE(settings.contains("<language>English</language>")) << settings.constData();

    // The parameter file: what was typed over the defaults, nothing else.
    const QString project = path("PROJECTS/Plant 7");
    QString error;
    // Splitting at each tag boundary makes a mismatch show line by line in the failure message.
    EXPECT_EQ(ParGen_Document(Read_ParGen(project + "/ParGen.xml", &error)).replace("><", ">\n<").toStdString(),
        ParGen_Document(typed).replace("><", ">\n<").toStdString());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    // The topic file.
    Topic_Tables topics;
    ASSERT_TRUE(Load_Topic_Tables(project + "/MQTT_Set_Topic.xml", topics, &error)) << error.toStdString();
    ASSERT_EQ(topics.Publish.size(), 3);
    ASSERT_EQ(topics.Subscribe.size(), 2);
    EXPECT_EQ(topics.Publish[0].Topic, "plant/7/temp");
    EXPECT_EQ(topics.Publish[0].QoS, "1");
    EXPECT_EQ(topics.Publish[0].Template, template_text);
    EXPECT_EQ(topics.Publish[1].Retained, "Y");
    EXPECT_EQ(topics.Publish[2].Topic, "plant/7/flow/copy");
    EXPECT_EQ(topics.Publish[2].QoS, topics.Publish[1].QoS);
    EXPECT_EQ(topics.Publish[2].Retained, "Y");
    EXPECT_EQ(topics.Publish[2].IPAddress, "127.0.0.2");
    EXPECT_EQ(topics.Publish[2].Mnemonic, "flow");
    EXPECT_EQ(topics.Subscribe[0].EthType, "UDP");
    EXPECT_EQ(topics.Subscribe[1].Port, "503");

    // The banks, decoded.
    const Bank_Dump bank1 = Dump_Bank(Read_File(project + "/bin/bank1.bin"));
    // Problems lists what could not be decoded, shown when the bank is not Ok.
    ASSERT_TRUE(bank1.Ok()) << bank1.Problems.join('\n').toStdString();
    EXPECT_EQ(bank1.Kind, Bank_Kind::Bank1);
    const Bank_Dump bank2 = Dump_Bank(Read_File(project + "/bin/bank2.bin"));
    ASSERT_TRUE(bank2.Ok()) << bank2.Problems.join('\n').toStdString();
    EXPECT_EQ(bank2.Kind, Bank_Kind::Bank2);
    const auto one = Fields(bank1), two = Fields(bank2);
    struct Field {
        const QMultiMap<QString, QString>& bank;
        const char* name;
        QString value; // a number or address as shown, or the text stored
    };
    const Field expected[] = {
        {one, "Device_Name", typed.Eth_Conn_Device_Name},
        {one, "WiFi_Mode", "1"},
        {one, "WiFi_SSID_Text", typed.WiFi_SSID},
        {one, "WiFi_Password_Text", typed.WiFi_PWD},
        {one, "WiFi_IP_Address", "192.168.0." + typed.WiFi_IP4},
        {one, "WiFi_IP2_Address", "192.168.0." + typed.WiFi_IP2_IP4},
        {two, "Server_Address_Add", typed.MQTT_Server_URL},
        {two, "Server_Port", typed.MQTT_Server_Port},
        {two, "Connect_Data.ClientID", typed.MQTT_Client_ID},
        {two, "TLS_Flag", "1"},
        {two, "NTP_Server_Poll", typed.NTP_Poll_Time},
        {two, "Publish_Topic_Count", "3"},
        {two, "Topic_Filter_Count", "2"},
        {two, "publish[1].Publish_Topic", "plant/7/temp"},
        {two, "publish[1].Desc_Add", "temperature"},
        {two, "publish[1].QoS", "1"},
        {two, "publish[1].Retained", "0"},
        {two, "publish[1].Output_Template_Add", template_text},
        {two, "publish[1].Source_IP_Address", "127.0.0.1"},
        {two, "publish[2].Publish_Topic", "plant/7/flow"},
        {two, "publish[2].Retained", "1"},
        {two, "publish[2].QoS", "2"},
        {two, "publish[3].Publish_Topic", "plant/7/flow/copy"},
        {two, "publish[3].Desc_Add", "flow"},
        {two, "publish[3].Retained", "1"},
        {two, "publish[3].QoS", "2"},
        {two, "publish[3].Source_IP_Address", "127.0.0.2"},
        {two, "subscribe[1].Topic", "plant/7/cmd"},
        {two, "subscribe[1].QoS", "1"},
        {two, "subscribe[1].IP_Address", "127.0.0.1"},
        {two, "subscribe[1].Port", "502"},
        {two, "subscribe[1].Proto", "1 (UDP)"},
        {two, "subscribe[2].Topic", "plant/7/set"},
        {two, "subscribe[2].QoS", "0"},
        {two, "subscribe[2].IP_Address", "127.0.0.3"},
        {two, "subscribe[2].Port", "503"},
        {two, "subscribe[2].Proto", "0 (TCP)"},
    };
    // Each name must appear exactly once in its bank, and quoted texts are compared without their
    // quoting and byte count.
    for (const Field& f : expected)
        EXPECT_EQ(Shown(One(f.bank, f.name)), f.value) << f.name;

    // The job file.
    const QByteArray job = Read_File(path("Ethernet_Update.xml"));
    // The address is written into the job exactly as it was typed in the fields.
    EXPECT_TRUE(job.contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>")) << job.constData();
    // The default option includes the configuration, so both bank files of the new project are
    // named in the job.
    EXPECT_TRUE(job.contains(QFile::encodeName(project + "/bin/bank1.bin"))) << job.constData();
    EXPECT_TRUE(job.contains(QFile::encodeName(project + "/bin/bank2.bin"))) << job.constData();
    const QString log = QString::fromUtf8(Read_File(path("Ethernet_Update.log")));
    // The updater writes this log beside itself; the test requires the line saying every operation
    // would be valid.
    EXPECT_TRUE(log.contains("Result: every operation would be valid.")) << log.toStdString();
}
