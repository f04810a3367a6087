/*
 * Builds the application and message boxes, runs Start_Up on the executable's folder into the main
 * window, and shows it. It then installs the update test hook, calls shown, and runs the event
 * loop.
 */
#include "app/velota_main.h"

#include "app/message_boxes.h"
#include "app/settings.h"
#include "lang/message_table.h"
#include "app/tfvelotafirmware.h"
#include "app/update_test_hook.h"

#include <QApplication>

namespace velota {

int Run_Velota(int argc, char** argv, const std::function<void(QWidget&)>& shown)
{
    QApplication app(argc, argv);
    Install_Message_Boxes();
    TFVelotaFirmWare window(Start_Up(QCoreApplication::applicationDirPath(), Messages()));
    window.show();
    Install_Update_Test_Hook(window);
    if (shown)
        shown(window);
    return app.exec();
}

} // namespace velota
