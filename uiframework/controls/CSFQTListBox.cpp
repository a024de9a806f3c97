/*
 * Wraps a list widget as the framework's list box. Strings go in and out as wide text, and indexes
 * are checked against the item count. The three mouse handlers forward to the sink without calling
 * the list's own handlers.
 */
#include "controls/CSFQTListBox.h"

#include <memory>

#include "support/SFQTWideText.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;
}

CSFQTListBox::CSFQTListBox(ISFListBoxEvent* sink) : QListWidget(nullptr), CSFListBox(sink) {}

int CSFQTListBox::Create(DWORD style, const tagRECT& rect, void* parent, UINT) {
    setParent(static_cast<QWidget*>(parent));
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    setVisible((style & kWsVisible) != 0);
    return 1;
}

void CSFQTListBox::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // The rectangle's right and bottom are taken as inclusive, hence the +1; Create uses the plain
    // difference.
    MoveWindow(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

int CSFQTListBox::GetText(int index, wchar_t* buffer, int size) const {
    if (index < 0 || index >= count()) return -1;
    return SFQTCopyWideText(item(index)->text(), buffer, size);
}

int CSFQTListBox::SetCurSel(int index) {
    if (index < 0 || index >= count()) return -1;
    setCurrentRow(index);
    return currentRow();
}

int CSFQTListBox::AddString(const wchar_t* text) {
    addItem(SFQTWideToQString(text));
    return count() - 1;
}

int CSFQTListBox::DeleteString(UINT index) {
    // takeItem hands the item over and the unique_ptr deletes it at once; an index at or past the
    // count deletes nothing. Either way the remaining count is returned: with 3 items,
    // DeleteString(5) gives 3.
    if (index < static_cast<UINT>(count())) std::unique_ptr<QListWidgetItem>(takeItem(static_cast<int>(index)));
    return count();
}

void CSFQTListBox::mousePressEvent(QMouseEvent*) {
    if (m_pSink != nullptr) m_pSink->LISTBOX_OnLButtonDown();
}

void CSFQTListBox::mouseReleaseEvent(QMouseEvent*) {
    if (m_pSink != nullptr) m_pSink->LISTBOX_OnLButtonUp();
}

void CSFQTListBox::mouseMoveEvent(QMouseEvent*) {
    if (m_pSink != nullptr) m_pSink->LISTBOX_OnMouseMove();
}
