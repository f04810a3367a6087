#include "state/run_state.h"
#include "state/title_panel.h"
#include "lang/message_table.h"
#include "params/collapsible_panel.h"
#include "params/tfpargen.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/prompt_recorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace velota;
using velota::testing::Prompt_Recorder;
using velota::testing::Read_File;
using velota::testing::When_Modal_Opens;
using velota::testing::Write_File;

namespace {

// Element by element, so that a failure names the fields that differ.
std::string Document(const ParGen& p)
{
    return ParGen_Document(p).replace("><", ">\n<").toStdString();
}

template <typename W>
W* Find(const QWidget& parent, const QString& name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

struct Editor {
    QTemporaryDir dir;
    Run_State state;
    std::unique_ptr<TFParGen> editor;

    Editor()
    {
        state.Project_Path = dir.path();
        Set_Files(state);
        editor = std::make_unique<TFParGen>(state);
    }

    TFParGen& w() { return *editor; }
    QLineEdit* edit(const char* name) { return Find<QLineEdit>(w(), QLatin1String(name)); }
    QComboBox* list(const char* name) { return Find<QComboBox>(w(), QLatin1String(name)); }
    QCheckBox* check(const char* name) { return Find<QCheckBox>(w(), QLatin1String(name)); }
    Collapsible_Panel* panel(const char* name) { return Find<Collapsible_Panel>(w(), QLatin1String(name)); }
    bool shown(const char* name) { return Find<QWidget>(w(), QLatin1String(name))->isVisibleTo(&w()); }
    QString file() const { return state.Files.ParGen_File; }

    void Show()
    {
        ASSERT_TRUE(w().Fill_From_File());
        w().show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    }
};

// Closes whatever modal window is open when the event loop next runs, and
// tells whether there was one; unlike a bare single shot it cannot outlive
// the test that armed it.
struct Modal_Guard {
    QTimer timer;
    bool opened = false;
    Modal_Guard()
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = true;
                w->close();
            }
        });
        timer.start(0);
    }
};

TEST(TFParGen, UplinkTypeGovernsTheWiFiAndMobilePanels)
{
    Editor e;
    e.Show();
    struct Row {
        int uplink;
        bool wifi, gsm, dhcp_wifi;
    };
    for (const Row& r : {Row {1, true, false, true}, Row {2, false, true, false}, Row {0, false, false, false},
             Row {1, true, false, true}}) {
        SCOPED_TRACE(r.uplink);
        e.list("CB_Select_Device")->setCurrentIndex(r.uplink);
        EXPECT_EQ(e.panel("CP_WiFi2")->isEnabled(), r.wifi);
        EXPECT_EQ(e.panel("CP_WiFi2")->Expanded(), r.wifi);
        EXPECT_EQ(e.panel("CP_GSM_GPRS")->isEnabled(), r.gsm);
        EXPECT_EQ(e.panel("CP_GSM_GPRS")->Expanded(), r.gsm);
        EXPECT_EQ(e.check("CB_Eth_Conn_DHCP_WiFi")->isEnabled(), r.dhcp_wifi);
    }

    // Folded by hand, the Wi-Fi panel opens again at the next layout pass.
    QTest::mouseClick(e.panel("CP_WiFi2")->Caption_Bar(), Qt::LeftButton);
    EXPECT_FALSE(e.panel("CP_WiFi2")->Expanded());
    e.check("CB_MQTT_WillFlag")->click();
    EXPECT_TRUE(e.panel("CP_WiFi2")->Expanded());
    EXPECT_TRUE(e.shown("E_MQTT_Will_Topic_Name"));

    // A disabled panel cannot be unfolded.
    QTest::mouseClick(e.panel("CP_GSM_GPRS")->Caption_Bar(), Qt::LeftButton);
    EXPECT_FALSE(e.panel("CP_GSM_GPRS")->Expanded());
}

