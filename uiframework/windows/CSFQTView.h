// The framework's plain view: a container on which the application places its controls.
// It paints a background colour or image with an optional frame, can round its corners,
// reports size changes and presses to its sink, and dispatches the custom events of its
// child controls through the sink's message map.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QVector>
#include <QWidget>

#include "interfaces/SFWindowInterfaces.h"

class CSFQTView : public QWidget, public CSFView {
public:
    explicit CSFQTView(ISFViewEvent* sink);
    ~CSFQTView() override;

    int Create(const wchar_t* className, const wchar_t* windowName, DWORD style, const tagRECT& rect, void* parent,
               UINT id) override;
    void ShowWindow(int show) override;
    void SetBackground(const wchar_t* image) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    void GetViewClientRect(tagRECT* out) override;
    void GetViewWindowRect(tagRECT* out) override;
    void Screen2Client(tagPOINT* point) override;
    void Screen2Client(tagRECT* rect) override;
    int isShow() override { return isVisible() ? 1 : 0; }
    int isWindow() override { return QWidget::isWindow() ? 1 : 0; }
    int SubclassWindow() override { return 1; }
    void* UnsubclassWindow() override { return nullptr; }
    void SetRoundCornerRadius(UINT radius) override { m_cornerRadius = radius; }
    void SetBGClr(UINT colour) override;
    void SetFrameClr(UINT colour, int show) override;

    // Cell widgets of the list control, laid out left to right, one row per kind.
    void AddChildButton(QWidget* button) { Adopt(m_buttons, button); }
    void AddChildRadio(QWidget* radio) { Adopt(m_radios, radio); }
    void AddChildProgress(QWidget* progress) { Adopt(m_progresses, progress); }
    // The vertical position given to the widgets adopted from now on.
    void SetChildOffset(int32_t offset) { m_childOffset = offset; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void Adopt(QVector<QWidget*>& kind, QWidget* widget);
    void ApplyRoundMask();

    int32_t m_childOffset = 0;
    QColor m_bgColour{92, 101, 118};
    QPixmap m_bgImage;
    int32_t m_frame = 0;
    QColor m_frameColour{128, 128, 128};
    UINT m_cornerRadius = 0;
    int32_t m_id = 0;
    QVector<QWidget*> m_buttons;
    QVector<QWidget*> m_radios;
    QVector<QWidget*> m_progresses;
};
