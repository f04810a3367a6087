#include "app/message_boxes.h"
#include "app/tfvelotafirmware.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    velota::Install_Message_Boxes();
    velota::TFVelotaFirmWare window(QCoreApplication::applicationDirPath());
    window.show();
    return app.exec();
}
