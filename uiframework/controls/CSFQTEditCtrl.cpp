#include "controls/CSFQTEditCtrl.h"

#include <string>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;

// The text handed to the sink: a zero-terminated copy valid during the call.
std::wstring SinkText(const QString& text) { return text.toStdWString(); }
}  // namespace

CSFQTEditCtrl::CSFQTEditCtrl(ISFEditCtrlEvent* sink) : QLineEdit(nullptr), CSFEditCtrl(sink) {
    setAutoFillBackground(true);
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    m_skip = 0;
    connect(this, &QLineEdit::textChanged, this, &CSFQTEditCtrl::OnTextChange);
    connect(this, &QLineEdit::returnPressed, this, &CSFQTEditCtrl::OnKeyPressed);
    connect(this, &QLineEdit::editingFinished, this, &CSFQTEditCtrl::editingFinishe);
}

int CSFQTEditCtrl::Create(DWORD style, const tagRECT& rect, void* parent, UINT id, bool password) {
    setObjectName(QStringLiteral("Others"));
    setParent(static_cast<QWidget*>(parent));
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    m_id = static_cast<int32_t>(id);
    setVisible((style & kWsVisible) != 0);
    if (password) setEchoMode(QLineEdit::Password);
    return 1;
}

int CSFQTEditCtrl::SetSkin(const wchar_t* image) {
    const QPixmap pixmap(SFQTGetSkinPath() + SFQTWideToQString(image));
    QPalette palette = QApplication::palette();
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(pixmap));
    setPalette(palette);
    return 1;
}

void CSFQTEditCtrl::ShowWindow(int show) { setVisible(show != 0); }

void CSFQTEditCtrl::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    setGeometry(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTEditCtrl::MoveWindow(int x, int y, int w, int h) { setGeometry(x, y, w, h); }

int CSFQTEditCtrl::GetWindowTextW(wchar_t* buffer, int size) const {
    return SFQTCopyWideText(text(), buffer, size);
}

void CSFQTEditCtrl::SetWindowTextW(const wchar_t* text) { setText(SFQTWideToQString(text)); }

void CSFQTEditCtrl::EnableWindow(int enable) { setEnabled(enable != 0); }

void CSFQTEditCtrl::SetReadOnly(int readOnly) {
    setEnabled(true);
    QLineEdit::setReadOnly(readOnly != 0);
}

void CSFQTEditCtrl::GetEditCtrolPos(tagRECT& out) {
    const QRect g = geometry();
    out = tagRECT{g.left(), g.top(), g.right(), g.bottom()};
}

void CSFQTEditCtrl::SetRegExp() {
    // Owned by the edit through its Qt parent.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]+$")), this));
}

void CSFQTEditCtrl::SetObjectName(const wchar_t* name) {
    setObjectName(SFQTWideToQString(name));
    setStyleSheet(QStringLiteral("QLineEdit{background-color:rgb(253,253,253);color:black;border-width:0;"
                                 "padding-left:0;padding-right:0;border-style:outset}"));
}

void CSFQTEditCtrl::OnTextChange(const QString& strText) {
    if (m_pSink == nullptr) return;
    std::wstring copy = SinkText(strText);
    m_pSink->EDIT_OnTextChange(static_cast<UINT>(m_id), copy.data());
}

void CSFQTEditCtrl::OnKeyPressed() {
    if (m_pSink == nullptr) return;
    m_skip = 2;
    ReportEnter();
    clearFocus();
}

void CSFQTEditCtrl::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    // Whatever edit-finished signals a Return brings arrive within its own key handling:
    // none is left to swallow once it is over, so a later loss of focus is reported.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) m_skip = 0;
}

// The toolkit signals the end of an edit on a loss of focus only when the text changed
// since the last signal; the edit reports every loss of focus, as its users expect.
void CSFQTEditCtrl::focusOutEvent(QFocusEvent* event) {
    m_finishedSeen = false;
    QLineEdit::focusOutEvent(event);
    if (!m_finishedSeen && event->reason() != Qt::PopupFocusReason && hasAcceptableInput()) editingFinishe();
}

void CSFQTEditCtrl::editingFinishe() {
    m_finishedSeen = true;
    if (m_pSink == nullptr) return;
    if (m_skip == 1 || m_skip == 2) {
        --m_skip;
        return;
    }
    ReportEnter();
}

void CSFQTEditCtrl::ReportEnter() {
    std::wstring copy = SinkText(text());
    m_pSink->EDIT_OnEnterPressed(static_cast<UINT>(m_id), copy.data());
}
