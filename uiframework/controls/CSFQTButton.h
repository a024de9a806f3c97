// The skinned push button: CSFButton on QPushButton, drawn from one skin image per visual
// state with an optional centred text and a short fade. A click goes first to the sink and
// then, as a command custom event, to the parent window's message map.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>

#include "interfaces/SFControlInterfaces.h"

class SF_API CSFQTButton : public QPushButton, public CSFButton {
    Q_OBJECT
    Q_PROPERTY(float picTransparence READ picTransparence WRITE setPicTransparence STORED true)

public:
    // Visual states; SetBtnState takes these values (any other draws the normal image).
    enum State { StateHover = 0, StatePressed = 1, StateNormal = 2, StateReleased = 4 };

    explicit CSFQTButton(ISFButtonEvent* sink);
    ~CSFQTButton() override;

    int Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override;
    int SetSkin(ImageButtonStyle* style) override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    void EnableWindow(int enable) override;
    void SetTextColor(DWORD colour) override;
    void SetTextOffset(int dx, int dy) override;
    void SetTextAlign(UINT align) override;
    void SetTooltipEnable(int enable) override;
    void SetToolTipText(const wchar_t* text) override;
    int GetWindowTextW(wchar_t* buffer, int size) const override;
    void SetWindowTextW(const wchar_t* text) override;
    void GetBTNWindowRect(tagRECT* out) override;
    void EnableAnimation(int enable) override;
    bool IsEnabled() override;
    void SetBtnState(int state) override;

    int ControlId() const { return m_id; }
    int VisualState() const { return m_state; }

    float picTransparence() const { return m_picTransparence; }
    void setPicTransparence(float value);

public slots:
    void OnClicked();
    void OnAnimationPicTransFinished();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetState(int state);  // repaints only on a change
    void StartFade();
    const QPixmap& StateImage() const;

    int32_t m_id = 0;
    int32_t m_textFlags = 0x184;  // centred both ways, single line
    int32_t m_elideMode = 3;      // 1 elides the text at its right end
    int32_t m_state = StateNormal;
    bool m_keepHighlight = false;
    QColor m_textColor{Qt::black};
    QPixmap m_hover;
    QPixmap m_pressed;
    QPixmap m_normal;
    QPixmap m_disabled;
    QPixmap m_released;
    // The running fade, a child of the control. A fade deletes itself when it stops,
    // whether it ran to its end or a newer fade of the same property stopped it.
    QPointer<QPropertyAnimation> m_fade;
    float m_picTransparence = 1.0f;
    int32_t m_animation = 0;
    int32_t m_iconPos = 0;  // 3 draws the image unscaled at the top-left corner
};
