// Update Device UDP from the main window, end to end: compile, the update
// dialog, the check against the loopback address and the stand-in updater.

#include "app/tfvelotafirmware.h"
#include "support/widgets.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/prompt_recorder.h"
#include "update/icmp_echo_client.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace velota;
using velota::testing::Prompt_Recorder;
using velota::testing::Read_File;
using velota::testing::When_Modal_Opens;
using velota::testing::Write_File;

namespace {

struct Workspace {
    QTemporaryDir dir;
    Workspace()
    {
        QDir(dir.path()).mkpath("PROJECTS/Plant/bin");
        QDir(dir.path()).mkpath("MASTER");
        Write_File(dir.filePath("MASTER/Dev4821.sim"), QByteArray(4096, '\x5A'));
        Write_File(dir.filePath("Velota.xml"), "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>");
        // These ParGen values are what the first test later finds in the compiled banks: 77 at
        // byte 0x2B of bank1 and "broker.local" inside bank2.
        Write_File(dir.filePath("PROJECTS/Plant/ParGen.xml"),
            "<Par_Gen><MQTT_Server_URL>broker.local</MQTT_Server_URL><Ethernet_IP4>77</Ethernet_IP4>"
            "<NTP_Poll_Time>0</NTP_Poll_Time></Par_Gen>");
        QFile::copy(QStringLiteral(VELOTA_STAND_IN), dir.filePath("Ethernet_Update"));
    }
    QString path(const char* name) const { return dir.filePath(name); }
};

} // namespace

TEST(UpdateDevice, CompilesChecksAndRunsTheUpdater)
{
    {
        // The probe lives in its own block, so its socket is closed before the window starts; if
        // no ICMP socket can be opened the whole test is skipped rather than failed.
        Icmp_Echo_Client probe;
        if (!probe.Set_Target("127.0.0.1"))
            GTEST_SKIP() << "this system lets the test open no ICMP socket";
    }
    Workspace ws;
    // Set only around the click below and unset right after it, so later tests do not inherit it.
    qputenv("VELOTA_STAND_IN_CLOSE_MS", "0");
    TFVelotaFirmWare window(ws.dir.path());
    window.show();
    // The Workspace's settings name Plant as the last project; the update is only asked for once
    // that project is open.
    ASSERT_TRUE(window.state().Project_Open());
    Prompt_Recorder prompts;

    bool dialog_seen = false;
    // The handler drives the modal update dialog while the click on Btn_Update_Device is still in
    // progress, so the checks after that click see what the dialog did.
    When_Modal_Opens([&](QWidget* boot) {
        ASSERT_NE(boot, nullptr);
        dialog_seen = true;
        // The banks are on disk before the dialog opens.
        EXPECT_EQ(Read_File(ws.path("PROJECTS/Plant/bin/bank1.bin")).size(), 2048);
        auto* first = boot->findChild<QLineEdit*>("E_IP1");
        // All four address fields are cleared first, so the typed digits replace whatever the
        // dialog put in them instead of being added to it.
        for (const char* name : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
            boot->findChild<QLineEdit*>(name)->clear();
        first->setFocus();
        // The point key moves on to the next field as the user types.
        QTest::keyClicks(first, "127");
        // After "127", each period moves focus to the next field, so focusWidget() is read again
        // every time: 127, 0, 0 and 1 land in E_IP1 to E_IP4 in turn.
        for (const char* part : {"0", "0", "1"}) {
            QTest::keyClick(boot->focusWidget(), Qt::Key_Period);
            QTest::keyClicks(boot->focusWidget(), part);
        }
        // Execute runs the check and the updater; Cancel then closes the dialog so the click on
        // the main window can return.
        velota::testing::Click_Named(boot, "Btn_Execute");
        velota::testing::Click_Named(boot, "Btn_Cancel");
    });
    velota::testing::Click_Named(window, "Btn_Update_Device");
    qunsetenv("VELOTA_STAND_IN_CLOSE_MS");

    ASSERT_TRUE(dialog_seen);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join('\n').toStdString();
    EXPECT_EQ(window.state().Device_IP, "127.0.0.1");
    const QByteArray bank1 = Read_File(ws.path("PROJECTS/Plant/bin/bank1.bin"));
    ASSERT_EQ(bank1.size(), 2048);
    // 0x2B is byte 43 of bank1, which must hold the 77 given as Ethernet_IP4.
    EXPECT_EQ(uchar(bank1[0x2B]), 77); // last byte of the cable address
    EXPECT_TRUE(Read_File(ws.path("PROJECTS/Plant/bin/bank2.bin")).contains("broker.local"));
    const QByteArray job = Read_File(ws.path("Ethernet_Update.xml"));
    EXPECT_TRUE(job.contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>")) << job.constData();
    const QString log = QString::fromUtf8(Read_File(ws.path("Ethernet_Update.log")));
    EXPECT_TRUE(log.contains("Result: every operation would be valid.")) << log.toStdString();
}

TEST(UpdateDevice, AFailedCompileIsReportedAndOpensNothing)
{
    Workspace ws;
    Write_File(ws.path("PROJECTS/Plant/bin/bank1.bin"), "previous 1");
    Write_File(ws.path("PROJECTS/Plant/bin/bank2.bin"), "previous 2");
    // The topic file stops after its row with no closing tags, so it cannot be read and the
    // compile fails before anything is written.
    Write_File(ws.path("PROJECTS/Plant/MQTT_Set_Topic.xml"), "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"t\"/>");
    TFVelotaFirmWare window(ws.dir.path());
    window.show();
    Prompt_Recorder prompts;
    velota::testing::Click_Named(window, "Btn_Update_Device");

    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].kind, Prompt_Kind::Error);
    EXPECT_TRUE(prompts.texts[0].contains("MQTT_Set_Topic.xml")) << prompts.texts[0].toStdString();
    EXPECT_EQ(Read_File(ws.path("PROJECTS/Plant/bin/bank1.bin")), QByteArray("previous 1"));
    EXPECT_EQ(Read_File(ws.path("PROJECTS/Plant/bin/bank2.bin")), QByteArray("previous 2"));
    EXPECT_FALSE(QFile::exists(ws.path("Ethernet_Update.xml")));
}
