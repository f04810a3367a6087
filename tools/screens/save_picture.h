#pragma once
// The one way the picture programs save a window.

#include <QApplication>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdio>

namespace velota {

// Saves a picture as a PNG at path and prints the path. A palette of 256
// colours keeps the pictures small in the repository.
inline bool Save_Picture(const QImage& image, const QString& path)
{
    const QImage picture = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (!picture.save(path, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Paints what is pending, then saves the window.
inline bool Save_Picture(QWidget* window, const QString& path)
{
    QApplication::processEvents();
    return Save_Picture(window->grab().toImage(), path);
}

} // namespace velota
