// A plain child window for applications written against the child-window interface.
#pragma once

#include <QWidget>

#include "interfaces/SFWindowInterfaces.h"

class CSFQTChildWnd : public QWidget, public CSFChildWnd {
    Q_OBJECT
public:
    CSFQTChildWnd();
    explicit CSFQTChildWnd(ISFChildWndEvent* sink);
    ~CSFQTChildWnd() override = default;

    int Create(UINT id, const char* title, int visible) override;
    void ShowWindow(int show) override { setVisible(show != 0); }
};
