// Every window filled in and confirmed from the keyboard alone, and every
// control named for assistive technology from its caption.
#include "app/tfvelotafirmware.h"
#include "lang/message_table.h"
#include "params/collapsible_panel.h"
#include "support/modal.h"
#include "support/prompt_recorder.h"
#include "support/widgets.h"
#include "topics/topic_grid_view.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/files.h"

using namespace velota;
using velota::testing::Prompt_Recorder;
using velota::testing::Read_File;
using velota::testing::When_Modal_Opens;
using velota::testing::Write_File;
using velota::testing::Focus;
using velota::testing::Key;
using velota::testing::On_Dialog;
using velota::testing::Tab_To;
using velota::testing::Type;

namespace {

// A workspace with projects A and B, P remembered as open.
struct Workspace {
    QTemporaryDir dir;
    Workspace(bool with_italian = false)
    {
        QDir(dir.path()).mkpath("PROJECTS/P/bin");
        QDir(dir.path()).mkpath("PROJECTS/Q");
        Write_File(dir.filePath("Velota.xml"),
            "<Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>");
        if (with_italian) {
            QDir(dir.path()).mkpath("LANGUAGE");
            QFile::copy(VELOTA_LANGUAGE_SOURCE_DIR "/Italiano.lng", dir.filePath("LANGUAGE/Italiano.lng"));
        }
    }
};

QString Name(QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("(none)");
}

// Presses Tab (or Shift+Tab) on whatever has the focus, count times, and
// lists the names of the controls reached.
QStringList Tab_Walk(QWidget* window, int count, bool back = false)
{
    QStringList reached;
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(Focus(window), back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        reached << Name(Focus(window));
    }
    return reached;
}

// Types text into whatever has the focus, one key at a time, so a key that
// opens a cell editor hands the rest to it.
// The panel of the parameter editor that holds w, by its place in the stack.
int Panel_Of(QWidget* w)
{
    static const QStringList panels = {"CP_Select_Device", "CP_Ethernet_Connection", "CP_MQTT", "CP_Ethernet", "CP_TLS",
        "CP_NTP", "CP_WiFi2", "CP_GSM_GPRS"};
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (panels.contains(p->objectName()))
            return int(panels.indexOf(p->objectName()));
    }
    return -1;
}

