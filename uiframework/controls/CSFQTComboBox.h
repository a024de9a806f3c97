// The framework's combo box: drawn from one skin image, a state-dependent piece of it
// stretched over the control and the current entry's text left of a square arrow zone.
// Only selections the user makes reach the sink; programmatic changes are silent.
#pragma once

#include <array>

#include <QComboBox>
#include <QPixmap>
#include <QRect>

#include "interfaces/SFComboBoxStyle.h"
#include "interfaces/SFControlInterfaces.h"

class CSFQTComboBox : public QComboBox, public CSFComboBox {
    Q_OBJECT
public:
    enum Piece { Normal = 0, Hover, PopupDown, PopupUp, Disabled, Sixth, Seventh, PieceCount };
    enum State { StateNormal = 0, StateHover = 1, StatePressed = 2 };

    explicit CSFQTComboBox(ISFComboBoxEvent* sink);
    ~CSFQTComboBox() override;

    int Create(DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin(ImageComboBoxStyle* style) override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    int AddString(const wchar_t* text) override;
    int DeleteString(UINT index) override;
    int GetLBText(int index, wchar_t* buffer, int size) const override;
    int GetCurSel() const override { return currentIndex(); }
    int SetCurSel(int index) override;
    int GetCount() const override { return count(); }
    void EnableWindow(int enable) override { setEnabled(enable != 0); }
    void SetOriginStyle(int origin) override { m_plainStyle = origin; }
    void Clear() override;
    void ResetContent() override;

    void showPopup() override;
    void hidePopup() override;

    // The piece the next paint uses; -1 for the toolkit's own look.
    int PaintedPiece() const;

public slots:
    void OnSelectChanged(int nIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct PieceRect {
        QRect rect;
        int32_t present = 0;
        int32_t stretch = 0;
    };
    class SilentChange;

    bool PopupIsActive() const;
    void SetState(int32_t state);

    QStyle* m_ownStyle = nullptr;  // retired, not deleted, with the combo box
    std::array<PieceRect, PieceCount> m_pieces{};
    int32_t m_state = StateNormal;
    QPixmap m_image;
    int32_t m_id = -1;
    int32_t m_popup = 0;
    int32_t m_plainStyle = 0;
};
