// The floor: a Qt Widgets program that paints one empty window.
#include "first_paint.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    Exit_After_First_Paint_Of(window);
    return app.exec();
}
