// Software Options and About, shown from the main window.
#include "app/projects.h"
#include "app/tfabout.h"
#include "app/tfsoftoptions.h"
#include "app/tfvelotafirmware.h"
#include "lang/message_table.h"
#include "params/collapsible_panel.h"
#include "support/modal.h"
#include "support/prompt_recorder.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/files.h"

using namespace velota;
using velota::testing::Prompt_Recorder;
using velota::testing::Read_File;
using velota::testing::When_Modal_Opens;
using velota::testing::Write_File;
using velota::testing::Named;

namespace {

// The shipped language files, found at a folder fixed when the tests are built.
const QString Source_Languages = QStringLiteral(VELOTA_LANGUAGE_SOURCE_DIR);

QString Text(QWidget& w, const char* name)
{
    // Tries a button of that name first, then falls back to Named.
    if (auto* b = w.findChild<QAbstractButton*>(QLatin1String(name)))
        return b->text();
    return Named(w, name)->text();
}

void Click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
}

// A workspace whose language folder holds English, Italiano and its flag.
class Options : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The workspace holds an English file made from the built-in texts, plus Italiano and its
        // flag copied from the sources. There is no English.bmp and no DefaultFlag.bmp.
        ASSERT_TRUE(QDir(dir.path()).mkdir("LANGUAGE"));
        languages = QDir(dir.filePath("LANGUAGE"));
        Write_File(languages.filePath("English.lng"), Built_In_Language_File());
        for (const char* file : {"Italiano.lng", "Italiano.bmp"})
            ASSERT_TRUE(QFile::copy(Source_Languages + '/' + file, languages.filePath(file)));
    }
    // Rebuilds the shared table behind Messages(), so texts switched to Italian in one test do not
    // carry into the next.
    void TearDown() override { Messages().Build_Message_Table(); }

    QTemporaryDir dir;
    QDir languages;
};

} // namespace

TEST_F(Options, ChoosingALanguageSwitchesEveryWindowAtOnceAndOkKeepsIt)
{
    TFVelotaFirmWare window(dir.path());
    // Create_Windows makes the child dialogs now, so findChild can reach them before any of them
    // is opened.
    window.Create_Windows();
    auto* options = window.findChild<TFSoftOptions*>();
    auto* topics = window.findChild<QDialog*>("TFMQTT_Set_Topic");
    auto* boot = window.findChild<QDialog*>("TFBoot");
    ASSERT_TRUE(options && topics && boot);
    topics->show(); // an editor open while the language changes
    options->show();
    EXPECT_EQ(options->SL_Languages, QStringList({"English", "Italiano"}));
    EXPECT_EQ(Text(*options, "L_Selected_Language"), "Selected Language : English");
    EXPECT_EQ(Text(*options, "L_Page"), "Page 1 / 1");
    EXPECT_FALSE(Named(*options, "I_Flag2")->pixmap().isNull()) << "Italiano.bmp";
    EXPECT_TRUE(Named(*options, "I_Flag1")->pixmap().isNull()) << "no English.bmp and no DefaultFlag.bmp";

    Prompt_Recorder prompts;
    // Answering No must leave every text as it was.
    prompts.answers = {Prompt_Answer::No};
    Click(Named(*options, "L_Lang_Name2"));
    ASSERT_EQ(prompts.texts, QStringList{"Do you want to change the Language from English to Italiano?"});
    EXPECT_EQ(prompts.prompts[0].kind, Prompt_Kind::Confirmation);
    EXPECT_EQ(prompts.prompts[0].buttons, Prompt_Buttons::Yes_No);
    EXPECT_EQ(Text(window, "Btn_New"), "New Configuration") << "No changes nothing";

    prompts.answers = {Prompt_Answer::Yes};
    // Clicking a flag asks the same question as clicking its name, and this time Yes switches
    // every made window, the open editor included.
    Click(Named(*options, "I_Flag2"));
    EXPECT_EQ(Text(window, "Btn_New"), "Nuova configurazione");
    EXPECT_EQ(Text(window, "L_Begin"), "Inizio");
    EXPECT_EQ(Text(window, "L_Conf_Line1"), "Nessuna configurazione aperta ");
    EXPECT_EQ(Text(*topics, "Btn_Delete_Row"), "Elimina riga");
    EXPECT_EQ(boot->windowTitle(), "Aggiorna dispositivo via Ethernet (UDP)");
    EXPECT_EQ(options->windowTitle(), "Opzioni del software");
    EXPECT_EQ(Text(*options, "Btn_Cancel"), "Annulla");
    EXPECT_EQ(Named<QTabWidget>(*options, "PC_Pages")->tabText(1), "Opzioni di connessione");
    EXPECT_EQ(Text(*options, "L_Selected_Language"), "Lingua selezionata : Italiano");
    EXPECT_EQ(Text(*options, "L_Page"), "Pagina 1 / 1");
    EXPECT_EQ(window.state().Language_Name, "English") << "the stored language waits for OK";

    // Back to English in the same opening: the question is asked in Italian.
    prompts.answers = {Prompt_Answer::Yes};
    Click(Named(*options, "L_Lang_Name1"));
    // The question now comes from the Italian table, so it follows the language currently on
    // screen.
    EXPECT_EQ(prompts.texts.last(), "Si desidera cambiare la lingua da Italiano a English?");
    EXPECT_EQ(Text(window, "Btn_New"), "New Configuration");
    EXPECT_EQ(Text(*topics, "Btn_Delete_Row"), "Delete Row");
    EXPECT_EQ(boot->windowTitle(), "Update Device by Ethernet (UDP)");

    prompts.answers = {Prompt_Answer::Yes};
    Click(Named(*options, "L_Lang_Name2"));
    Click(Named<QPushButton>(*options, "Btn_OK"));
    EXPECT_EQ(options->result(), QDialog::Accepted);
    // The dialog was opened with show(), so the test calls Options_Confirmed itself. Only then are
    // the stored language and Velota.xml updated.
    window.Options_Confirmed();
    EXPECT_EQ(window.state().Language_Name, "Italiano");
    EXPECT_TRUE(Read_File(dir.filePath("Velota.xml")).contains("<language>Italiano</language>"));
    // The editor is hidden again before the window is destroyed.
    topics->hide();
}

