// The split layout of the video window: a grid of rows x columns whose inner boundaries
// are cut into splitter segments, each active (a line between two panes) or merged. The
// panes follow from the grid and the flags. Reads and writes the layout text
// "rows/columns/panes/W:H/id:flag:x1:y1:x2:y2-.../x1:y1:x2:y2-...", regenerates the
// segments when the grid or the size changes, and finds the run of segments that a click
// in layout-editing mode toggles. Rectangles have inclusive right and bottom edges.
#pragma once

#include <cstdint>
#include <map>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

struct SplitterInfo {
    int32_t active = 1;
    QRect rect;
};

class CQTVideoWindowLayout {
public:
    static constexpr int32_t kMaxCount = 255;  // rows and columns stay below 256

    CQTVideoWindowLayout(int32_t rows, int32_t columns, int32_t width, int32_t height);
    virtual ~CQTVideoWindowLayout() = default;

    static int32_t VerticalId(int32_t row, int32_t column) { return 65536 + row * 256 + column; }
    static int32_t HorizontalId(int32_t row, int32_t column) { return row * 256 + column; }
    static bool IsHorizontal(int32_t id) { return (id & 0xFFFFFF) < 65536; }

    // 1 when the text is a whole layout (six fields, 1 to 255 rows and columns, every
    // entry complete); otherwise 0 and nothing changes.
    int32_t ParseLayout(const QString& text);
    int32_t FormatLayout(QString& out) const;
    void RebuildCells();
    int32_t SetRowCount(int32_t rows);
    int32_t SetColumnCount(int32_t columns);
    int32_t SetReferenceSize(int32_t width, int32_t height);
    QSize GetReferenceSize() const { return {m_width, m_height}; }
    void CopyFrom(const CQTVideoWindowLayout& other);
    int32_t HoverAt(const QPoint& point);
    int32_t ToggleHovered();

    int32_t Rows() const { return m_rows; }
    int32_t Columns() const { return m_columns; }
    int32_t PaneCount() const { return m_paneCount; }
    const std::map<int32_t, SplitterInfo>& Splitters() const { return m_splitters; }
    std::map<int32_t, SplitterInfo>& Splitters() { return m_splitters; }
    const std::map<int32_t, QRect>& Cells() const { return m_cells; }
    const std::map<int32_t, QRect>& HoverSet() const { return m_hover; }

private:
    QRect CellRect(int32_t row, int32_t column, int32_t width, int32_t height, int32_t rows, int32_t columns) const;
    QRect VerticalRect(int32_t row, int32_t column, int32_t width, int32_t height, int32_t rows,
                       int32_t columns) const;
    QRect HorizontalRect(int32_t row, int32_t column, int32_t width, int32_t height, int32_t rows,
                         int32_t columns) const;
    int32_t Flag(int32_t id) const;
    bool Hovered(int32_t id) const { return m_hover.count(id) != 0; }
    void AddHover(int32_t id);
    void ExtendHover(int32_t id, bool active);
    void CollectAtActiveJunction(int32_t cross1, int32_t cross2, int32_t next);
    void CollectAtInactiveJunction(int32_t cross1, int32_t cross2, int32_t next);

    int32_t m_rows;
    int32_t m_columns;
    int32_t m_paneCount;
    int32_t m_width;
    int32_t m_height;
    std::map<int32_t, SplitterInfo> m_splitters;
    std::map<int32_t, QRect> m_cells;
    std::map<int32_t, QRect> m_hover;
};
