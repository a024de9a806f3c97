/*
 * Paints a light-blue scene with a skin picture standing at its bottom centre. The picture's
 * height is the widget's height times the third factor passed to ChangeScale. SetSkin loads the
 * two pictures, and ChangeScale stores four factors and repaints. Painting uses only the second
 * picture and the third factor.
 */
#include "media/CSFQTSimulationScene.h"

#include <QPainter>

#include "media/SFSceneWidget.h"

CSFQTSimulationScene::CSFQTSimulationScene(QWidget* parent) : QWidget(parent) {}

int CSFQTSimulationScene::Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT) {
    SFPlaceSceneWidget(this, text, style, rect, parent);
    return 1;
}

int CSFQTSimulationScene::SetSkin(ImageSimulationlStyle* style) {
    if (style == nullptr) return 0;
    // An empty name leaves the previously loaded picture in place.
    if (!style->first.empty()) m_firstPicture = SFLoadSkinPixmap(style->first);
    if (!style->second.empty()) m_picture = SFLoadSkinPixmap(style->second);
    return 1;
}

void CSFQTSimulationScene::MoveWindow(tagRECT* rect) {
    if (rect != nullptr) setGeometry(SFInclusiveRect(*rect));
}

void CSFQTSimulationScene::ChangeScale(double first, double second, double third, double fourth) {
    m_first = first;
    m_second = second;
    m_third = third;
    m_fourth = fourth;
    update();
}

void CSFQTSimulationScene::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), QColor(157, 194, 255));
    // For example, a height of 300 and a third factor of 0.5 give a picture 150 pixels tall; a
    // result of zero or less draws only the background.
    const auto target = static_cast<int>(h * m_third);
    if (m_picture.isNull() || target <= 0) return;
    const QPixmap scaled = m_picture.scaledToHeight(target, Qt::SmoothTransformation);
    painter.drawPixmap(static_cast<int>(w / 2.0 - scaled.width() / 2.0), (h - 1) - scaled.height(), scaled);
}