TEST_F(Options, CancelKeepsTheStoredLanguageButNotTheTextsOnScreen)
{
    {
        TFVelotaFirmWare window(dir.path());
        Prompt_Recorder prompts;
        prompts.answers = {Prompt_Answer::Yes};
        // The callback runs once Btn_Click opens the dialog modally, and it clicks inside the
        // dialog before that call returns.
        When_Modal_Opens([](QWidget* dialog) {
            Click(Named(*dialog, "L_Lang_Name2"));
            Click(Named<QPushButton>(*dialog, "Btn_Cancel"));
        });
        window.Btn_Click(Main_Button::Options);
        EXPECT_EQ(prompts.texts.size(), 1);
        // Cancel leaves the on-screen texts in Italian.
        EXPECT_EQ(Text(window, "Btn_Open"), "Apri configurazione");
        EXPECT_EQ(window.state().Language_Name, "English");
        // The block destroys the window before the file is read.
        window.close();
    }
    EXPECT_TRUE(Read_File(dir.filePath("Velota.xml")).contains("<language>English</language>"));
    // The rebuild stands for a fresh run of the program, and the new window shows English because
    // English is the stored language.
    Messages().Build_Message_Table();
    TFVelotaFirmWare next_run(dir.path());
    EXPECT_EQ(Text(next_run, "Btn_Open"), "Open Configuration");
}