TEST(TFParGen, PanelsOneToSixKeepTheirFoldAcrossShowsWhileValuesReload)
{
    Editor e;
    ParGen stored;
    stored.Eth_Conn_Device_Name = "stored";
    ASSERT_TRUE(Write_ParGen(e.file(), stored));

    e.Show();
    QTest::mouseClick(e.panel("CP_MQTT")->Caption_Bar(), Qt::LeftButton);
    e.edit("E_Eth_Conn_Device_Name")->setText("typed, then cancelled");
    QTest::mouseClick(Find<QPushButton>(e.w(), "Btn_Cancel"), Qt::LeftButton);
    EXPECT_FALSE(e.w().isVisible());
    EXPECT_EQ(Read_ParGen(e.file()), stored);

    e.Show();
    EXPECT_FALSE(e.panel("CP_MQTT")->Expanded());
    EXPECT_TRUE(e.panel("CP_NTP")->Expanded());
    EXPECT_EQ(e.edit("E_Eth_Conn_Device_Name")->text(), "stored");
}

TEST(TFParGen, StationShowsTwoBlocksAndAccessPointOne)
{
    Editor e;
    e.Show();
    e.list("CB_Select_Device")->setCurrentIndex(1);
    e.list("CB_WiFi_Type")->setCurrentIndex(1);
    EXPECT_EQ(Find<QLabel>(e.w(), "L_WiFi_Block1_Heading")->text(), "IP Address 1 - MQTT");
    EXPECT_EQ(Find<QLabel>(e.w(), "L_WiFi_Block2_Heading")->text(), "IP Address 2 - Ethernet");
    for (const char* name : {"L_WiFi_Block1_Heading", "E_WiFi_IP1", "CB_WiFi_EN_Gateway", "L_WiFi_Block2_Heading",
             "E_WiFi_IP2_IP1", "E_WiFi_IP2_SM4", "E_WiFi_IP2_GAT1", "E_WiFi_PWD"})
        EXPECT_TRUE(e.shown(name)) << name;
    for (const char* name : {"CB_WiFi_Secure_Type", "CB_WiFi_EN_DHCP", "CB_WiFi_Channel"})
        EXPECT_FALSE(e.shown(name)) << name;

    // DHCP for Wi-Fi greys both blocks at once, and only them.
    e.check("CB_Eth_Conn_DHCP_WiFi")->click();
    for (const char* name : {"E_WiFi_IP1", "CB_WiFi_EN_Gateway", "E_WiFi_IP2_GAT4", "CB_WiFi_IP2_EN_Gateway"})
        EXPECT_FALSE(Find<QWidget>(e.w(), QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(e.edit("E_WiFi_SSID")->isEnabled());

    // An access point has no second block; its own addresses stay editable.
    e.list("CB_WiFi_Type")->setCurrentIndex(0);
    for (const char* name : {"L_WiFi_Block1_Heading", "L_WiFi_Block2_Heading", "E_WiFi_IP2_IP1", "E_WiFi_PWD"})
        EXPECT_FALSE(e.shown(name)) << name;
    for (const char* name : {"E_WiFi_IP1", "CB_WiFi_Secure_Type", "CB_WiFi_EN_DHCP", "CB_WiFi_Max_Client",
             "CB_WiFi_Channel"})
        EXPECT_TRUE(e.shown(name)) << name;
    EXPECT_TRUE(e.edit("E_WiFi_IP1")->isEnabled());
    e.list("CB_WiFi_Secure_Type")->setCurrentIndex(1);
    EXPECT_TRUE(e.shown("E_WiFi_PWD"));
}

TEST(TFParGen, PointKeyMovesAlongTheAddressChain)
{
    Editor e;
    e.Show();
    const std::pair<const char*, const char*> cases[] = {
        {"E_Ethernet_IP4", "E_Ethernet_SM1"},
        {"E_Ethernet_GAT4", "E_Ethernet_GAT4"}, // the end of its chain
        {"E_Eth_Conn_Primary_DNS4", "E_Eth_Conn_Secondary_DNS1"},
    };
    for (const auto& [field, focus_after] : cases) {
        QLineEdit* from = e.edit(field);
        const QString before = from->text();
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Period);
        EXPECT_EQ(from->text(), before) << field;
        EXPECT_EQ(e.w().focusWidget(), e.edit(focus_after)) << field;
    }

    // Other keys are left alone in an address byte, and a point is a point
    // elsewhere.
    e.edit("E_Ethernet_IP1")->clear();
    QTest::keyClicks(e.edit("E_Ethernet_IP1"), "1x");
    EXPECT_EQ(e.edit("E_Ethernet_IP1")->text(), "1x");
    e.edit("E_MQTT_Server_URL")->clear();
    QTest::keyClicks(e.edit("E_MQTT_Server_URL"), "a.b");
    EXPECT_EQ(e.edit("E_MQTT_Server_URL")->text(), "a.b");
}

TEST(TFParGen, TypingLimitsBindTypingButNotStoredValues)
{
    Editor e;
    ParGen stored;
    stored.Eth_Conn_Device_Name = QString(40, 'n');
    stored.GSM_GPRS_PIN = "12ab";
    stored.Select_Device = 2;
    ASSERT_TRUE(Write_ParGen(e.file(), stored));
    e.Show();
    // What the file held passes through the editor unchanged.
    EXPECT_EQ(e.w().Current_Values(), stored);

    struct Case {
        const char* field;
        QString typed;
        QString kept;
    };
    for (const Case& c : {Case {"E_GSM_GPRS_PIN", "12a3.4-56789", "12345678"},
             Case {"E_Eth_Conn_Device_Name", QString(35, 'd'), QString(31, 'd')},
             Case {"E_GSM_GPRS_USERNAME", QString(40, 'u'), QString(32, 'u')},
             Case {"E_GSM_GPRS_PASSWORD", QString(40, 'p'), QString(32, 'p')},
             Case {"E_MQTT_Client_ID", QString(80, 'c'), QString(80, 'c')}}) {
        e.edit(c.field)->clear();
        QTest::keyClicks(e.edit(c.field), c.typed);
        EXPECT_EQ(e.edit(c.field)->text(), c.kept) << c.field;
    }
}

TEST(TFParGen, FailingOkShowsTheMessageAndWritesNothing)
{
    Editor e;
    Prompt_Recorder prompts;
    bool seen = false;
    When_Modal_Opens([&](QWidget* dialog) {
        ASSERT_EQ(dialog, &e.w());
        seen = true;
        e.edit("E_MQTT_Client_ID")->setText("typed");
        // A new project's poll time is empty.
        QTest::mouseClick(Find<QPushButton>(e.w(), "Btn_OK"), Qt::LeftButton);
        EXPECT_TRUE(e.w().isVisible());
        EXPECT_EQ(e.edit("E_MQTT_Client_ID")->text(), "typed");
        e.w().close();
    });
    EXPECT_EQ(e.w().exec(), QDialog::Rejected);
    ASSERT_TRUE(seen);
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].kind, Prompt_Kind::Error);
    EXPECT_EQ(prompts.prompts[0].buttons, Prompt_Buttons::Ok);
    EXPECT_EQ(prompts.texts[0], "Error NTP!! Poll Time must be between 0 and 10000000 seconds");
    EXPECT_FALSE(QFileInfo::exists(e.file()));
}

