/*
 * Drives the main configurator window under gtest. Each test builds the window on a fresh
 * temporary workspace, presses buttons by object name, then checks labels, prompts, timer state
 * and files. Prompt_Recorder collects the prompts raised while it exists. When_Modal_Opens
 * registers a callback for the next modal dialog, so it must be armed before the click that opens
 * that dialog. Check_Version and Open_Url are replaceable function members, so tests stand in for
 * the network check and the browser without reaching either.
 */
#include "app/tfvelotafirmware.h"
#include "lang/message_table.h"
#include "support/modal.h"
#include "support/prompt_recorder.h"
#include "support/widgets.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/files.h"

using namespace velota;
using velota::testing::Read_File;
using velota::testing::Write_File;
using velota::testing::Prompt_Recorder;
using velota::testing::When_Modal_Opens;

namespace {

// Returns the text of the QLabel child with this object name; the result of findChild is used
// directly, so the tests rely on the label existing.
QString Label(QWidget& w, const char* name)
{
    return w.findChild<QLabel*>(name)->text();
}

} // namespace

// With no project open, the frame shows the two placeholder messages, the update timer is idle,
// and each project step answers with the same error instead of acting.
TEST(MainWindow, StepsRefuseWithoutAProject)
{
    QTemporaryDir dir;
    TFVelotaFirmWare window(dir.path());
    EXPECT_EQ(Label(window, "L_Conf_Line1"), Msg(9));
    EXPECT_EQ(Label(window, "L_Conf_Line2"), Msg(10));
    EXPECT_EQ(window.windowTitle(), "Norvex - Configurator CF4821 - Ethernet / MQTT ");
    // A fresh workspace has no settings file enabling the internet checks, so the timer is not
    // started.
    EXPECT_FALSE(window.Timer_Update()->isActive());

    // Constructed after the window, so it records only the prompts raised by the clicks below.
    Prompt_Recorder prompts;
    for (const char* step : {"Btn_Set_Communication", "Btn_MQTT_Set_Topic", "Btn_Update_Device"})
        velota::testing::Click_Named(window, step);
    // Three clicks give three identical texts: each step refuses on its own.
    EXPECT_EQ(prompts.texts, QStringList(3, "Error! Project not Valid"));
    EXPECT_EQ(prompts.prompts[0].kind, Prompt_Kind::Error);
}

// Creating a project through the dialog makes its folder with a bin subfolder, puts its name in
// the frame, and lets the steps act.
TEST(MainWindow, NewConfigurationChangesTheFrame)
{
    QTemporaryDir dir;
    TFVelotaFirmWare window(dir.path());
    window.show();
    Prompt_Recorder prompts;

    // Set inside the callback so the test can tell a dialog that never opened from one whose
    // checks passed.
    bool dialog_seen = false;
    When_Modal_Opens([&](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        dialog_seen = true;
        EXPECT_EQ(dialog->windowTitle(), "Create New Configuration");
        // An empty name is refused and the dialog stays open.
        velota::testing::Click_Named(dialog, "Btn_OK");
        // Still visible after the refused OK, so the same dialog receives the typed name; Return
        // then accepts it.
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClicks(dialog->findChild<QLineEdit*>("E_Name"), "Line 1");
        QTest::keyClick(dialog->findChild<QLineEdit*>("E_Name"), Qt::Key_Return);
    });
    velota::testing::Click_Named(window, "Btn_New");

    ASSERT_TRUE(dialog_seen);
    // Exactly one prompt, the empty-name refusal; the accepted name raises none.
    EXPECT_EQ(prompts.texts, QStringList{"Error! Name Project is not valid\nThe name is empty: type the name of the new project."});
    EXPECT_EQ(Label(window, "L_Conf_Line1"), "Opened Configuration of the Converter : ");
    EXPECT_EQ(Label(window, "L_Conf_Line2"), "Line 1");
    EXPECT_TRUE(QFileInfo(dir.filePath("PROJECTS/Line 1/bin")).isDir());
    // The project path is the workspace's PROJECTS folder joined with the name as typed, space
    // included.
    EXPECT_EQ(window.state().Project_Path, dir.filePath("PROJECTS/Line 1"));

    // The steps now act: Set Communication opens the parameter editor.
    QString opened;
    When_Modal_Opens([&](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        opened = dialog->objectName();
        velota::testing::Click_Named(dialog, "Btn_Cancel");
    });
    velota::testing::Click_Named(window, "Btn_Set_Communication");
    // The parameter editor is recognised by its object name.
    EXPECT_EQ(opened, "TFParGen");
    EXPECT_EQ(prompts.texts.size(), 1);
    // Cancelling the editor writes no ParGen file, and the prompt count staying at one shows the
    // step no longer refuses.
    EXPECT_FALSE(QFileInfo::exists(window.state().Files.ParGen_File));
}