TEST_F(Options, CheckBoxesFollowTheEnableRuleAndOkStartsTheTimer)
{
    TFVelotaFirmWare window(dir.path());
    // Both flags start off, so no update timer runs yet.
    EXPECT_FALSE(window.Timer_Update()->isActive());
    bool asked = false;
    When_Modal_Opens([&](QWidget* dialog) {
        auto* internet = Named<QCheckBox>(*dialog, "CB_Internet");
        auto* update = Named<QCheckBox>(*dialog, "CB_Update");
        auto* check = Named<QPushButton>(*dialog, "Btn_Check_Update");
        EXPECT_FALSE(internet->isChecked());
        // With the internet box off, the update box is disabled and so is the button.
        EXPECT_FALSE(update->isEnabled());
        EXPECT_FALSE(check->isEnabled());
        internet->setChecked(true);
        EXPECT_TRUE(update->isEnabled());
        EXPECT_FALSE(check->isEnabled());
        update->setChecked(true);
        EXPECT_TRUE(check->isEnabled());
        // A disabled but checked box still counts as on.
        internet->setChecked(false);
        EXPECT_FALSE(update->isEnabled());
        EXPECT_FALSE(check->isEnabled());
        internet->setChecked(true);
        Named<QCheckBox>(*dialog, "CB_Auto_Size")->setChecked(true);
        asked = true;
        Click(Named<QPushButton>(*dialog, "Btn_OK"));
    });
    window.Btn_Click(Main_Button::Options);
    ASSERT_TRUE(asked);
    const Run_State& s = window.state();
    EXPECT_TRUE(s.Internet_Enabled && s.Update_Check_Enabled && s.Auto_Size_On_Double_Click);
    EXPECT_FALSE(s.Enter_Jumps_Field);
    // OK with the internet and update flags on starts a repeating check every 60000 ms, which is
    // one minute.
    EXPECT_TRUE(window.Timer_Update()->isActive());
    EXPECT_EQ(window.Timer_Update()->interval(), 60000);
    EXPECT_TRUE(Read_File(dir.filePath("Velota.xml")).contains("<enable_update>1</enable_update>"));

    // Cancel touches no flag, even after boxes were changed.
    When_Modal_Opens([](QWidget* dialog) {
        Named<QCheckBox>(*dialog, "CB_Internet")->setChecked(false);
        Click(Named<QPushButton>(*dialog, "Btn_Cancel"));
    });
    window.Btn_Click(Main_Button::Options);
    // The flag and the timer are the same as before the dialog opened.
    EXPECT_TRUE(window.state().Internet_Enabled);
    EXPECT_TRUE(window.Timer_Update()->isActive());
}

TEST_F(Options, CheckButtonShowsTheResultAndItsLinkOpensTheDownloadPage)
{
    TFVelotaFirmWare window(dir.path());
    // Both flags are on, so the check button starts enabled.
    window.state().Internet_Enabled = window.state().Update_Check_Enabled = true;
    QList<QUrl> opened;
    // The injected hooks replace the browser and the version service, so the test touches no
    // network.
    window.Open_Url = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    bool newer = false;
    // The hook's result type takes a plain bool here, while the later hook builds the result
    // itself.
    window.Check_Version = [&] { return newer; };
    window.Create_Windows();
    auto* options = window.findChild<TFSoftOptions*>();
    options->show();
    auto* result = Named(*options, "L_Result");
    EXPECT_TRUE(result->isHidden());

    Click(Named<QPushButton>(*options, "Btn_Check_Update"));
    EXPECT_FALSE(result->isHidden());
    EXPECT_EQ(result->text(), "No Update Available");

    newer = true;
    Click(Named<QPushButton>(*options, "Btn_Check_Update"));
    EXPECT_TRUE(result->text().contains("New Version Available. Click Here for more Details"));
    const QString download = "http://www.norvex.example/Home/download/download.asp#GW4821";
    ASSERT_TRUE(result->text().contains(download)) << result->text().toStdString();
    // Emitting linkActivated stands for a click on the link.
    emit result->linkActivated(download);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(download)});
    // The button stays usable for another check.
    EXPECT_TRUE(Named<QPushButton>(*options, "Btn_Check_Update")->isEnabled());

    // No answer is not "no update": the window says the service was not reached.
    window.Check_Version = [] {
        Version_Check_Result none;
        none.Unreached = "The version service could not be reached (Connection refused).";
        return none;
    };
    Click(Named<QPushButton>(*options, "Btn_Check_Update"));
    EXPECT_EQ(result->text(), "The version service could not be reached (Connection refused).");

    // The next opening starts with the result hidden.
    options->hide();
    options->show();
    EXPECT_TRUE(result->isHidden());
    options->hide();
}