// The case: a bad secondary DNS byte of the cable connection, its
// panel folded and the stack scrolled to the top.
TEST(TFParGen, RefusedOkLeadsToTheFieldAndMarksItUntilEdited)
{
    Editor e;
    Prompt_Recorder prompts;
    e.Show();
    e.edit("E_NTP_Poll_Time")->setText("0");
    e.edit("E_MQTT_Server_URL")->setText("broker.local");
    e.check("CB_Eth_Conn_Enable_DNS")->setChecked(true);
    e.edit("E_Eth_Conn_Secondary_DNS3")->setText("300");
    e.panel("CP_Ethernet_Connection")->Set_Expanded(false);
    auto* stack = Find<QScrollArea>(e.w(), "CPG");
    stack->verticalScrollBar()->setValue(stack->verticalScrollBar()->maximum());

    e.w().Btn_OKClick();
    ASSERT_EQ(prompts.texts.size(), 1u);
    EXPECT_EQ(prompts.texts[0], "Error DNS (Cable Connection)!! Secondary DNS 3 must be between 0 and 255");
    QLineEdit* field = e.edit("E_Eth_Conn_Secondary_DNS3");
    EXPECT_TRUE(e.panel("CP_Ethernet_Connection")->Expanded());
    EXPECT_EQ(e.w().Refused_Field(), field);
    EXPECT_TRUE(field->property("refused").toBool());
    EXPECT_TRUE(field->hasFocus());
    const QRect on_screen(field->mapTo(stack->viewport(), QPoint(0, 0)), field->size());
    EXPECT_TRUE(stack->viewport()->rect().contains(on_screen)) << on_screen.y();
    EXPECT_FALSE(QFileInfo::exists(e.file()));

    // A fresh value is not yet a checked one: the mark stays until the user
    // edits, whatever the code fills in.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(field->property("refused").toBool());
    EXPECT_EQ(e.w().Refused_Field(), nullptr);
}

