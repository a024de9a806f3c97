// The framework's progress bar: the toolkit's bar with its centred percentage, skinned
// by a style sheet with a background image and a chunk image.
#pragma once

#include <QProgressBar>

#include "interfaces/SFControlInterfaces.h"

class CSFQTProgressCtrl : public QProgressBar, public CSFProgressCtrl {
public:
    explicit CSFQTProgressCtrl(ISFProgressCtrlEvent* sink);
    ~CSFQTProgressCtrl() override = default;

    int Create(DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin(ImageProgressCtrlStyle* style) override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    int ModifyStyleEx(DWORD, DWORD, UINT) override { return 1; }
    int GetPos() override { return value(); }
    void GetRange(int& minimum, int& maximum) override;
    void SetPos(int pos) override { setValue(pos); }
    void SetRange(int minimum, int maximum) override { setRange(minimum, maximum); }
    int SetStep(int) override { return 0; }
    int StepIt() override { return 0; }
    void SetTextVisible(int visible) override { setTextVisible(visible != 0); }

    // The id given to Create; the list control finds its progress cells by it.
    virtual int GetCtrlId() const { return m_id; }

private:
    int32_t m_id = 0;
};
