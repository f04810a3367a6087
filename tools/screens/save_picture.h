#pragma once
// The one way the picture programs save a window.

#include <QApplication>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdio>

namespace velota {

// Paints what is pending, then saves the window as a PNG at path and prints
// the path. A palette of 256 colours keeps the pictures small in the
// repository.
inline bool Save_Picture(QWidget* window, const QString& path)
{
    QApplication::processEvents();
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (!picture.save(path, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace velota
