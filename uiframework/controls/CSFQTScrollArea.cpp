/*
 * Wraps a QScrollArea around one member content widget, which GetUIWnd hands out as the parent for
 * the application's controls. Create sets the area's geometry, fixes the content's minimum size
 * and installs it, and only then attaches to the parent and applies visibility. ResizeScrollArea
 * changes the chosen content size later.
 */
#include "controls/CSFQTScrollArea.h"

#include <QPalette>
#include <QPixmap>

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;
}  // namespace

CSFQTScrollArea::CSFQTScrollArea(ISFScrollAreaEvent* sink) : QScrollArea(nullptr), CSFScrollArea(sink) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
}

int CSFQTScrollArea::Create(DWORD style, const tagRECT& rect, UINT contentWidth, UINT contentHeight, void* parent,
                            UINT id) {
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    SizeContent(contentWidth, contentHeight);
    setWidget(&m_content);
    m_id = static_cast<int32_t>(id);
    setParent(static_cast<QWidget*>(parent));
    setVisible((style & kWsVisible) != 0);
    return 1;
}

void CSFQTScrollArea::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // Right and bottom are inclusive here: left 10 and right 19 give a width of 10.
    MoveWindow(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTScrollArea::SetToolTipText(const wchar_t* text) { setToolTip(SFQTWideToQString(text)); }

void CSFQTScrollArea::SetSkin(ScrollAreaStyle* style) {
    if (style == nullptr) return;
    m_backgroundPath = SFQTGetSkinPath() + SFQTWideToQString(style->background.c_str());
    if (m_backgroundPath.isEmpty()) return;
    QPalette palette = this->palette();
    // One brush of the image is used for all three groups, so the background does not change with
    // focus or enablement; it goes on the content, not on the area.
    const QBrush tiles{QPixmap(m_backgroundPath)};
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, backgroundRole(), tiles);
    }
    m_content.setPalette(palette);
}

void CSFQTScrollArea::SetEnableScrollBar(int enable) {
    // Only the vertical bar is switched; the horizontal bar keeps its default policy.
    setVerticalScrollBarPolicy(enable != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void CSFQTScrollArea::ResizeScrollArea(UINT width, UINT height) { SizeContent(width, height); }

void CSFQTScrollArea::SizeContent(UINT width, UINT height) {
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    m_content.setGeometry(0, 0, w, h);
    m_content.setMinimumSize(w, h);
}
