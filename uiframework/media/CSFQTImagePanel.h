// The image panel: a horizontal strip of thumbnails with a scroll bar along its bottom and
// an information box at its right edge showing the hovered item's texts; a double-click
// reports the item's image path to the owner.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include "interfaces/SFMediaInterfaces.h"
#include "media/SFMediaSkinRecords.h"

class QScrollBar;

struct ImagePanelItem {
    QString imagePath;
    QString name;
    QString type;
    QString startTime;
    QString endTime;
    QPixmap picture;
};

class CSFQTImagePanel : public QWidget, public CSFImagePanel {
    Q_OBJECT

public:
    static constexpr int32_t kInfoWidth = 200;

    explicit CSFQTImagePanel(ISFImagePanelEvent* sink);
    ~CSFQTImagePanel() override;

    int Create(const wchar_t* text, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin(UIImagePanelStyle* style) override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    int AddItem(const wchar_t* imagePath, const wchar_t* name, const wchar_t* type, const wchar_t* start,
                const wchar_t* end) override;
    void ClearItems() override;
    void DelByItemName(const wchar_t* name) override;
    void SetScrollType(DISPLAY_TYPE) override {}
    const wchar_t* GetHotImagePath() override;

    QScrollBar* ScrollBar() const { return m_scrollBar; }
    int32_t HoverIndex() const { return m_hover; }
    int32_t SelectedIndex() const { return m_selected; }
    // Item k's rectangle as painted and hit, or a null rectangle when it is not visited.
    QRect ItemRect(int32_t index) const;
    const QString& RowText(int32_t row) const { return m_rowTexts[row]; }

public slots:
    void OnScrollBarChanged(int nVal);
    void OnDoubleClick() {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void LayOut();
    void UpdateScrollMaximum();
    int32_t ContentWidth() const;
    int32_t HitTest(const QPoint& point);

    std::list<ImagePanelItem> m_items;
    int32_t m_hover = -1;
    int32_t m_selected = -1;
    QColor m_background{255, 255, 255};
    QColor m_second{0, 0, 0};
    int32_t m_spacing = 3;
    int32_t m_leftMargin = 3;
    int32_t m_topMargin = 3;
    QRect m_itemRect;
    QRect m_labelRects[4];
    QRect m_valueRects[4];
    QString m_rowTexts[4];
    QScrollBar* m_scrollBar;
    QRect m_itemArea;
    QRect m_infoArea;
    std::wstring m_hotPath;  // what GetHotImagePath last handed out
};
