// The framework's list box: a bare list whose mouse events all go to the sink instead
// of the list, so the mouse never changes its selection.
#pragma once

#include <QListWidget>

#include "interfaces/SFControlInterfaces.h"

class CSFQTListBox : public QListWidget, public CSFListBox {
public:
    explicit CSFQTListBox(ISFListBoxEvent* sink);
    ~CSFQTListBox() override = default;

    int Create(DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin() override { return 0; }
    void ShowWindow(int show) override { setVisible(show != 0); }
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override { setGeometry(x, y, w, h); }
    int GetCount() const override { return count(); }
    int GetText(int index, wchar_t* buffer, int size) const override;
    int GetCurSel() const override { return currentRow(); }
    int SetCurSel(int index) override;
    int AddString(const wchar_t* text) override;
    int DeleteString(UINT index) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