// Every secret is masked at opening and shown only on request; what is
// stored comes back unchanged either way.
TEST(TFParGen, SecretsAreMaskedUntilShownAndKeepTheirValues)
{
    Editor e;
    ParGen stored;
    stored.WiFi_PWD = "wifi secret";
    stored.TLS_Client_Auth_Key_Password = "key secret";
    stored.GSM_GPRS_PASSWORD = "apn secret";
    stored.GSM_GPRS_PIN = "1234";
    stored.MQTT_Password = "broker secret";
    ASSERT_TRUE(Write_ParGen(e.file(), stored));
    e.Show();
    for (const char* name : {"WiFi_PWD", "TLS_Client_Auth_Key_Password", "GSM_GPRS_PASSWORD", "GSM_GPRS_PIN"}) {
        QLineEdit* field = e.edit((QByteArray("E_") + name).constData());
        auto* show = Find<QToolButton>(e.w(), QStringLiteral("Btn_Show_") + QLatin1String(name));
        ASSERT_TRUE(field && show) << name;
        EXPECT_EQ(field->echoMode(), QLineEdit::Password) << name;
        EXPECT_TRUE(show->isCheckable());
        EXPECT_FALSE(show->toolTip().isEmpty());
        EXPECT_TRUE(show->accessibleName().startsWith("Show ")) << show->accessibleName().toStdString();
        // Some rows are hidden or disabled with these values: toggled directly.
        show->setChecked(true);
        EXPECT_EQ(field->echoMode(), QLineEdit::Normal) << name;
        show->setChecked(false);
        EXPECT_EQ(field->echoMode(), QLineEdit::Password) << name;
    }

    // The broker password is a text box: a masked field stands in for it
    // and edits it, until the text is shown.
    auto* memo = Find<QPlainTextEdit>(e.w(), "RE_MQTT_Password");
    QLineEdit* masked = e.edit("E_MQTT_Password_Masked");
    auto* show = Find<QToolButton>(e.w(), "Btn_Show_MQTT_Password");
    ASSERT_TRUE(memo && masked && show);
    EXPECT_FALSE(memo->isVisibleTo(&e.w()));
    EXPECT_TRUE(masked->isVisibleTo(&e.w()));
    EXPECT_EQ(masked->echoMode(), QLineEdit::Password);
    EXPECT_EQ(masked->text(), "broker secret");
    masked->selectAll();
    QTest::keyClicks(masked, "typed");
    EXPECT_EQ(e.w().Current_Values().MQTT_Password, "typed");
    show->click();
    EXPECT_TRUE(memo->isVisibleTo(&e.w()));
    EXPECT_FALSE(masked->isVisibleTo(&e.w()));
    // A password with a line break cannot be typed in the one-line stand-in.
    memo->setPlainText("line one\nline two");
    show->click();
    EXPECT_TRUE(masked->isReadOnly());
    QTest::keyClicks(masked, "x");
    EXPECT_EQ(e.w().Current_Values().MQTT_Password, "line one\nline two");

    // The client key is masked too, above its file button, and keeps its text.
    QLineEdit* key = e.edit("E_TLS_Client_Auth_Key_Masked");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    auto* key_memo = Find<QPlainTextEdit>(e.w(), "RE_TLS_Client_Auth_Key");
    key_memo->setPlainText("-----BEGIN PRIVATE KEY-----\nabc\n-----END PRIVATE KEY-----");
    EXPECT_TRUE(key->isReadOnly());
    EXPECT_EQ(e.w().Current_Values().TLS_Client_Auth_Key, "-----BEGIN PRIVATE KEY-----\nabc\n-----END PRIVATE KEY-----");

    e.w().Fill(stored);
    EXPECT_EQ(Document(e.w().Current_Values()), Document(stored));
}

