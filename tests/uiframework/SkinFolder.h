// A temporary skin root holding small PNG images that a test paints itself; the
// framework's skin root points there while the folder lives.
#pragma once

#include <functional>

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

class SkinFolder {
public:
    SkinFolder();
    ~SkinFolder();
    SkinFolder(const SkinFolder&) = delete;
    SkinFolder& operator=(const SkinFolder&) = delete;

    // Writes name (a PNG) filled with one colour.
    void AddSolid(const QString& name, int w, int h, QColor colour);
    // Writes name (a PNG) with each pixel's colour given by paint(x, y).
    void AddPainted(const QString& name, int w, int h, const std::function<QColor(int, int)>& paint);

private:
    QTemporaryDir m_dir;
};

// Renders the widget, children included, into an image of its own size.
QImage GrabImage(class QWidget* widget);
