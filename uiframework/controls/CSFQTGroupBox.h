// The framework's titled group box; apart from placing it and its title, its
// operations do nothing.
#pragma once

#include <QGroupBox>

#include "interfaces/SFControlInterfaces.h"

class CSFQTGroupBox : public QGroupBox, public CSFGroupBox {
public:
    explicit CSFQTGroupBox(ISFGroupBoxEvent* sink);
    ~CSFQTGroupBox() override = default;

    int Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin() override { return 0; }
    void ShowWindow(int) override {}
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    void SetWindowTextW(const wchar_t*) override {}
    int GetWindowTextW(wchar_t*, int) const override { return -1; }
};