TEST(TFParGen, PassingOkWritesWhatWasTyped)
{
    Editor e;
    Prompt_Recorder prompts;
    ParGen expected;
    expected.Select_Device = 1;
    expected.Eth_Conn_Device_Name = "gw-7";
    expected.Eth_Conn_Enable_DNS = true;
    expected.Eth_Conn_Primary_DNS3 = "4";
    expected.MQTT_Password = "line one\nline two";
    expected.Ethernet_IP4 = "12";
    expected.Ethernet_SM1 = "254";
    expected.WiFi_Type = 1;
    expected.WiFi_IP2_EN_Gateway = true;
    expected.WiFi_Channel = 0;
    expected.TLS_Enable = true;
    expected.NTP_Poll_Time = "0";
    expected.MQTT_Server_URL = "b";
    expected.GSM_GPRS_AUTHTYPE = "CHAP";

    When_Modal_Opens([&](QWidget*) {
        e.list("CB_Select_Device")->setCurrentIndex(1);
        QTest::keyClicks(e.edit("E_Eth_Conn_Device_Name"), "gw-7");
        e.check("CB_Eth_Conn_Enable_DNS")->click();
        e.edit("E_Eth_Conn_Primary_DNS3")->setText("4");
        auto* password = Find<QPlainTextEdit>(e.w(), "RE_MQTT_Password");
        QTest::keyClicks(password, "line one");
        QTest::keyClick(password, Qt::Key_Return);
        QTest::keyClicks(password, "line two");
        QTest::keyClick(e.edit("E_Ethernet_IP4"), Qt::Key_Backspace); // 10 becomes 1
        QTest::keyClicks(e.edit("E_Ethernet_IP4"), "2");
        QTest::keyClick(e.edit("E_Ethernet_IP4"), Qt::Key_Period); // on to the mask
        e.edit("E_Ethernet_SM1")->setText("254");
        e.list("CB_WiFi_Type")->setCurrentIndex(1);
        e.check("CB_WiFi_IP2_EN_Gateway")->click();
        e.list("CB_WiFi_Channel")->setCurrentIndex(0);
        e.check("CB_TLS_Enable")->click();
        QTest::keyClicks(e.edit("E_NTP_Poll_Time"), "0");
        e.edit("E_MQTT_Server_URL")->setText("b");
        e.list("CB_GSM_GPRS_AUTHTYPE")->setCurrentIndex(2);
        QTest::mouseClick(Find<QPushButton>(e.w(), "Btn_OK"), Qt::LeftButton);
    });
    EXPECT_EQ(e.w().exec(), QDialog::Accepted);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join('|').toStdString();
    QString error;
    EXPECT_EQ(Document(Read_ParGen(e.file(), &error)), Document(expected));
    EXPECT_TRUE(error.isEmpty());
}

TEST(TFParGen, AWriteThatFailsIsShownAndTheEditorStaysOpen)
{
    Editor e;
    e.state.Files.ParGen_File = e.dir.filePath("gone/ParGen.xml");
    Prompt_Recorder prompts;
    ASSERT_TRUE(e.w().Fill_From_File());
    e.edit("E_NTP_Poll_Time")->setText("0");
    e.edit("E_MQTT_Server_URL")->setText("b");
    e.w().show();
    e.w().Btn_OKClick();
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_TRUE(prompts.texts[0].contains(e.state.Files.ParGen_File)) << prompts.texts[0].toStdString();
    EXPECT_TRUE(e.w().isVisible());
}

