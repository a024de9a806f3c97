/*
 * Implements the progress bar on the toolkit's bar. The constructor centres the percentage text
 * and fills the background. Create sets the parent, places the bar and shows or hides it by the
 * style's visible bit. SetSkin builds a style sheet with a background image and a chunk image,
 * both under the skin root. Range and position go straight to the toolkit bar.
 */
#include "controls/CSFQTProgressCtrl.h"

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;
}

CSFQTProgressCtrl::CSFQTProgressCtrl(ISFProgressCtrlEvent* sink) : QProgressBar(nullptr), CSFProgressCtrl(sink) {
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setTextVisible(true);
    setAutoFillBackground(true);
}

int CSFQTProgressCtrl::Create(DWORD style, const tagRECT& rect, void* parent, UINT id) {
    m_id = static_cast<int32_t>(id);
    setParent(static_cast<QWidget*>(parent));
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    setVisible((style & kWsVisible) != 0);
    return 1;
}

int CSFQTProgressCtrl::SetSkin(ImageProgressCtrlStyle* style) {
    // A null style leaves the current sheet in place and returns 0.
    if (style == nullptr) return 0;
    const QString root = SFQTGetSkinPath();
    setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid grey;border-radius: 5px;background-image: url(") +
                  root + SFQTWideToQString(style->backgroundImage.c_str()) +
                  QStringLiteral(");} QProgressBar::chunk {background-image: url(") + root +
                  SFQTWideToQString(style->chunkImage.c_str()) + QStringLiteral(");}"));
    return 1;
}

void CSFQTProgressCtrl::ShowWindow(int show) { setVisible(show != 0); }

void CSFQTProgressCtrl::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // Right and bottom count as inside, so a rect from 0 to 99 gives a width of 100. Create treats
    // them as outside.
    setGeometry(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTProgressCtrl::MoveWindow(int x, int y, int w, int h) { setGeometry(x, y, w, h); }

void CSFQTProgressCtrl::GetRange(int& minimum, int& maximum) {
    minimum = this->minimum();
    maximum = this->maximum();
}
