// Saves pictures of the main window, the parameter editor and the topic
// editor as they open on the screen the program runs on, in one language:
// the whole screen when the platform can grab it (under X), else the window.
//   desktop_screens OUTPUT_DIR SUFFIX LANGUAGE
// writes desktop-main SUFFIX.png, desktop-pargen SUFFIX.png and
// desktop-topics SUFFIX.png; tools/screenshots.sh runs it under Xvfb at
// 1024x600 and in Italian.

#include "save_picture.h"
#include "app/tfvelotafirmware.h"
#include "project/project_layout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace velota;

namespace {

const char* const Project = "Linea 7";

const char* const Topics = R"(<MQTT_Set_Topic><MQTT_Publish>
<row Topic="plant/line7/temperature" Retained="N" QoS="0" IPAddress="192.168.2.20" InputTemplate="#0;$VALUE$" Template="{&quot;v&quot;: $VALUE$, &quot;t&quot;: &quot;$TIME$&quot;}" Mnemonic="Sensor temperature"/>
<row Topic="plant/line7/pressure" Retained="Y" QoS="1" IPAddress="192.168.2.21" InputTemplate="#1;$VALUE$" Template="{&quot;v&quot;: $VALUE$}" Mnemonic="Sensor pressure"/>
</MQTT_Publish><MQTT_Subscribe>
<row Topic="plant/line7/cmd/1" Retained="N" QoS="1" IPAddress="192.168.2.40" Port="5000" EthType="TCP" InputTemplate="$VALUE$" Template="SET 0 $VALUE$" Mnemonic="Command 1"/>
</MQTT_Subscribe></MQTT_Set_Topic>
)";

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The screen with the window on it, or the window alone where the platform
// cannot grab the screen.
bool Save(QWidget* window, const QDir& out, const QString& file)
{
    QApplication::processEvents();
    const QPixmap screen = window->screen()->grabWindow(0);
    if (screen.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return Save_Picture(window, out.filePath(file));
    return Save_Picture(screen.toImage(), out.filePath(file));
}

// Presses the main window's button and saves the modal dialog it opens once
// it has settled, then closes it.
bool Save_Dialog(QWidget& main, const char* button, const QDir& out, const QString& file)
{
    bool ok = false;
    QTimer::singleShot(500, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            ok = Save(dialog, out, file);
            dialog->close();
        }
    });
    main.findChild<QPushButton*>(QLatin1String(button))->click();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: desktop_screens OUTPUT_DIR SUFFIX LANGUAGE\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString suffix = QString::fromLocal8Bit(argv[2]);
    const QByteArray language = argv[3];

    // A workspace with the shipped languages and one project with topics.
    QTemporaryDir exe;
    QDir workspace(exe.path());
    const QString project = QStringLiteral("PROJECTS/") + QLatin1String(Project);
    workspace.mkpath(project);
    workspace.mkpath(QStringLiteral("LANGUAGE"));
    for (const char* file : {"Italiano.lng", "Italiano.bmp", "DefaultFlag.bmp"})
        QFile::copy(QStringLiteral(VELOTA_LANGUAGE_SOURCE_DIR "/") + QLatin1String(file),
            workspace.filePath(QStringLiteral("LANGUAGE/") + QLatin1String(file)));
    Write(workspace.filePath(project + QLatin1Char('/') + Topic_File_Name), Topics);
    Write(workspace.filePath(Settings_File_Name),
        "<Conf_Settings><lastproj><projectname>" + QByteArray(Project) + "</projectname></lastproj><lastlang><language>"
            + language + "</language></lastlang></Conf_Settings>");

    TFVelotaFirmWare window(exe.path());
    window.Timer_Update()->stop();
    window.show();
    bool ok = Save(&window, out, QStringLiteral("desktop-main%1.png").arg(suffix));
    ok = Save_Dialog(window, "Btn_Set_Communication", out, QStringLiteral("desktop-pargen%1.png").arg(suffix)) && ok;
    ok = Save_Dialog(window, "Btn_MQTT_Set_Topic", out, QStringLiteral("desktop-topics%1.png").arg(suffix)) && ok;
    return ok ? 0 : 1;
}
