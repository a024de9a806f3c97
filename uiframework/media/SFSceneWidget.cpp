/*
 * Places scene widgets from rectangle records and loads skin pictures by name from the skin root.
 */
#include "media/SFSceneWidget.h"

#include <QPixmap>

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

namespace {
// Only this bit of the style is read.
constexpr DWORD kVisibleStyle = 0x10000000;
}

// Example: left 10 and right 19 give a width of 10.
QRect SFInclusiveRect(const tagRECT& rc) { return QRect(rc.left, rc.top, rc.right - rc.left + 1, rc.bottom - rc.top + 1); }

void SFPlaceSceneWidget(QWidget* widget, const wchar_t* title, DWORD style, const tagRECT& rc, void* parent) {
    widget->setParent(static_cast<QWidget*>(parent));
    widget->setWindowTitle(SFQTWideToQString(title));
    widget->setGeometry(SFInclusiveRect(rc));
    widget->setVisible((style & kVisibleStyle) != 0);
}

QPixmap SFLoadSkinPixmap(const std::wstring& name) {
    QPixmap picture;
    // The name is appended with no separator; a file that does not load gives a null pixmap.
    picture.load(SFQTGetSkinPath() + SFQTWideToQString(name.c_str()));
    return picture;
}