// Shows the window and waits until it has the keyboard.
void Show_Active(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace

TEST(Keyboard, ProjectDialogsAreFilledAndConfirmedFromTheKeys)
{
    Workspace ws;
    TFVelotaFirmWare window(ws.dir.path());
    window.show();
    Prompt_Recorder prompts;

    // The step buttons in step order.
    window.findChild<QPushButton*>("Btn_New")->setFocus();
    EXPECT_EQ(Tab_Walk(&window, 4),
        QStringList({"Btn_Open", "Btn_Set_Communication", "Btn_MQTT_Set_Topic", "Btn_Update_Device"}));

    // New: name field, OK, Cancel; Escape leaves, Return confirms.
    bool seen = false;
    On_Dialog([&](QWidget* dialog) {
        seen = true;
        EXPECT_EQ(Name(Focus(dialog)), "E_Name");
        EXPECT_EQ(Tab_Walk(dialog, 3), QStringList({"Btn_OK", "Btn_Cancel", "E_Name"}));
        Type(dialog, "Dropped");
        Key(dialog, Qt::Key_Escape);
    });
    QTest::keyClick(window.findChild<QPushButton*>("Btn_New"), Qt::Key_Space);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(QFileInfo::exists(ws.dir.filePath("PROJECTS/Dropped")));

    On_Dialog([&](QWidget* dialog) {
        Type(dialog, "Line 1");
        Key(dialog, Qt::Key_Return);
    });
    QTest::keyClick(window.findChild<QPushButton*>("Btn_New"), Qt::Key_Space);
    EXPECT_TRUE(QFileInfo(ws.dir.filePath("PROJECTS/Line 1/bin")).isDir());
    EXPECT_EQ(window.findChild<QLabel*>("L_Conf_Line2")->text(), "Line 1");

    // Open: the list, OK, Cancel; the arrows choose, Return opens.
    QString chosen;
    On_Dialog([&](QWidget* dialog) {
        EXPECT_EQ(Name(Focus(dialog)), "LB_Configurations");
        EXPECT_EQ(Tab_Walk(dialog, 3), QStringList({"Btn_OK", "Btn_Cancel", "LB_Configurations"}));
        auto* list = dialog->findChild<QListWidget*>("LB_Configurations");
        list->setCurrentRow(0);
        Key(dialog, Qt::Key_Down);
        chosen = list->currentItem()->text();
        Key(dialog, Qt::Key_Return);
    });
    QTest::keyClick(window.findChild<QPushButton*>("Btn_Open"), Qt::Key_Space);
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_EQ(window.findChild<QLabel*>("L_Conf_Line2")->text(), chosen);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join('|').toStdString();
}

// The main window's Tab chain takes in every control, the icon buttons and
// the web link too, in the order they stand on screen, and comes round.
TEST(Keyboard, MainWindowTabReachesEveryControlInScreenOrder)
{
    Workspace ws;
    TFVelotaFirmWare window(ws.dir.path());
    ASSERT_NO_FATAL_FAILURE(Show_Active(window));
    window.findChild<QPushButton*>("Btn_Information")->setFocus(Qt::TabFocusReason);
    const QStringList order {"Btn_Options", "Btn_Close", "Btn_New", "Btn_Open", "Btn_Set_Communication",
        "Btn_MQTT_Set_Topic", "Btn_Update_Device", "Btn_Handover_Report", "L_Web", "Btn_Fleet_Generate", "Btn_Fleet_Compile", "Btn_Verify",
        "Btn_Information"};
    EXPECT_EQ(Tab_Walk(&window, int(order.size())), order);
    QStringList back = order;
    std::reverse(back.begin(), back.end());
    back.removeFirst();
    back << "Btn_Information";
    EXPECT_EQ(Tab_Walk(&window, int(back.size()), true), back);
}

// Return and keypad Enter press the focused button of every kind the main
// window has, and open its link; in a dialog they press the focused button,
// not the dialog's default one.
TEST(Keyboard, ReturnAndEnterPressTheFocusedButton)
{
    Workspace ws;
    TFVelotaFirmWare window(ws.dir.path());
    QStringList opened;
    window.Open_Url = [&](const QUrl& url) {
        opened << url.toString();
        return true;
    };
    ASSERT_NO_FATAL_FAILURE(Show_Active(window));
    Prompt_Recorder prompts;

    struct Case {
        const char* button;
        Qt::Key key;
        const char* dialog; // the window the button opens
    };
    const Case cases[] = {{"Btn_Information", Qt::Key_Return, "TFAbout"}, {"Btn_Options", Qt::Key_Enter, "TFSoftOptions"},
        {"Btn_New", Qt::Key_Return, "TFNew_Project"}, {"Btn_Open", Qt::Key_Enter, "TFOpenConf"},
        {"Btn_Set_Communication", Qt::Key_Return, "TFParGen"}, {"Btn_MQTT_Set_Topic", Qt::Key_Enter, "TFMQTT_Set_Topic"},
        {"Btn_Update_Device", Qt::Key_Return, "TFBoot"}};
    for (const Case& c : cases) {
        QString seen;
        On_Dialog([&](QWidget* dialog) {
            seen = Name(dialog);
            static_cast<QDialog*>(dialog)->reject();
        });
        auto* button = window.findChild<QPushButton*>(c.button);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(seen, c.dialog) << c.button;
    }

    auto* web = window.findChild<QLabel*>("L_Web");
    ASSERT_TRUE(Tab_To(&window, "L_Web", 20));
    QTest::keyClick(web, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith("http")) << opened[0].toStdString();

    // Cancel of New, focused: Return cancels though OK is the default.
    On_Dialog([&](QWidget* dialog) {
        Type(dialog, "Not Made");
        ASSERT_TRUE(Tab_To(dialog, "Btn_Cancel", 5));
        Key(dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    });
    window.findChild<QPushButton*>("Btn_New")->click();
    EXPECT_FALSE(QFileInfo::exists(ws.dir.filePath("PROJECTS/Not Made")));
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join('|').toStdString();

    auto* close = window.findChild<QPushButton*>("Btn_Close");
    close->setFocus(Qt::TabFocusReason);
    QTest::keyClick(close, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
}

// The focused button is told from the others at a glance: its picture
// differs by at least a frame around it.
TEST(Keyboard, TheFocusIsSeenOnEveryMainWindowButton)
{
    Workspace ws;
    TFVelotaFirmWare window(ws.dir.path());
    ASSERT_NO_FATAL_FAILURE(Show_Active(window));
    auto* elsewhere = window.findChild<QLabel*>("L_Web");
    for (const char* name : {"Btn_Information", "Btn_Options", "Btn_Close", "Btn_New", "Btn_Open",
             "Btn_Set_Communication", "Btn_MQTT_Set_Topic", "Btn_Update_Device"}) {
        auto* button = window.findChild<QPushButton*>(name);
        elsewhere->setFocus(Qt::TabFocusReason);
        const QImage plain = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus()) << name;
        const QImage focused = button->grab().toImage();
        ASSERT_EQ(plain.size(), focused.size()) << name;
        int changed = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x)
                changed += plain.pixel(x, y) != focused.pixel(x, y);
        }
        EXPECT_GE(changed, plain.width() + plain.height()) << name;
    }
}

