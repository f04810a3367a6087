// Saves pictures of the Software Options pages, About, the main window in
// both languages, New, Open and the update dialog, empty and with the
// changes since a kept update:
//   options_screens OUTPUT_DIR     (QT_QPA_PLATFORM=offscreen works)

#include "save_picture.h"
#include "app/tfabout.h"
#include "app/tfnew_project.h"
#include "app/tfopenconf.h"
#include "app/tfsoftoptions.h"
#include "app/tfvelotafirmware.h"
#include "image/bank_files.h"
#include "image/compile_image.h"
#include "project/update_history.h"
#include "lang/message_table.h"
#include "update/tfboot.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace velota;

namespace {

// Shows the widget first so it has been laid out before Save_Picture takes it.
bool Save(QWidget& w, const QDir& out, const char* file)
{
    w.show();
    return Save_Picture(&w, out.filePath(QLatin1String(file)));
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The parameters of the kept update and the ones edited since.
const char* const Sent_ParGen = "<Par_Gen><MQTT_Server_URL>broker.plant.example</MQTT_Server_URL>"
                                "<MQTT_Server_Port>1883</MQTT_Server_Port><MQTT_Client_ID>boiler</MQTT_Client_ID>"
                                "<MQTT_Keep_Alive>60</MQTT_Keep_Alive></Par_Gen>";
const char* const Edited_ParGen = "<Par_Gen><MQTT_Server_URL>broker2.plant.example</MQTT_Server_URL>"
                                  "<MQTT_Server_Port>8883</MQTT_Server_Port><MQTT_Client_ID>boiler-room</MQTT_Client_ID>"
                                  "<MQTT_Keep_Alive>30</MQTT_Keep_Alive></Par_Gen>";
const char* const Boiler_Topics = R"(<MQTT_Set_Topic><MQTT_Publish>
<row Topic="plant/boiler/temperature" Retained="N" QoS="0" IPAddress="192.168.2.20" InputTemplate="#0;$VALUE$" Template="{&quot;v&quot;: $VALUE$}" Mnemonic="Boiler"/>
</MQTT_Publish><MQTT_Subscribe></MQTT_Subscribe></MQTT_Set_Topic>
)";

// Compiles an image from the given parameters with the fixed boiler topics, so two compiles differ
// only in their parameters.
Compile_Result Compile(const char* pargen)
{
    Project_Sources sources;
    sources.ParGen = QByteArray(pargen);
    sources.Topics = QByteArray(Boiler_Topics);
    return Compile_Image(std::move(sources));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: options_screens OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));

    // A workspace with the shipped languages and one remembered project.
    QTemporaryDir exe;
    QDir workspace(exe.path());
    workspace.mkpath(QStringLiteral("LANGUAGE"));
    workspace.mkpath(QStringLiteral("PROJECTS/Linea 7 - Imbottigliamento"));
    workspace.mkpath(QStringLiteral("PROJECTS/Boiler Room"));
    const QDir languages(workspace.filePath(QStringLiteral("LANGUAGE")));
    // English is written from Built_In_Language_File, while Italian and the flags are copied from
    // the language source folder.
    Write(languages.filePath(QStringLiteral("English.lng")), Built_In_Language_File());
    for (const char* file : {"Italiano.lng", "Italiano.bmp", "DefaultFlag.bmp"})
        QFile::copy(QStringLiteral(VELOTA_LANGUAGE_SOURCE_DIR "/") + QLatin1String(file),
            languages.filePath(QLatin1String(file)));
    // The %1 is not a QString placeholder: each pass fills it with QByteArray::replace before
    // writing Velota.xml.
    const QByteArray settings = "<Conf_Settings><lastproj><projectname>Linea 7 - Imbottigliamento</projectname>"
                                "</lastproj><lastlang><language>%1</language></lastlang><lastinternet>"
                                "<enable_internet>1</enable_internet><enable_update>1</enable_update>"
                                "<enable_jump_field_tables>1</enable_jump_field_tables>"
                                "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

    bool ok = true;
    // Each pass writes the settings with its language and then builds a fresh window, so the
    // window starts in that language; English pictures get no suffix, Italian ones get -it.
    for (const char* language : {"English", "Italiano"}) {
        const bool italian = QLatin1String(language) == QLatin1String("Italiano");
        Write(workspace.filePath(QStringLiteral("Velota.xml")), QByteArray(settings).replace("%1", language));
        TFVelotaFirmWare window(exe.path());
        window.Create_Windows();
        window.Timer_Update()->stop();
        // Check_Version is replaced before page 1 is reached, so the Check_Update call there
        // always sees true.
        window.Check_Version = [] { return true; };
        auto* options = window.findChild<TFSoftOptions*>();
        auto* pages = options->findChild<QTabWidget*>(QStringLiteral("PC_Pages"));
        options->show();
        const QString suffix = italian ? QStringLiteral("-it") : QString();
        const char* names[] = {"options-language", "options-connection", "options-software"};
        // Pages 0 to 2 match the three names in order; Check_Update runs only before the page 1
        // picture.
        for (int page = 0; page < 3; ++page) {
            pages->setCurrentIndex(page);
            if (page == 1)
                options->Check_Update();
            ok = Save(*options, out, qPrintable(QLatin1String(names[page]) + suffix + QStringLiteral(".png"))) && ok;
        }
        options->hide();
        // About, New, Open and the update dialog are taken only in English; the Italian pass adds
        // just the main window.
        if (italian) {
            ok = Save(window, out, "main-window-it.png") && ok;
        } else {
            TFAbout* about = window.findChild<TFAbout*>();
            ok = Save(*about, out, "about.png") && ok;
            about->hide();
            ok = Save(window, out, "main-window.png") && ok;
            window.hide();
            auto* new_project = window.findChild<TFNew_Project*>();
            new_project->show();
            // A sample name is typed so the New picture shows a filled field.
            new_project->findChild<QLineEdit*>(QStringLiteral("E_Name"))->setText(QStringLiteral("Line 8 - Packing"));
            ok = Save(*new_project, out, "new-configuration.png") && ok;
            new_project->hide();
            auto* open_conf = window.findChild<TFOpenConf*>();
            ok = Save(*open_conf, out, "open-configuration.png") && ok;
            open_conf->hide();
            auto* boot = window.findChild<TFBoot*>();
            ok = Save(*boot, out, "update-device.png") && ok;
            boot->hide();
        }
        window.hide();
        // The message table is rebuilt at the end of each pass, once that pass's window is done
        // with.
        Messages().Build_Message_Table();
    }

    // The update dialog on a project with a kept update to the address it
    // opens with, and parameters edited since: its view lists the changes.
    {
        // Boiler Room gets the edited parameters and topics as its project files, an update kept
        // from the sent parameters, and bank files from the edited ones, so the dialog has
        // differences to list.
        const QString path = workspace.filePath(QStringLiteral("PROJECTS/Boiler Room"));
        Write(path + QLatin1Char('/') + ParGen_File_Name, Edited_ParGen);
        Write(path + QLatin1Char('/') + Topic_File_Name, Boiler_Topics);
        const Compile_Result sent = Compile(Sent_ParGen);
        const Compile_Result edited = Compile(Edited_ParGen);
        const Sent_Update update {QString(), QDateTime::fromString(QStringLiteral("2026-11-20T09:30:00Z"), Qt::ISODate),
            Default_Device_IP, 0, true};
        QString error;
        // The conditions run in order and stop at the first failure, so nothing is kept or written
        // when a compile fails; the message joins both compile errors and the write error, and
        // empty ones add nothing.
        if (!sent.Ok() || !edited.Ok() || !Keep_Sent_Update(path, sent.Images.Bank1, sent.Images.Bank2, update, &error)
            || !Write_Bank_Files(path, edited.Images, &error)) {
            std::fprintf(stderr, "changes view: %s%s%s\n", qPrintable(sent.Error), qPrintable(edited.Error), qPrintable(error));
            return 1;
        }
        // Set_Files derives the project's file paths from Project_Path, so it comes after the
        // project is set.
        Run_State state;
        Set_Workspace(state, exe.path());
        state.Project_Name = QStringLiteral("Boiler Room");
        state.Project_Path = path;
        Set_Files(state);
        TFBoot boot(state);
        // This dialog is built on the stack apart from the window's own TFBoot, so it opens on the
        // Boiler Room state.
        ok = Save(boot, out, "changes-view.png") && ok;
    }
    return ok ? 0 : 1;
}
