// The framework's text label: drawn by the control itself with its own font size and
// weight, colours, optional background fill, text offset and alignment. It grows to
// show its text when created or given a text, and never shrinks below the size given.
#pragma once

#include <QColor>
#include <QLabel>

#include "interfaces/SFControlInterfaces.h"

class CSFQTStatic : public QLabel, public CSFStatic {
public:
    explicit CSFQTStatic(ISFStaticEvent* sink);
    ~CSFQTStatic() override = default;

    int Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin() override { return 1; }
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    int GetStaticText(wchar_t* buffer, int size) const override;
    void SetStaticText(const wchar_t* text) override;
    void SetTextAlignFlag(UINT flags) override;
    UINT GetTextAlignFlag() override { return m_textFlags; }
    void SetTextColor(UINT colour) override;
    void SetTextBold(int bold) override;
    void GetTextSize(int& width, int& height) override;
    void SetBgColor(UINT colour, int on) override;
    void SetTextSize(int size) override;
    void GetStaticCtrolPos(tagRECT& out) override;
    void SetTextOffset(int offset) override;
    void SetWordWrap(int wrap) override;
    int GetWordWrap() override { return m_wordWrap; }
    void SetWrapAnywhere(int wrap) override;
    int GetWrapAnywher() override { return m_wrapAnywhere; }
    void SetToolTipText(const wchar_t* text) override;
    void SetTooltipEnable(int) override {}
    tagRECT GetGeometry() override;
    void EnableWindow(int enable) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Keeps r's top-left corner and grows its size to the text's bounding box in font.
    void FitToText(const QRect& r, const QFont& font);
    QFont ControlFont() const;

    int32_t m_id = -1;
    int32_t m_bold = 0;
    QColor m_textColour;  // invalid draws black
    QColor m_bgColour = Qt::white;
    UINT m_textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    int32_t m_pixelSize = 12;
    int32_t m_fillBackground = 0;
    int32_t m_textOffset = 0;
    int32_t m_wordWrap = 0;
    int32_t m_wrapAnywhere = 0;
};
