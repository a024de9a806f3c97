/*
 * Implements the number spinner on the toolkit's spin box. The constructor connects value changes
 * to OnValueChanged, which passes the Create id and the new value to the sink, and the destructor
 * disconnects it. Changes made before Create report an id of -1.
 */
#include "controls/CSFQTNumSpiner.h"

#include "support/SFQTSpinBoxSkinSheet.h"

CSFQTNumSpiner::CSFQTNumSpiner(ISFNumSpinerEvent* sink) : QSpinBox(nullptr), CSFNumSpiner(sink) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(this, &QSpinBox::valueChanged, this, &CSFQTNumSpiner::OnValueChanged);
}

CSFQTNumSpiner::~CSFQTNumSpiner() { disconnect(this, &QSpinBox::valueChanged, this, &CSFQTNumSpiner::OnValueChanged); }

int CSFQTNumSpiner::Create(const wchar_t*, const tagRECT& rect, void* parent, UINT id) {
    setParent(static_cast<QWidget*>(parent));
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    m_id = static_cast<int32_t>(id);
    return 1;
}

void CSFQTNumSpiner::GetRange(int& minimum, int& maximum) {
    minimum = this->minimum();
    maximum = this->maximum();
}

int CSFQTNumSpiner::SetSkin(ImageNumSpinerStyle* style) {
    // A spinner in origin style keeps the toolkit's look. Otherwise the sheet uses seven of the
    // style's strings, in the order SFQTSpinBoxImages takes them.
    if (m_originStyle == 1 || style == nullptr) return 0;
    const std::wstring* s = style->strings;
    setStyleSheet(SFQTSpinBoxSkinSheet("QSpinBox", SFQTSpinBoxImages{s[0], s[8], s[10], s[11], s[1], s[3], s[4]}));
    return 1;
}

void CSFQTNumSpiner::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // Right and bottom count as inside the rect, so left 0 and right 9 give a width of 10.
    setGeometry(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTNumSpiner::OnValueChanged(int value) {
    if (m_pSink != nullptr) m_pSink->OnCurrentNumChanged(static_cast<UINT>(m_id), value);
}
