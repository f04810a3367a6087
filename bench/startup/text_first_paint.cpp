// What any window with words costs: a bare Qt window with one label and one
// button, so that fonts are found and loaded and text is laid out. Shown
// beside the two others as the floor that no window showing text goes under.
#include "first_paint.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Start")));
    layout->addWidget(new QPushButton(QStringLiteral("New Configuration")));
    window.resize(400, 300);
    window.show();
    Exit_After_First_Paint_Of(window);
    return app.exec();
}