// Open lists the workspace projects and preselects the only one, and OK activates it; a later
// Cancel keeps the active project even after another row was selected.
TEST(MainWindow, OpenConfigurationPicksAProjectAndCancelKeepsIt)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("PROJECTS/Alpha");
    TFVelotaFirmWare window(dir.path());
    window.show();

    When_Modal_Opens([](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("LB_Configurations");
        // Only Alpha exists under PROJECTS, so the list has one row and it starts selected.
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->currentRow(), 0);
        velota::testing::Click_Named(dialog, "Btn_OK");
    });
    velota::testing::Click_Named(window, "Btn_Open");
    EXPECT_EQ(Label(window, "L_Conf_Line2"), "Alpha");
    EXPECT_EQ(window.state().Project_Path, dir.filePath("PROJECTS/Alpha"));

    // Beta is made after the first open, so the second dialog must read the folder again to list
    // it.
    QDir(dir.path()).mkpath("PROJECTS/Beta");
    When_Modal_Opens([](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("LB_Configurations");
        // On reopening, the current project is preselected rather than the first row.
        EXPECT_EQ(list->currentItem()->text(), "Alpha");
        list->setCurrentRow(list->row(list->findItems("Beta", Qt::MatchExactly).first()));
        velota::testing::Click_Named(dialog, "Btn_Cancel");
    });
    velota::testing::Click_Named(window, "Btn_Open");
    // Cancel discards the selection of Beta.
    EXPECT_EQ(Label(window, "L_Conf_Line2"), "Alpha");
}

// Closing writes the settings to Velota.xml in the workspace; the inner block destroys the window
// before the file is read.
TEST(MainWindow, ClosingSavesTheSettings)
{
    QTemporaryDir dir;
    {
        TFVelotaFirmWare window(dir.path());
        window.show();
        // Changing the state directly, with no dialog, is enough for the value to be saved on
        // close.
        window.state().Device_IP = "10.9.8.7";
        window.close();
    }
    QFile file(dir.filePath("Velota.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<ipaddress>10.9.8.7</ipaddress>"));
}

// With both internet flags set, the version timer starts at 60000 ms (one minute). A tick that
// reports a new version shows the link and sets the interval to 7200000 ms (two hours).
TEST(MainWindow, VersionTimerFollowsTheInternetFlags)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("Velota.xml"),
        "<Conf_Settings><lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
        "</lastinternet></Conf_Settings>");
    TFVelotaFirmWare window(dir.path());
    QTimer* timer = window.Timer_Update();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);

    // Reports a newer version without any network access.
    window.Check_Version = [] { return true; };
    window.Timer_Tick();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 7200000);
    auto* link = window.findChild<QLabel*>("L_New_Version");
    EXPECT_FALSE(link->isHidden());
    EXPECT_TRUE(link->text().contains("download.asp#GW4821"));

    window.state().Update_Check_Enabled = false;
    // Confirming the options reads the flags again, so clearing Update_Check_Enabled stops the
    // timer.
    window.Options_Confirmed();
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(link->isHidden()); // stopping the checks does not hide a link already shown

    window.Check_Version = [] { return false; };
    // A tick run by hand after the timer stopped still updates the link; reporting no new version
    // hides it.
    window.Timer_Tick();
    EXPECT_TRUE(link->isHidden());
}

