#include "controls/CSFQTNumSpiner.h"

#include "support/SFQTBorderImageRule.h"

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
    if (m_originStyle == 1 || style == nullptr) return 0;
    const std::wstring* s = style->strings;
    setStyleSheet(SFQTBorderImageRule("QSpinBox", " padding: 0 8px; ", s[0]) +
                  SFQTBorderImageRule("QSpinBox::up-button", "width: 21px; ", s[8]) +
                  SFQTBorderImageRule("QSpinBox::up-button:hover", "", s[8]) +
                  SFQTBorderImageRule("QSpinBox::up-button:pressed", "", s[10]) +
                  SFQTBorderImageRule("QSpinBox::up-button:disabled", "", s[11]) +
                  SFQTBorderImageRule("QSpinBox::down-button", "width: 21px; ", s[1]) +
                  SFQTBorderImageRule("QSpinBox::down-button:hover", "", s[1]) +
                  SFQTBorderImageRule("QSpinBox::down-button:pressed", "", s[3]) +
                  SFQTBorderImageRule("QSpinBox::down-button:disabled", "", s[4]));
    return 1;
}

void CSFQTNumSpiner::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    setGeometry(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTNumSpiner::OnValueChanged(int value) {
    if (m_pSink != nullptr) m_pSink->OnCurrentNumChanged(static_cast<UINT>(m_id), value);
}
