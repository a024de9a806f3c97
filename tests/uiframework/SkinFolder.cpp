/*
 * Owns a temporary folder that the framework's skin path points at for the object's life, and
 * writes PNG images into it pixel by pixel.
 */
#include "uiframework/SkinFolder.h"

#include <stdexcept>

#include <QWidget>

#include "support/SFQTHelpers.h"

SkinFolder::SkinFolder() {
    if (!m_dir.isValid()) throw std::runtime_error("no temporary skin folder");
    SFQTSetSkinPath((m_dir.path() + QLatin1Char('/')).toStdWString().c_str());
}

// This runs before m_dir is destroyed, so the skin path is cleared while the folder still exists.
SkinFolder::~SkinFolder() { SFQTSetSkinPath(L""); }

void SkinFolder::AddSolid(const QString& name, int w, int h, QColor colour) {
    AddPainted(name, w, h, [colour](int, int) { return colour; });
}

void SkinFolder::AddPainted(const QString& name, int w, int h, const std::function<QColor(int, int)>& paint) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixelColor(x, y, paint(x, y));
    if (!image.save(m_dir.filePath(name), "PNG")) throw std::runtime_error("cannot write skin image");
}

QImage GrabImage(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