TEST_F(Options, SevenLanguagesMakeTwoPages)
{
    // These five files plus English and Italiano make seven languages. The mixed case puts "d"
    // fourth, and Italiano alone on page 2.
    for (const char* name : {"A", "b", "C", "d", "E"})
        Write_File(languages.filePath(QString::fromLatin1(name) + ".lng"), "STR0 =x\n");
    // With DefaultFlag.bmp present, languages without their own flag show the default picture.
    Write_File(languages.filePath("DefaultFlag.bmp"), Read_File(Source_Languages + "/DefaultFlag.bmp"));
    Run_State state;
    state.Language_Dir = languages.path();
    // The dialog is built straight from a Run_State, without the main window.
    TFSoftOptions options(state);
    options.show();
    EXPECT_EQ(Text(options, "L_Page"), "Page 1 / 2");
    EXPECT_TRUE(Named<QPushButton>(options, "Btn_Previous")->isHidden());
    EXPECT_FALSE(Named<QPushButton>(options, "Btn_Next")->isHidden());
    EXPECT_EQ(Text(options, "L_Lang_Name4"), "d");
    EXPECT_FALSE(Named(options, "I_Flag1")->pixmap().isNull()) << "the default flag";

    Click(Named<QPushButton>(options, "Btn_Next"));
    EXPECT_EQ(Text(options, "L_Page"), "Page 2 / 2");
    EXPECT_EQ(Text(options, "L_Lang_Name1"), "Italiano");
    EXPECT_FALSE(Named(options, "L_Lang_Name1")->isHidden());
    EXPECT_TRUE(Named(options, "L_Lang_Name2")->isHidden());
    EXPECT_TRUE(Named<QPushButton>(options, "Btn_Next")->isHidden());
    EXPECT_FALSE(Named<QPushButton>(options, "Btn_Previous")->isHidden());

    // Slot 1 of page 2 is the seventh language.
    Prompt_Recorder prompts;
    Click(Named(options, "L_Lang_Name1"));
    EXPECT_EQ(prompts.texts, QStringList{"Do you want to change the Language from English to Italiano?"});

    Click(Named<QPushButton>(options, "Btn_Previous"));
    EXPECT_EQ(Text(options, "L_Page"), "Page 1 / 2");
}

TEST_F(Options, AboutShowsTheFixedTextsAndOpensTheMakersPage)
{
    TFVelotaFirmWare window(dir.path());
    QList<QUrl> opened;
    window.Open_Url = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    bool shown = false;
    When_Modal_Opens([&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), "About...");
        EXPECT_EQ(Text(*dialog, "L_Product"), "Software Velota ");
        EXPECT_EQ(Text(*dialog, "L_Description"), "Ethernet / MQTT - Converter");
        EXPECT_EQ(Text(*dialog, "L_Version"), "1.002");
        EXPECT_EQ(Text(*dialog, "L_Code"), "CF4821");
        EXPECT_EQ(Text(*dialog, "L_Document"), "UM4821");
        EXPECT_FALSE(Named(*dialog, "I_Product")->pixmap().isNull());
        Click(Named(*dialog, "I_Product"));
        // The web label holds a link, and the text between the first pair of double quotes is
        // emitted as the clicked target.
        emit Named(*dialog, "L_Web")->linkActivated(Named(*dialog, "L_Web")->text().section('"', 1, 1));
        Click(Named<QPushButton>(*dialog, "Btn_OK"));
    });
    window.Btn_Click(Main_Button::Information);
    ASSERT_TRUE(shown);
    const QUrl home("http://www.norvex.example/HOME/default.asp?frompg=CF4821");
    // The product picture and the web link open the same page, so it is recorded twice.
    EXPECT_EQ(opened, (QList<QUrl>{home, home}));
}

// Windows are made when first opened. One first opened after a language
// change shows the new language, except the parameter editor's panel
// captions, which keep the language of start-up as if made then.
TEST_F(Options, AWindowFirstOpenedAfterALanguageChangeShowsTheNewLanguage)
{
    TFVelotaFirmWare window(dir.path());
    // Create_New_Project returns 0 on success, giving the window an open project for the
    // communication dialog.
    ASSERT_EQ(Create_New_Project(window.state(), "Line"), 0);
    Prompt_Recorder prompts;
    prompts.answers = {Prompt_Answer::Yes};
    When_Modal_Opens([&](QWidget* options) {
        Click(Named(*options, "L_Lang_Name2"));
        Click(Named<QPushButton>(*options, "Btn_OK"));
    });
    window.Btn_Click(Main_Button::Options);
    ASSERT_EQ(window.state().Language_Name, "Italiano");

    QStringList seen;
    When_Modal_Opens([&](QWidget* dialog) {
        seen << dialog->windowTitle() << Named<Collapsible_Panel>(*dialog, "CP_Select_Device")->Caption();
        Click(Named<QPushButton>(*dialog, "Btn_Cancel"));
    });
    window.Btn_Click(Main_Button::Set_Communication);
    When_Modal_Opens([&](QWidget* dialog) {
        seen << dialog->windowTitle();
        Click(Named<QPushButton>(*dialog, "Btn_Cancel"));
    });
    window.Btn_Click(Main_Button::New_Configuration);
    // The titles come from the new language, but the panel caption keeps the start-up language.
    EXPECT_EQ(seen, (QStringList{"Imposta comunicazione", "1. Select Device", "Crea nuova configurazione"}));
}
