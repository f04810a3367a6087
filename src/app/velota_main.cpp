#include "app/velota_main.h"

#include "app/message_boxes.h"
#include "app/tfvelotafirmware.h"

#include <QApplication>

namespace velota {

int Run_Velota(int argc, char** argv, const std::function<void(QWidget&)>& shown)
{
    QApplication app(argc, argv);
    Install_Message_Boxes();
    TFVelotaFirmWare window(QCoreApplication::applicationDirPath());
    window.show();
    if (shown)
        shown(window);
    return app.exec();
}

} // namespace velota
