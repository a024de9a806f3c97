/*
 * Places a QGroupBox under the given parent with a title from a wide string (null gives none) and
 * shows it only when the style's visibility bit is set; the id is ignored.
 */
#include "controls/CSFQTGroupBox.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;
}

CSFQTGroupBox::CSFQTGroupBox(ISFGroupBoxEvent* sink) : QGroupBox(nullptr), CSFGroupBox(sink) {}

int CSFQTGroupBox::Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT) {
    setParent(static_cast<QWidget*>(parent));
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    setTitle(text == nullptr ? QString() : QString::fromWCharArray(text));
    setVisible((style & kWsVisible) != 0);
    return 1;
}

void CSFQTGroupBox::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // Right and bottom count as inclusive here, unlike in Create.
    setGeometry(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTGroupBox::MoveWindow(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