// In every window Tab goes round every control in reading order: down the
// window, and left to right along a line. Each page of a window with pages,
// and the parameter editor with every panel open, is walked.
TEST(Keyboard, TabFollowsTheScreenInEveryWindow)
{
    Workspace ws;
    TFVelotaFirmWare window(ws.dir.path());
    window.Create_Windows();
    QList<QWidget*> windows {&window};
    for (QDialog* d : window.findChildren<QDialog*>())
        windows << d;

    // Where a control stands in its window; a tab bar stands for its tabs.
    const auto place = [](QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); };
    for (QWidget* top : windows) {
        top->show();
        for (Collapsible_Panel* panel : top->findChildren<Collapsible_Panel*>())
            panel->Set_Expanded(true);
        // TLS on shows the certificate rows with their buttons.
        for (QCheckBox* box : top->findChildren<QCheckBox*>(QRegularExpression("^CB_TLS_En")))
            box->setChecked(true);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(top);
        QWidget* first = top->nextInFocusChain();
        while (first != top && (!(first->focusPolicy() & Qt::TabFocus) || !first->isVisibleTo(top) || !first->isEnabled()))
            first = first->nextInFocusChain();
        ASSERT_NE(first, top) << Name(top).toStdString();
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget*> reached {Focus(top)};
        for (int i = 0; i < 300; ++i) {
            QTest::keyClick(Focus(top), Qt::Key_Tab);
            if (Focus(top) == reached.first())
                break;
            reached << Focus(top);
        }
        ASSERT_EQ(Focus(top), reached.first()) << Name(top).toStdString() << ": Tab does not come round";
        // The walk starts anywhere in the round: begin it at the top left.
        const auto before = [&](QWidget* a, QWidget* b) {
            const QRect ra = place(a), rb = place(b);
            const bool same_line = ra.top() < rb.bottom() && rb.top() < ra.bottom();
            return same_line ? ra.left() < rb.left() : ra.top() < rb.top();
        };
        const auto start = std::min_element(reached.begin(), reached.end(), before);
        std::rotate(reached.begin(), start, reached.end());
        QStringList names;
        for (QWidget* w : reached)
            names << Name(w);
        for (int i = 1; i < reached.size(); ++i) {
            EXPECT_TRUE(before(reached[i - 1], reached[i]))
                << Name(top).toStdString() << ": " << Name(reached[i - 1]).toStdString() << " then "
                << Name(reached[i]).toStdString() << " in " << names.join(' ').toStdString();
        }
        top->hide();
    }
}

