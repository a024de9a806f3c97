// The framework's horizontal slider, drawn from six pieces of one skin image by its own
// style. A press on the groove jumps to that value and a drag follows the pointer; the
// value reaches the sink while it changes or on release, as chosen at creation.
#pragma once

#include <array>
#include <memory>

#include <QPixmap>
#include <QSlider>

#include "controls/QSliderExStyle.h"
#include "interfaces/SFControlInterfaces.h"

class CSFQTSliderCtrl : public QSlider, public CSFSliderCtrl {
public:
    enum Piece { GrooveLeft = 0, GrooveRight, HandleNormal, HandleHover, HandlePressed, HandleDisabled, PieceCount };

    explicit CSFQTSliderCtrl(ISFSliderCtrlEvent* sink);
    ~CSFQTSliderCtrl() override;

    int Create(DWORD style, const tagRECT& rect, void* parent, UINT id, SLIDER_RESPONSE_MODE mode) override;
    void SetCursor() override {}
    int SetSkin(ImageSliderStyle* style) override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    int GetPos() const override { return value(); }
    void GetRange(int& minimum, int& maximum) const override;
    void SetPos(int pos) override { setValue(pos); }
    void SetRange(int minimum, int maximum, int redraw) override;
    void SetTooltipEnable(int enable, int mode) override;
    void EnableWindow(int enable) override { setEnabled(enable != 0); }

    // Null when the piece is missing.
    const QPixmap* GetPiece(int piece) const { return m_pieces[static_cast<size_t>(piece)].get(); }
    // Centre line of the handle for the current value, in control coordinates.
    int HandleCentreX() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int HandleWidth() const;
    int ValueAt(int x) const;
    // Sets the value taken from the pointer; reports it in response mode 0 when it changed.
    void MoveTo(int x);
    void Report();

    std::array<std::unique_ptr<QPixmap>, PieceCount> m_pieces;
    QSliderExStyle* m_style;  // retired, not deleted, with the slider
    int32_t m_dragging = 0;
    int32_t m_id = -1;
    bool m_tooltip = true;
    int32_t m_tooltipMode = 0;
    int32_t m_responseMode = SF_SLIDER_RESPONSE_ON_CHANGE;
};
