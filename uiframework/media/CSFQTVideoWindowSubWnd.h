// One pane of the split-screen video window: a plain child widget on its layout cell
// (inset by 2 pixels) holding the video area. Mouse events pass on to the window.
#pragma once

#include <cstdint>

#include <QColor>
#include <QRect>
#include <QWidget>

class CSFQTVideoWindowPlayWnd;

class CSFQTVideoWindowSubWnd : public QWidget {
    Q_OBJECT

public:
    CSFQTVideoWindowSubWnd();

    int32_t Create(const wchar_t* name, const QRect& cell, QWidget* parent, int32_t id, int32_t aspectWidth,
                   int32_t aspectHeight);
    void MoveWindow(const QRect& cell);
    const QRect& GetCellRect() const { return m_cell; }
    CSFQTVideoWindowPlayWnd* GetPlayWnd() const { return m_playWnd; }
    int32_t Id() const { return m_id; }
    void SetProportion(int32_t width, int32_t height);
    void SetColor(const QColor& colour);
    void SetVideoState(int32_t state);
    int32_t IsPlaying() const { return m_videoState; }
    void SetUpdates(bool enabled);
    void TakeFocus();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t m_id = -1;
    CSFQTVideoWindowPlayWnd* m_playWnd = nullptr;  // a child: deleted with the pane
    QRect m_cell{0, 0, 0, 0};
    QColor m_colour{92, 101, 118};
    int32_t m_videoState = 0;
};
