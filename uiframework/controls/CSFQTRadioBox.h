// The skinned radio box: CSFRadioBox on QRadioButton, but never exclusive: every click
// toggles it. Drawn from eight images at their own size (left, centred with the text, or
// tiled), with background colours, bold text and the button's fade; clicks go to the sink
// and to the parent window's message map.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRadioButton>

#include "interfaces/SFControlInterfaces.h"

class SF_API CSFQTRadioBox : public QRadioButton, public CSFRadioBox {
    Q_OBJECT
    Q_PROPERTY(float picTransparence READ picTransparence WRITE setPicTransparence STORED true)

public:
    explicit CSFQTRadioBox(ISFRadioBoxEvent* sink);
    ~CSFQTRadioBox() override;

    int Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override;
    int SetSkin(ImageRadioBox* style) override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    void SetCheck(int check) override;
    int GetCheck() const override;
    int GetWindowTextW(wchar_t* buffer, int size) const override;
    void SetWindowTextW(const wchar_t* text) override;
    void SetBoldHeavy(int bold) override;
    void SetTextColor(DWORD colour) override;
    void SetTextOffset(int offset) override;
    void SetTextAlign(DWORD align) override;
    void GetRadioClientRect(tagRECT* out) override;
    void GetRadioWindowRect(tagRECT* out) override;
    void SetImageInfo(void* first, void* second) override;
    void SetBkColor(DWORD checked, DWORD unchecked) override;
    void SetBkRect(bool full) override;
    void SetTooltipEnable(int enable) override;
    void SetToolTipText(const wchar_t* text) override;
    int IsWindowVisible() override;
    int IsWindow() override;
    void SetEnabled(int enable) override;
    void EnableAnimation(int enable) override;
    void SetExpendBGImge(int expand) override;
    void SetIconAlign(DWORD align) override;

    int VisualState() const { return m_state; }

    float picTransparence() const { return m_picTransparence; }
    void setPicTransparence(float value);

public slots:
    void OnClicked(bool checked, QPoint point);
    void OnAnimationPicTransFinished();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void StartFade();

    int32_t m_state = 0;  // 0 normal, 1 hover, 2 pressed, 3 disabled
    bool m_checked = false;
    bool m_fullBackground = true;
    QFont m_font;
    QColor m_checkedBackground;
    QColor m_uncheckedBackground;
    QColor m_textColor;
    int32_t m_textOffset = 0;
    int32_t m_id = -1;
    int32_t m_textFlags = 0x184;
    int32_t m_iconAlign = 0;  // 1 centres image and text together
    QPixmap m_images[8];      // the ImageRadioBox fields in order
    // The running fade, a child of the control. A fade deletes itself when it stops,
    // whether it ran to its end or a newer fade of the same property stopped it.
    QPointer<QPropertyAnimation> m_fade;
    float m_picTransparence = 1.0f;
    int32_t m_animation = 0;
    int32_t m_tile = 0;  // 1 repeats the image across the control
};
