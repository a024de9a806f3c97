// A titled top-level frame for applications written against the frame interface;
// docking, control bars, child creation and skinning are accepted and do nothing.
#pragma once

#include <QFrame>

#include "interfaces/SFWindowInterfaces.h"

class CSFQTFrame : public QFrame, public CSFFrameWnd {
public:
    CSFQTFrame();
    explicit CSFQTFrame(ISFFrameEvent* sink);
    ~CSFQTFrame() override = default;

    int Create(const wchar_t* className, const wchar_t* windowName, DWORD style, const tagRECT& rect, void* parent,
               const wchar_t* menuName, DWORD exStyle, void* parameter) override;
    CSFChildWnd* CreateChildWnd() override { return nullptr; }
    void ShowWindow(int show) override { setVisible(show != 0); }
    void DockControlBar(void*, UINT, const tagRECT*) override {}
    void UIEnableDocking(DWORD) override {}
    void SetSkin(DialogStyle*) override {}
};
