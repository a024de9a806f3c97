// The framework's picture: one skin image stretched over the whole control, with an
// optional centred text on top.
#pragma once

#include <QLabel>
#include <QPixmap>

#include "interfaces/SFControlInterfaces.h"

// A label that also acts as the framework picture: the label holds the text, and the pixmap member
// holds the image painted under it.
class CSFQTPictureCtrl : public QLabel, public CSFPictureCtrl {
public:
    explicit CSFQTPictureCtrl(ISFPictureCtrlEvent* sink);
    ~CSFQTPictureCtrl() override = default;

    int Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    // Cursor, skin and draw-picture calls do nothing, though SetSkin still reports success.
    int SetSkin() override { return 1; }
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    void SetImage(const wchar_t* image) override;
    void SetDrawPicture(int) override {}
    // The handle is the widget itself, so a caller casts it back to QWidget.
    void* GetHWnd() override { return static_cast<QWidget*>(this); }
    void SetWindowTextW(const wchar_t* text) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t m_id = -1;
    QPixmap m_image;
};
