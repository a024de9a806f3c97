// The framework's number spinner: a frameless spin box for whole numbers with a range, a
// step and optional wrap-around; every change of its value reaches the sink.
#pragma once

#include <QSpinBox>

#include "interfaces/SFControlInterfaces.h"
#include "interfaces/SFNumSpinerStyle.h"

class CSFQTNumSpiner : public QSpinBox, public CSFNumSpiner {
    Q_OBJECT
public:
    explicit CSFQTNumSpiner(ISFNumSpinerEvent* sink);
    ~CSFQTNumSpiner() override;

    int Create(const wchar_t* text, const tagRECT& rect, void* parent, UINT id) override;
    void SetRange(int minimum, int maximum) override { setRange(minimum, maximum); }
    void GetRange(int& minimum, int& maximum) override;
    void SetStep(int step) override { setSingleStep(step); }
    int GetStep() override { return singleStep(); }
    void SetCurrentNum(int value) override { setValue(value); }
    int GetCurrentNum() override { return value(); }
    void StepUp() override { stepUp(); }
    void StepDown() override { stepDown(); }
    int SetSkin(ImageNumSpinerStyle* style) override;
    void ShowWindow(int show) override { setVisible(show != 0); }
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override { setGeometry(x, y, w, h); }
    void EnableWindow(int enable) override { setEnabled(enable != 0); }
    // On: a step that would pass a bound stops there, and one taken from a bound outward
    // goes to the other bound. Off: steps stop at the bounds.
    void SetCircleStep(int on) override { setWrapping(on != 0); }
    void SetOriginStyle(int origin) override { m_originStyle = origin; }

public slots:
    void OnValueChanged(int value);

private:
    int32_t m_id = -1;
    int32_t m_originStyle = 0;
};