// A 240-character name must not widen the window. The label shows it cut with an ellipsis so the
// text fits the label width, and the tooltip keeps the whole name.
TEST(MainWindow, LongProjectNameIsElidedAndKeepsTheWidth)
{
    QTemporaryDir dir;
    TFVelotaFirmWare window(dir.path());
    window.show();
    // Waiting for exposure gives the window its laid-out width before it is recorded.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int width = window.width();
    auto* name_line = window.findChild<QLabel*>("L_Conf_Line2");

    const QString name(240, QLatin1Char('W'));
    window.state().Project_Name = name;
    window.Refresh_Frame();
    // Lets pending layout events run, so a width change caused by the long text would show.
    QApplication::processEvents();
    EXPECT_EQ(window.width(), width);
    EXPECT_LE(window.width(), 1280);
    EXPECT_NE(name_line->text(), name);
    // U+2026 is the horizontal ellipsis character.
    EXPECT_TRUE(name_line->text().endsWith(QChar(0x2026))) << name_line->text().toStdString();
    EXPECT_LE(name_line->fontMetrics().horizontalAdvance(name_line->text()), name_line->width());
    EXPECT_TRUE(name_line->toolTip().contains(name));

    // A short name is shown whole; no project, no hint.
    window.state().Project_Name = "Line 1";
    window.Refresh_Frame();
    EXPECT_EQ(name_line->text(), "Line 1");
    window.state().Project_Name.clear();
    window.Refresh_Frame();
    // With an empty name, the line falls back to the same placeholder as at start-up.
    EXPECT_EQ(name_line->text(), Msg(10));
    EXPECT_EQ(name_line->toolTip(), "");
}

// Alike, and reached by Tab only: a click leaves no focus frame behind, and
// the window opens with the focus on step 1, not on one of them.
TEST(MainWindow, IconButtonsAreAlikeAndTakeTheFocusFromTabOnly)
{
    QTemporaryDir dir;
    TFVelotaFirmWare window(dir.path());
    window.show();
    window.activateWindow();
    // focusWidget reports a widget only while the window is active, so the focus checks need
    // activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const char* name : {"Btn_Information", "Btn_Options", "Btn_Close"}) {
        SCOPED_TRACE(name);
        auto* b = window.findChild<QPushButton*>(name);
        // TabFocus means the button is reached by the Tab key but takes no focus from a click.
        EXPECT_EQ(b->focusPolicy(), Qt::TabFocus);
        // Neither auto-default nor default, so Return in the window never presses these buttons.
        EXPECT_FALSE(b->autoDefault());
        EXPECT_FALSE(b->isDefault());
        EXPECT_TRUE(b->isFlat());
        EXPECT_NE(QApplication::focusWidget(), b);
    }
    EXPECT_EQ(QApplication::focusWidget(), window.findChild<QPushButton*>("Btn_New"));
}

// Every link goes through Open_Url. When it reports failure, an information prompt shows the
// address so it can be opened by hand.
TEST(MainWindow, LinkWithoutABrowserShowsItsAddress)
{
    QTemporaryDir dir;
    TFVelotaFirmWare window(dir.path());
    QList<QUrl> opened;
    bool browser = false;
    // Records each URL and answers with the browser flag, which the test flips between the two
    // links.
    window.Open_Url = [&](const QUrl& url) {
        opened << url;
        return browser;
    };
    Prompt_Recorder prompts;
    const QString home = "http://www.norvex.example/HOME/default.asp?frompg=CF4821";
    auto* web = window.findChild<QLabel*>("L_Web");
    ASSERT_TRUE(web->text().contains(home));

    // Emitting linkActivated directly runs the handler without a mouse click on the text.
    emit web->linkActivated(home);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(home)});
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].kind, Prompt_Kind::Information);
    EXPECT_TRUE(prompts.texts[0].contains(home)) << prompts.texts[0].toStdString();

    browser = true;
    // The new-version label is served by the same handler; with the browser succeeding, no prompt
    // is added.
    emit window.findChild<QLabel*>("L_New_Version")->linkActivated(home);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(prompts.texts.size(), 1) << "a link a browser opened needs no message";
}
