// Saves pictures of the parameter editor, one per uplink type and Wi-Fi
// mode, each tall enough to show the whole stack:
//   pargen_screens OUTPUT_DIR     (QT_QPA_PLATFORM=offscreen works)

#include "save_picture.h"
#include "state/run_state.h"
#include "params/tfpargen.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace velota;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pargen_screens OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir project;
    Run_State state;
    state.Project_Path = project.path();
    Set_Files(state);

    // Each picture pairs its file name with a change applied on top of the shared base parameters.
    struct Shot {
        const char* file;
        std::function<void(ParGen&)> set;
    };
    const Shot shots[] = {
        {"pargen-cable.png", [](ParGen& p) { p.Select_Device = 0; }},
        {"pargen-wifi-access-point.png",
            [](ParGen& p) {
                p.Select_Device = 1;
                p.WiFi_Type = 0;
                p.WiFi_Secure_Type = 2;
                p.WiFi_EN_DHCP = true;
            }},
        {"pargen-wifi-station.png",
            [](ParGen& p) {
                p.Select_Device = 1;
                p.WiFi_Type = 1;
                p.WiFi_EN_Gateway = true;
            }},
        {"pargen-mobile.png", [](ParGen& p) { p.Select_Device = 2; }},
        {"pargen-mqtt-tls.png",
            [](ParGen& p) {
                p.MQTT_WillFlag = true;
                p.MQTT_PublishTopicConnection = true;
                p.TLS_Enable = true;
                p.TLS_En_Server_Auth = true;
                p.TLS_En_Client_Auth = true;
                p.Eth_Conn_DHCP_Cable = true;
            }},
    };
    // A new editor per picture, so no setting or size carries over from the previous one.
    for (const Shot& shot : shots) {
        TFParGen editor(state);
        ParGen p;
        p.Eth_Conn_Device_Name = QStringLiteral("gateway-line-7");
        p.MQTT_Server_URL = QStringLiteral("broker.plant.example.com");
        p.NTP_Server_URL = QStringLiteral("pool.ntp.example.org");
        p.NTP_Poll_Time = QStringLiteral("3600");
        // The shot's change runs after the base values, so it can override any of them.
        shot.set(p);
        editor.Fill(p);
        editor.Move_GroupBoxs();
        editor.show();
        QApplication::processEvents();
        // Tall enough for the whole stack: the height is the user's to choose.
        auto* stack = editor.findChild<QScrollArea*>(QStringLiteral("CPG"));
        // The content's preferred height minus the visible height: content of 1400 in a 600
        // viewport gives 800 more, and when the content already fits the negative value is clamped
        // to 0, so the window never shrinks.
        const int extra = stack->widget()->sizeHint().height() - stack->viewport()->height();
        editor.resize(editor.width(), editor.height() + std::max(0, extra));
        // The first picture that cannot be saved ends the run with 1, and the later shots are not
        // taken.
        if (!Save_Picture(&editor, out.filePath(QLatin1String(shot.file))))
            return 1;
    }
    return 0;
}
