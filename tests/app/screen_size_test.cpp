// Every window on a small screen: it opens inside the area the desktop
// leaves free, its OK and Cancel can be pressed, and nothing in it is
// squeezed below the size it needs, neither at opening nor made as small
// as the window allows. Run once per screen size (VELOTA_TEST_SCREEN, the
// size the offscreen platform was given).
#include "app/tfvelotafirmware.h"
#include "support/files.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace velota;
using velota::testing::Write_File;

namespace {

QSize Expected_Screen()
{
    const QList<QByteArray> parts = qgetenv("VELOTA_TEST_SCREEN").split('x');
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

// Inside a scrolled area a widget may lie out of sight: it is reached by
// scrolling, not squeezed.
bool In_Scrolled_Area(const QWidget* w, const QWidget* top)
{
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    }
    return false;
}

// The controls of top that are narrower or lower than they need to be.
QStringList Squeezed(QWidget* top)
{
    QStringList squeezed;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->window() != top || !w->isVisibleTo(top) || qobject_cast<QHeaderView*>(w))
            continue;
        // What a scrolled view shows scrolls; its hint is a generic least
        // size, not what its content needs.
        const bool scrolls = qobject_cast<QAbstractScrollArea*>(w);
        const QSize need = scrolls ? w->minimumSize() : w->minimumSizeHint().expandedTo(w->minimumSize());
        const QSizePolicy policy = w->sizePolicy();
        const bool narrow = need.width() > 0 && policy.horizontalPolicy() != QSizePolicy::Ignored && w->width() < need.width();
        const bool low = need.height() > 0 && policy.verticalPolicy() != QSizePolicy::Ignored && w->height() < need.height();
        if (narrow || low) {
            squeezed << QStringLiteral("%1 (%2) %3x%4 < %5x%6")
                            .arg(w->objectName(), QLatin1String(w->metaObject()->className()))
                            .arg(w->width())
                            .arg(w->height())
                            .arg(need.width())
                            .arg(need.height());
        }
    }
    return squeezed;
}

// What of the window's foot buttons cannot be seen whole.
QStringList Buttons_Out_Of_Sight(QWidget* top)
{
    QStringList out;
    for (const char* name : {"Btn_OK", "Btn_Cancel", "Btn_Execute", "Btn_Import", "Btn_Close"}) {
        auto* button = top->findChild<QPushButton*>(QLatin1String(name));
        if (!button || button->window() != top || In_Scrolled_Area(button, top))
            continue;
        if (!button->isVisible()) {
            out << QStringLiteral("%1 hidden").arg(QLatin1String(name));
            continue;
        }
        const QRect at(button->mapTo(top, QPoint(0, 0)), button->size());
        if (!top->rect().contains(at) || button->visibleRegion() != QRegion(button->rect()))
            out << QStringLiteral("%1 cut").arg(QLatin1String(name));
    }
    return out;
}

QString Rect_Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

TEST(SmallScreen, EveryWindowFitsAndKeepsItsButtonsInSight)
{
    const QSize expected = Expected_Screen();
    ASSERT_TRUE(expected.isValid()) << "VELOTA_TEST_SCREEN is not set";
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->geometry().size(), expected) << "the platform did not take the screen size";
    const QRect area = screen->availableGeometry();

    QTemporaryDir dir;
    QDir(dir.path()).mkpath("PROJECTS/P/bin");
    Write_File(dir.filePath("Velota.xml"),
        "<Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>");
    // Long enough texts to widen what grows with its content.
    QDir(dir.path()).mkpath("LANGUAGE");
    QFile::copy(VELOTA_LANGUAGE_SOURCE_DIR "/Italiano.lng", dir.filePath("LANGUAGE/Italiano.lng"));
    TFVelotaFirmWare window(dir.path());
    window.Create_Windows();
    QList<QWidget*> windows {&window};
    for (QDialog* d : window.findChildren<QDialog*>())
        windows << d;
    ASSERT_GE(windows.size(), 9);

    for (QWidget* top : windows) {
        const std::string name = top->objectName().toStdString();
        top->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(top->frameGeometry()))
            << name << ": " << Rect_Text(top->frameGeometry()).toStdString() << " on " << Rect_Text(area).toStdString();
        EXPECT_TRUE(Buttons_Out_Of_Sight(top).isEmpty()) << Buttons_Out_Of_Sight(top).join("; ").toStdString() << " in " << name;
        EXPECT_TRUE(Squeezed(top).isEmpty()) << Squeezed(top).join("; ").toStdString() << " in " << name << " as opened";

        // Made as small as it goes: still nothing squeezed, buttons in sight.
        top->resize(1, 1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Squeezed(top).isEmpty()) << Squeezed(top).join("; ").toStdString() << " in " << name << " at its smallest";
        EXPECT_TRUE(Buttons_Out_Of_Sight(top).isEmpty()) << Buttons_Out_Of_Sight(top).join("; ").toStdString() << " in " << name << " at its smallest";
        top->hide();
    }
}
