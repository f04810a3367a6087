// Shows every window and dialog of the tool in turn, in Italian, for the
// accessibility bus check (accessibility_bus.py), which reads them as a
// screen reader does. Speaks on stdout, one line each:
//   ENGLISH <JSON list>  the English texts the language replaces
//   WINDOW <step>        a window is shown; the next line on stdin moves on
//   DONE
#include "app/tfvelotafirmware.h"
#include "lang/message_table.h"
#include "params/collapsible_panel.h"
#include "topics/tftopictemplate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace velota;

namespace {

struct Step {
    QString name;
    QWidget* window;
    std::function<void()> prepare; // after the window is shown
};

void Say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    QDir(dir.path()).mkpath("PROJECTS/P/bin");
    QDir(dir.path()).mkpath("LANGUAGE");
    QFile::copy(QStringLiteral(VELOTA_LANGUAGE_SOURCE_DIR "/Italiano.lng"), dir.filePath("LANGUAGE/Italiano.lng"));
    QFile settings(dir.filePath("Velota.xml"));
    if (!settings.open(QIODevice::WriteOnly))
        return 2;
    settings.write("<Conf_Settings><lastproj><projectname>P</projectname></lastproj>"
        "<lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    settings.close();

    TFVelotaFirmWare main_window(dir.path());
    main_window.Create_Windows();

    const Message_Table english;
    QJsonArray replaced;
    for (int i = 0; i < english.size() && i < Messages().size(); ++i) {
        if (english.text(i) != Msg(i) && !english.text(i).trimmed().isEmpty())
            replaced.append(english.text(i));
    }
    if (replaced.isEmpty()) {
        Say("ERROR the Italian language file was not applied");
        return 2;
    }
    Say("ENGLISH " + QJsonDocument(replaced).toJson(QJsonDocument::Compact));

    const auto dialog = [&](const char* name) { return main_window.findChild<QDialog*>(QLatin1String(name)); };
    QList<Step> steps {{"main window", &main_window, {}}, {"new configuration", dialog("TFNew_Project"), {}},
        {"open configuration", dialog("TFOpenConf"), {}}, {"about", dialog("TFAbout"), {}}};
    QWidget* options = dialog("TFSoftOptions");
    for (int page = 0; page < 3; ++page) {
        steps << Step {QStringLiteral("options page %1").arg(page + 1), options,
            [options, page] { options->findChild<QTabWidget*>("PC_Pages")->setCurrentIndex(page); }};
    }
    steps << Step {"update device", dialog("TFBoot"), {}};
    QWidget* pargen = dialog("TFParGen");
    // Every uplink shows rows of its own; every panel is opened.
    const int uplinks = pargen->findChild<QComboBox*>("CB_Select_Device")->count();
    for (int uplink = 0; uplink < uplinks; ++uplink) {
        steps << Step {QStringLiteral("parameters, uplink %1").arg(uplink + 1), pargen, [pargen, uplink] {
                           pargen->findChild<QComboBox*>("CB_Select_Device")->setCurrentIndex(uplink);
                           for (Collapsible_Panel* panel : pargen->findChildren<Collapsible_Panel*>())
                               panel->Set_Expanded(true);
                       }};
    }
    // With TLS on, its certificate and key rows and their buttons show.
    steps << Step {"parameters, TLS on", pargen, [pargen] {
                       pargen->findChild<QCheckBox*>("CB_TLS_Enable")->setChecked(true);
                       for (QCheckBox* box : pargen->findChildren<QCheckBox*>(QRegularExpression("^CB_TLS_En_")))
                           box->setChecked(true);
                   }};
    steps << Step {"connection test", dialog("TFBroker_Test"), {}};
    QWidget* topics = dialog("TFMQTT_Set_Topic");
    for (int page = 0; page < 2; ++page) {
        steps << Step {QStringLiteral("topics page %1").arg(page + 1), topics,
            [topics, page] { topics->findChild<QTabWidget*>("PC_Topics")->setCurrentIndex(page); }};
    }
    auto* templates = main_window.findChild<TFTopicTemplate*>();
    templates->TopicTemplate = true;
    steps << Step {"template editor", templates, {}};
    steps << Step {"import preview", dialog("TFTopicImport"), {}};
    for (const Step& step : steps) {
        if (!step.window) {
            Say("ERROR no window for " + step.name.toUtf8());
            return 2;
        }
    }

    int at = -1;
    QWidget* shown = nullptr;
    const auto next = [&] {
        ++at;
        if (at > 0 && (at >= steps.size() || steps[at].window != shown) && shown)
            shown->hide();
        if (at >= steps.size()) {
            Say("DONE");
            app.quit();
            return;
        }
        const Step& step = steps[at];
        if (step.window != shown) {
            step.window->show();
            shown = step.window;
        }
        if (step.prepare)
            step.prepare();
        step.window->activateWindow();
        // Let the window be drawn and its accessible objects announced.
        QTimer::singleShot(300, [&] { Say("WINDOW " + steps[at].name.toUtf8()); });
    };

    // The checker answers each window with a line; stdin is read as the
    // event loop runs, so the bus is answered meanwhile.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.exit(3);
            return;
        }
        next();
    });
    QTimer::singleShot(0, next);
    return app.exec();
}
