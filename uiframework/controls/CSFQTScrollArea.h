// The framework's scroll area: a frameless area around a content widget of the size the
// application chooses, which holds the application's own controls. The content grows to
// fill the visible part but never shrinks below its chosen size, so the bars appear only
// when the visible part is smaller than that. The control never calls its sink.
#pragma once

#include <QScrollArea>
#include <QString>
#include <QWidget>

#include "interfaces/SFWindowInterfaces.h"
#include "interfaces/SFScrollAreaStyle.h"

class CSFQTScrollArea : public QScrollArea, public CSFScrollArea {
    Q_OBJECT
public:
    explicit CSFQTScrollArea(ISFScrollAreaEvent* sink);

    int Create(DWORD style, const tagRECT& rect, UINT contentWidth, UINT contentHeight, void* parent, UINT id) override;
    void ShowWindow(int show) override { setVisible(show != 0); }
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override { setGeometry(x, y, w, h); }
    void SetTooltipEnable(int) override {}
    void SetToolTipText(const wchar_t* text) override;
    int IsWindowVisible() override { return isVisible() ? 1 : 0; }
    int IsWindow() override { return 1; }
    void SetEnabled(int enable) override { setEnabled(enable != 0); }
    void* GetUIWnd() override { return &m_content; }
    void SetSkin(ScrollAreaStyle* style) override;
    void SetEnableScrollBar(int enable) override;
    void ResizeScrollArea(UINT width, UINT height) override;

    const QString& BackgroundPath() const { return m_backgroundPath; }

private:
    void SizeContent(UINT width, UINT height);

    int32_t m_id = -1;
    // Destroyed, with the application's controls in it, before the area itself.
    QWidget m_content;
    QString m_backgroundPath;
};