TEST(TFParGen, AFileThatIsNotAProjectFileKeepsTheEditorShut)
{
    Editor e;
    const QByteArray broken = "<Par_Gen><Ethernet_IP1>10</Par_Gen>";
    Write_File(e.file(), broken);
    Prompt_Recorder prompts;
    Modal_Guard guard;
    EXPECT_EQ(e.w().exec(), QDialog::Rejected);
    QApplication::processEvents();
    EXPECT_FALSE(guard.opened);
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_EQ(prompts.prompts[0].kind, Prompt_Kind::Error);
    EXPECT_TRUE(prompts.texts[0].contains(e.file()) && prompts.texts[0].contains("not a valid XML"))
        << prompts.texts[0].toStdString();
    EXPECT_EQ(Read_File(e.file()), broken);
}

TEST(TFParGen, LanguageChangeKeepsPanelCaptionsAndRefillsTranslatedLists)
{
    Editor e;
    e.Show();
    e.list("CB_WiFi_Type")->setCurrentIndex(1);
    e.list("CB_Select_Device")->setCurrentIndex(2);
    Messages().set_text(428, "Courrier");
    Messages().set_text(429, "Adresse du serveur");
    Messages().set_text(5104, "Client");
    e.w().Set_Lang();
    const QString wifi_type = e.list("CB_WiFi_Type")->itemText(1);
    const int wifi_index = e.list("CB_WiFi_Type")->currentIndex();
    Messages().Build_Message_Table();

    EXPECT_EQ(e.panel("CP_MQTT")->Caption(), "3. MQTT");
    EXPECT_EQ(Find<QLabel>(e.w(), "L_MQTT_Server_URL")->text(), "Adresse du serveur");
    EXPECT_EQ(wifi_type, "Client");
    EXPECT_EQ(wifi_index, 0);
    EXPECT_EQ(e.list("CB_Select_Device")->currentIndex(), 2);
    EXPECT_EQ(Find<QLabel>(e.w(), "L_Ethernet_TCP_Port")->text(), "TCP Port");
    EXPECT_EQ(e.edit("E_Ethernet_IP2")->toolTip(), "Insert Second byte of IP Address");
    EXPECT_EQ(e.check("CB_WiFi_EN_Gateway")->toolTip(), "Enable/disable the Default Gateway (IP1)");
    EXPECT_EQ(e.edit("E_WiFi_GAT1")->toolTip(), "Insert First byte of Default Gateway (IP1)");
    EXPECT_EQ(e.w().windowTitle(), "Set Communication");
}

TEST(TFParGen, WheelScrollsTheStackAndWidthIsFixed)
{
    Editor e;
    e.Show();
    e.w().resize(700, 420);
    QApplication::processEvents();
    EXPECT_EQ(e.w().width(), 460);
    EXPECT_EQ(e.w().height(), 420);

    QScrollBar* bar = Find<QScrollArea>(e.w(), "CPG")->verticalScrollBar();
    QComboBox* list = e.list("CB_Select_Device");
    const auto turn = [](QWidget* over, int delta) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        return QApplication::sendEvent(over, &wheel);
    };
    ASSERT_EQ(bar->value(), 0);
    turn(list, -120);
    EXPECT_EQ(bar->value(), QGuiApplication::styleHints()->wheelScrollLines() * bar->singleStep());
    EXPECT_EQ(list->currentIndex(), 0); // the list did not take the turn
    turn(list, 120);
    EXPECT_EQ(bar->value(), 0);

    // Over the title band the turn is the window's, not the stack's.
    turn(Find<Title_Panel>(e.w(), "P_Title"), -120);
    EXPECT_EQ(bar->value(), 0);
}

} // namespace