TEST(Keyboard, OptionsAreChosenAndConfirmedFromTheKeys)
{
    Workspace ws(true);
    TFVelotaFirmWare window(ws.dir.path());
    window.show();
    Prompt_Recorder prompts;
    prompts.answers = {Prompt_Answer::Yes};

    bool seen = false;
    On_Dialog([&](QWidget* dialog) {
        seen = true;
        // The language slot, then the dialog's buttons.
        ASSERT_TRUE(Tab_To(dialog, "L_Lang_Name1"));
        EXPECT_EQ(dialog->findChild<QLabel*>("L_Lang_Name1")->text(), "Italiano");
        Key(dialog, Qt::Key_Space);
        // Ctrl+Tab turns the page; the check box is reached and ticked.
        Key(dialog, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_TRUE(Tab_To(dialog, "CB_Internet"));
        Key(dialog, Qt::Key_Space);
        EXPECT_TRUE(dialog->findChild<QCheckBox*>("CB_Internet")->isChecked());
        // Return on a check box is the dialog's OK.
        Key(dialog, Qt::Key_Return);
    });
    window.findChild<QPushButton*>("Btn_Options")->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(prompts.prompts.size(), 1u);
    const QByteArray settings = Read_File(ws.dir.filePath("Velota.xml"));
    EXPECT_TRUE(settings.contains("<language>Italiano</language>")) << settings.constData();
    EXPECT_TRUE(settings.contains("<enable_internet>1</enable_internet>")) << settings.constData();

    // Escape leaves without keeping anything.
    On_Dialog([&](QWidget* dialog) {
        Key(dialog, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_TRUE(Tab_To(dialog, "CB_Internet"));
        Key(dialog, Qt::Key_Space);
        Key(dialog, Qt::Key_Escape);
    });
    window.findChild<QPushButton*>("Btn_Options")->click();
    EXPECT_EQ(Read_File(ws.dir.filePath("Velota.xml")), settings);
}

TEST(Keyboard, ParameterEditorWalksThePanelsInOrderAndConfirmsFromOK)
{
    Workspace ws;
    TFVelotaFirmWare window(ws.dir.path());
    window.show();
    Prompt_Recorder prompts;

    bool seen = false;
    On_Dialog([&](QWidget* dialog) {
        seen = true;
        // Tab goes down the panels in their order and ends at OK, Cancel.
        QList<int> panels;
        if (Panel_Of(Focus(dialog)) >= 0)
            panels << Panel_Of(Focus(dialog));
        QStringList names {Name(Focus(dialog))};
        for (int i = 0; i < 400 && Name(Focus(dialog)) != "Btn_OK"; ++i) {
            Key(dialog, Qt::Key_Tab);
            if (Panel_Of(Focus(dialog)) >= 0)
                panels << Panel_Of(Focus(dialog));
            names << Name(Focus(dialog));
        }
        ASSERT_EQ(Name(Focus(dialog)), "Btn_OK") << names.join(' ').toStdString();
        EXPECT_TRUE(std::is_sorted(panels.begin(), panels.end())) << names.join(' ').toStdString();
        EXPECT_EQ(panels.value(0), 0);
        EXPECT_EQ(Tab_Walk(dialog, 1), QStringList{"Btn_Cancel"});

        // Return in a field confirms nothing.
        auto* url = dialog->findChild<QLineEdit*>("E_MQTT_Server_URL");
        url->selectAll();
        QTest::keyClicks(url, "broker.example");
        QTest::keyClick(url, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        // The one field the defaults leave wrong.
        auto* poll = dialog->findChild<QLineEdit*>("E_NTP_Poll_Time");
        poll->selectAll();
        QTest::keyClicks(poll, "3600");
        // Back to OK with Shift+Tab from Cancel; Return there confirms.
        ASSERT_TRUE(Tab_To(dialog, "Btn_Cancel"));
        Key(dialog, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(Name(Focus(dialog)), "Btn_OK");
        Key(dialog, Qt::Key_Return);
    });
    window.findChild<QPushButton*>("Btn_Set_Communication")->click();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join('|').toStdString();
    const QByteArray saved = Read_File(ws.dir.filePath("PROJECTS/P/ParGen.xml"));
    EXPECT_TRUE(saved.contains("broker.example")) << saved.constData();

    // Escape drops what was typed.
    On_Dialog([&](QWidget* dialog) {
        auto* url = dialog->findChild<QLineEdit*>("E_MQTT_Server_URL");
        QTest::keyClicks(url, "-dropped");
        Key(dialog, Qt::Key_Escape);
    });
    window.findChild<QPushButton*>("Btn_Set_Communication")->click();
    EXPECT_EQ(Read_File(ws.dir.filePath("PROJECTS/P/ParGen.xml")), saved);
}

TEST(Keyboard, TopicAndTemplateEditorsAreFilledFromTheKeys)
{
    Workspace ws;
    TFVelotaFirmWare window(ws.dir.path());
    window.show();
    Prompt_Recorder prompts;

    bool seen = false;
    On_Dialog([&](QWidget* dialog) {
        seen = true;
        auto* grid = dialog->findChild<Topic_Grid_View*>("ACG_Pub");
        // Tab leaves the grid: no control traps it, and OK and Cancel follow.
        ASSERT_TRUE(Tab_To(dialog, "ACG_Pub", 20));
        const QStringList cycle = Tab_Walk(dialog, 12);
        EXPECT_TRUE(cycle.contains("Btn_OK") && cycle.contains("Btn_Cancel") && cycle.contains("ACG_Pub"))
            << cycle.join(' ').toStdString();
        EXPECT_LT(cycle.indexOf("Btn_OK"), cycle.indexOf("Btn_Cancel"));

        ASSERT_TRUE(Tab_To(dialog, "ACG_Pub", 20));
        const QList<Topic_Column>& columns = grid->grid_model()->columns();
        int topic = -1, address = -1, templ = -1;
        for (int c = 0; c < columns.size(); ++c) {
            const QByteArray field = columns[c].Field ? columns[c].Field : "";
            if (field == "Topic")
                topic = c;
            if (field == "IPAddress")
                address = c;
            if (columns[c].Template && columns[c].Shown && templ < 0)
                templ = c;
        }
        ASSERT_TRUE(topic >= 0 && address >= 0 && templ >= 0);
        // F2 opens the cell's editor, Return keeps what was typed.
        for (const auto& [column, text] : {std::pair{topic, "plant/line1"}, std::pair{address, "192.168.2.10"}}) {
            grid->setCurrentIndex(grid->model()->index(0, column));
            QTest::keyClick(grid, Qt::Key_F2);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto* cell = grid->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(cell, nullptr);
            QTest::keyClicks(cell, text);
            QTest::keyClick(cell, Qt::Key_Return);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        grid->setCurrentIndex(grid->model()->index(0, templ));

        // F2 on a template cell opens the template editor; Ctrl+Return keeps the text.
        bool template_seen = false;
        On_Dialog([&](QWidget* editor) {
            template_seen = true;
            EXPECT_EQ(Name(Focus(editor)), "RE_TopicTemplate");
            Type(editor, "$TIME$");
            Key(editor, Qt::Key_Tab); // a tab is text here
            Type(editor, "$DESC$");
            Key(editor, Qt::Key_Return, Qt::ControlModifier);
        });
        QTest::keyClick(grid, Qt::Key_F2);
        EXPECT_TRUE(template_seen);

        ASSERT_TRUE(Tab_To(dialog, "Btn_OK", 20));
        Key(dialog, Qt::Key_Return);
    });
    window.findChild<QPushButton*>("Btn_MQTT_Set_Topic")->click();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join('|').toStdString();
    const QByteArray saved = Read_File(ws.dir.filePath("PROJECTS/P/MQTT_Set_Topic.xml"));
    EXPECT_TRUE(saved.contains("plant/line1")) << saved.constData();
    EXPECT_TRUE(saved.contains("InputTemplate=\"$TIME$&#9;$DESC$\"")) << saved.constData();
}

TEST(Keyboard, UpdateDialogTakesTheAddressFromTheKeysAndEscapeLeaves)
{
    Workspace ws;
    TFVelotaFirmWare window(ws.dir.path());
    window.show();
    Prompt_Recorder prompts;

    bool seen = false;
    On_Dialog([&](QWidget* dialog) {
        seen = true;
        EXPECT_EQ(Name(Focus(dialog)), "E_IP1");
        // The changes view sits between the options and the buttons; its
        // Send again is off until a kept update is there to send.
        EXPECT_EQ(Tab_Walk(dialog, 11), QStringList({"E_IP2", "E_IP3", "E_IP4", "CB_Update_Options",
                                            "CB_Update_Option_Read_Back", "CB_Dry_Run", "CB_Kept_Updates", "M_Changes",
                                            "Btn_Cancel", "Btn_Execute", "E_IP1"}));
        // The point key moves on through the bytes.
        for (const char* part : {"10", "1", "2"}) {
            Focus(dialog)->setProperty("text", QString());
            Type(dialog, part);
            Key(dialog, Qt::Key_Period);
        }
        EXPECT_EQ(Name(Focus(dialog)), "E_IP4");
        // Return in a field presses no button; Escape leaves.
        Key(dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        Key(dialog, Qt::Key_Escape);
    });
    window.findChild<QPushButton*>("Btn_Update_Device")->click();
    ASSERT_TRUE(seen);

    // Return on a focused Cancel closes the dialog.
    On_Dialog([&](QWidget* dialog) {
        ASSERT_TRUE(Tab_To(dialog, "Btn_Cancel", 10));
        Key(dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    });
    window.findChild<QPushButton*>("Btn_Update_Device")->click();
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join('|').toStdString();
}

// Every control a user can reach in every window is named for assistive
// technology, and the names follow the language.
TEST(AccessibleNames, EveryFocusableControlInEveryWindowHasOne)
{
    Workspace ws(true);
    TFVelotaFirmWare window(ws.dir.path());
    window.Create_Windows();
    QList<QWidget*> windows {&window};
    for (QDialog* d : window.findChildren<QDialog*>())
        windows << d;
    ASSERT_GE(windows.size(), 9); // main, New, Open, About, Options, update, parameters, topics, templates

    const auto check = [&] {
        for (QWidget* top : windows) {
            for (QWidget* w : top->findChildren<QWidget*>()) {
                // Rows of other variants are never shown; a tab bar's
                // tabs carry the names.
                if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != top || !w->isVisibleTo(top))
                    continue;
                if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                    for (int t = 0; t < tabs->count(); ++t)
                        EXPECT_FALSE(tabs->tabText(t).isEmpty()) << Name(top).toStdString() << " tab " << t;
                    continue;
                }
                if (qobject_cast<QTabBar*>(w))
                    continue;
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                ASSERT_NE(a, nullptr);
                EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                    << Name(top).toStdString() << " / " << Name(w).toStdString() << " (" << w->metaObject()->className()
                    << ")";
            }
        }
    };
    auto* pargen = window.findChild<QDialog*>("TFParGen");
    // Each uplink shows other rows of the parameter editor.
    auto* uplink = pargen->findChild<QComboBox*>("CB_Select_Device");
    for (int i = uplink->count() - 1; i >= 0; --i) {
        uplink->setCurrentIndex(i);
        check();
    }

    auto* boot = window.findChild<QDialog*>("TFBoot");
    const auto name = [](QWidget* top, const char* control) {
        return top->findChild<QWidget*>(control)->accessibleName();
    };
    // A caption that two fields share (the broker's server URL and another)
    // is followed by the panel each stands in.
    const auto in_panel = [&](const QString& caption) {
        return caption + ", " + pargen->findChild<QWidget*>("CP_MQTT")->accessibleName();
    };
    EXPECT_EQ(name(pargen, "E_MQTT_Server_URL"), in_panel(Msg(429).simplified()));
    EXPECT_EQ(name(&window, "Btn_New"), Msg(15).simplified());
    // The four bytes of an address are told apart.
    for (const auto& [top, prefix] : {std::pair{boot, "E_IP"}, std::pair{pargen, "E_Ethernet_IP"}}) {
        QStringList bytes;
        for (int b = 1; b <= 4; ++b)
            bytes << top->findChild<QWidget*>(prefix + QString::number(b))->accessibleName();
        EXPECT_EQ(bytes.removeDuplicates(), 0) << bytes.join('|').toStdString();
    }
    const QString ip2 = name(pargen, "E_Ethernet_IP2");
    EXPECT_TRUE(ip2 == pargen->findChild<QLabel*>("L_Ethernet_IP")->text().simplified() + " 2"
        || ip2.startsWith(pargen->findChild<QLabel*>("L_Ethernet_IP")->text().simplified() + " 2, "))
        << ip2.toStdString();

    // After a change of language the names are the new captions.
    Load_Language(Messages(), ws.dir.filePath("LANGUAGE"), "Italiano");
    window.Change_Language();
    ASSERT_NE(Msg(15), "New Configuration");
    EXPECT_EQ(name(&window, "Btn_New"), Msg(15).simplified());
    EXPECT_EQ(name(pargen, "E_MQTT_Server_URL"), in_panel(Msg(429).simplified()));
    check();
    Load_Language(Messages(), ws.dir.filePath("LANGUAGE"), "English");
    window.Change_Language();
}
