/*
 * Keeps a rows x columns grid at a reference size, a map of splitter segments keyed by encoded
 * ids, and the pane rectangles derived from them. The constructor, SetRowCount, SetColumnCount and
 * SetReferenceSize create, drop or reshape segments while keeping the flags of those that survive.
 * Each of them ends in RebuildCells, which merges grid cells across inactive segments into
 * numbered panes. ParseLayout and FormatLayout move the whole state to and from text, and parsed
 * cells are stored as read rather than rebuilt. HoverAt picks the segment under a point and grows
 * the hover set along a run of segments through junctions, and ToggleHovered flips every hovered
 * segment and rebuilds the panes.
 */
#include "media/CQTVideoWindowLayout.h"

#include <algorithm>
#include <vector>

#include <QStringList>

namespace {
// Scratch state of one grid cell while RebuildCells numbers panes. The number stays -1 until the
// cell is reached or joined. rightId and bottomId hold the segments on its right and lower edges,
// or -1 at the grid's outer edge.
struct GridCell {
    int32_t number = -1;
    int32_t rightId = -1;
    int32_t bottomId = -1;
    QRect rect;
};

// The second point lies inside the rectangle, so Corners(0, 0, 9, 9) is 10 by 10; every rectangle
// in the layout uses these inclusive edges.
QRect Corners(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }

// Numbers of one ":"-separated entry; false unless there are exactly count of them.
bool ReadNumbers(const QString& entry, int count, std::vector<int32_t>& out) {
    const QStringList parts = entry.split(QLatin1Char(':'));
    if (parts.size() != count) return false;
    out.clear();
    // toInt yields 0 for a part that is not a number, so only the count of parts is checked, not
    // their digits.
    for (const QString& part : parts) out.push_back(part.toInt());
    return true;
}
}  // namespace

// Rows and columns are clamped to 1..kMaxCount so each fits the byte the segment ids give it. The
// pane count starts as rows * columns and is then recomputed by RebuildCells.
CQTVideoWindowLayout::CQTVideoWindowLayout(int32_t rows, int32_t columns, int32_t width, int32_t height)
    : m_rows(std::clamp(rows, 1, kMaxCount)),
      m_columns(std::clamp(columns, 1, kMaxCount)),
      m_paneCount(m_rows * m_columns),
      m_width(width),
      m_height(height) {
    // Every inner boundary starts as an active segment: one vertical per row between neighbouring
    // columns, and one horizontal per column between neighbouring rows. For example, 2 rows by 3
    // columns gives 4 vertical and 3 horizontal segments.
    for (int32_t r = 0; r < m_rows; ++r)
        for (int32_t c = 0; c + 1 < m_columns; ++c)
            m_splitters[VerticalId(r, c)] = {1, VerticalRect(r, c, m_width, m_height, m_rows, m_columns)};
    for (int32_t r = 0; r + 1 < m_rows; ++r)
        for (int32_t c = 0; c < m_columns; ++c)
            m_splitters[HorizontalId(r, c)] = {1, HorizontalRect(r, c, m_width, m_height, m_rows, m_columns)};
    RebuildCells();
}

QRect CQTVideoWindowLayout::CellRect(int32_t r, int32_t c, int32_t width, int32_t height, int32_t rows,
                                     int32_t columns) const {
    // Integer division splits the size evenly, and the last column and row absorb the remainder:
    // width 100 in 3 columns gives x ranges 0..32, 33..65 and 66..99.
    const int32_t colW = width / columns;
    const int32_t rowH = height / rows;
    return Corners(c * colW, r * rowH, (c + 1) * colW - 1 + (c == columns - 1 ? width % columns : 0),
                   (r + 1) * rowH - 1 + (r == rows - 1 ? height % rows : 0));
}

QRect CQTVideoWindowLayout::VerticalRect(int32_t r, int32_t c, int32_t width, int32_t height, int32_t rows,
                                         int32_t columns) const {
    const int32_t colW = width / columns;
    const int32_t rowH = height / rows;
    // A 10 px band around the boundary x = (c + 1) * colW, from 5 left of it to 4 right, spanning
    // row r: width 100 in 3 columns puts segment c = 0 at x 28..37.
    return Corners((c + 1) * colW - 5, r * rowH, (c + 1) * colW + 4,
                   (r + 1) * rowH - 1 + (r == rows - 1 ? height % rows : 0));
}

QRect CQTVideoWindowLayout::HorizontalRect(int32_t r, int32_t c, int32_t width, int32_t height, int32_t rows,
                                           int32_t columns) const {
    const int32_t colW = width / columns;
    const int32_t rowH = height / rows;
    // Mirror of VerticalRect: a 10 px band around y = (r + 1) * rowH, spanning the width of column
    // c, with the last column taking the remainder.
    return Corners(c * colW, (r + 1) * rowH - 5, (c + 1) * colW - 1 + (c == columns - 1 ? width % columns : 0),
                   (r + 1) * rowH + 4);
}

int32_t CQTVideoWindowLayout::ParseLayout(const QString& text) {
    // KeepEmptyParts matters because FormatLayout writes an empty fifth or sixth field when there
    // are no segments or cells; dropping the empty parts would break the count of six.
    const QStringList fields = text.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (fields.size() != 6) return 0;
    const int32_t rows = fields[0].toInt();
    const int32_t columns = fields[1].toInt();
    // The grid is divided by its rows and columns: a text without them is no layout.
    if (rows < 1 || rows > kMaxCount || columns < 1 || columns > kMaxCount) return 0;
    std::vector<int32_t> size;
    if (!ReadNumbers(fields[3], 2, size)) return 0;
    std::map<int32_t, SplitterInfo> splitters;
    std::map<int32_t, QRect> cells;
    std::vector<int32_t> n;
    if (!fields[4].isEmpty()) {
        // Each segment entry is id:flag:x1:y1:x2:y2, and a repeated id keeps its last entry.
        for (const QString& entry : fields[4].split(QLatin1Char('-'))) {
            if (!ReadNumbers(entry, 6, n)) return 0;
            splitters[n[0]] = {n[1], Corners(n[2], n[3], n[4], n[5])};
        }
    }
    if (!fields[5].isEmpty()) {
        int32_t index = 0;
        for (const QString& entry : fields[5].split(QLatin1Char('-'))) {
            if (!ReadNumbers(entry, 4, n)) return 0;
            // Cells get keys 0, 1, 2 and so on in text order, whatever keys they had when written.
            cells[index++] = Corners(n[0], n[1], n[2], n[3]);
        }
    }
    m_rows = rows;
    m_columns = columns;
    // The pane count is taken as written, not recomputed from the cells.
    m_paneCount = fields[2].toInt();
    m_width = size[0];
    m_height = size[1];
    m_splitters = std::move(splitters);
    // The cells are not rebuilt from the segments, so the parsed rectangles stand until the next
    // RebuildCells.
    m_cells = std::move(cells);
    return 1;
}

int32_t CQTVideoWindowLayout::FormatLayout(QString& out) const {
    // One row by two columns at 100:50 with its one segment merged comes out as
    // "1/2/1/100:50/65536:0:45:0:54:49/0:0:99:49".
    out = QStringLiteral("%1/%2/%3/%4:%5/").arg(m_rows).arg(m_columns).arg(m_paneCount).arg(m_width).arg(m_height);
    // With no segments, this slash alone closes an empty fifth field so the text still has the six
    // fields ParseLayout needs.
    if (m_splitters.empty()) out += QLatin1Char('/');
    for (auto it = m_splitters.begin(); it != m_splitters.end(); ++it) {
        const QRect& r = it->second.rect;
        out += QStringLiteral("%1:%2:%3:%4:%5:%6")
                   .arg(it->first)
                   .arg(it->second.active)
                   .arg(r.left())
                   .arg(r.top())
                   .arg(r.right())
                   .arg(r.bottom());
        // The last segment closes the segment field with a slash; the others are separated by
        // dashes.
        out += std::next(it) == m_splitters.end() ? QLatin1Char('/') : QLatin1Char('-');
    }
    bool first = true;
    for (const auto& [number, r] : m_cells) {
        if (!first) out += QLatin1Char('-');
        first = false;
        out += QStringLiteral("%1:%2:%3:%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    }
    return 1;
}

int32_t CQTVideoWindowLayout::Flag(int32_t id) const {
    const auto found = m_splitters.find(id);
    // A missing id reads as 0, like a merged segment, whereas RebuildCells treats a missing id as
    // an active line.
    return found == m_splitters.end() ? 0 : found->second.active;
}

void CQTVideoWindowLayout::RebuildCells() {
    const int32_t R = m_rows;
    const int32_t C = m_columns;
    std::vector<GridCell> grid(static_cast<size_t>(R) * C);
    for (int32_t r = 0; r < R; ++r) {
        for (int32_t c = 0; c < C; ++c) {
            GridCell& cell = grid[static_cast<size_t>(r) * C + c];
            cell.rightId = c < C - 1 ? VerticalId(r, c) : -1;
            cell.bottomId = r < R - 1 ? HorizontalId(r, c) : -1;
            cell.rect = CellRect(r, c, m_width, m_height, R, C);
        }
    }
    // A segment the map lacks is taken as an active line, so it merges nothing.
    const auto merged = [&](int32_t id) {
        if (id == -1) return false;
        // try_emplace puts the missing segment into m_splitters with an empty rect, so it shows up
        // afterwards in FormatLayout and reads as 1 in Flag.
        return m_splitters.try_emplace(id, SplitterInfo{1, QRect()}).first->second.active == 0;
    };
    // When the neighbour already has a number no larger than the cell's, the cell takes it;
    // otherwise the neighbour inherits the cell's number.
    const auto join = [](GridCell& cell, GridCell& neighbour) {
        if (neighbour.number != -1 && neighbour.number <= cell.number)
            cell.number = neighbour.number;
        else
            neighbour.number = cell.number;
    };
    int32_t next = 0;
    // Row-major pass. For 1 row x 2 columns with segment 65536 merged, cell 0 opens number 0, the
    // merge hands 0 to cell 1, the pane count is 1, and the cells map gets {0: x 0..99}.
    for (size_t i = 0; i < grid.size(); ++i) {
        GridCell& cell = grid[i];
        // A cell not yet reached by a join from its left or upper neighbour opens a new pane
        // number.
        if (cell.number == -1) cell.number = next++;
        // grid[i + 1] and grid[i + C] exist here because rightId and bottomId are -1 on the last
        // column and the last row.
        if (merged(cell.rightId)) join(cell, grid[i + 1]);
        if (merged(cell.bottomId)) join(cell, grid[i + C]);
    }
    // This counts every number opened, including any whose cell later took a lower number from a
    // neighbour.
    m_paneCount = next;
    m_cells.clear();
    for (const GridCell& cell : grid) {
        // The first cell of a number keeps its rect. Later cells, which come after it in row-major
        // order, stretch its right and bottom edges to theirs.
        const auto [it, added] = m_cells.try_emplace(cell.number, cell.rect);
        if (added) continue;
        // An edge of -1, which a cell gets when the size is smaller than the row or column count,
        // leaves the union as it was.
        if (cell.rect.right() >= 0) it->second.setRight(cell.rect.right());
        if (cell.rect.bottom() >= 0) it->second.setBottom(cell.rect.bottom());
    }
}

int32_t CQTVideoWindowLayout::SetRowCount(int32_t rows) {
    // Returns 0 for an out-of-range or unchanged count. Going from 2 to 3 rows with 2 columns adds
    // horizontals (1,0) and (1,1) and vertical (2,0), all active.
    if (rows < 1 || rows > kMaxCount || rows == m_rows) return 0;
    const int32_t C = m_columns;
    // Visits the larger of the old and new row counts, so rows being dropped are reached too.
    // Surviving segments keep their flag and are reshaped for the new count, and segments beyond
    // it are erased.
    for (int32_t r = 0; r < std::max(rows, m_rows); ++r) {
        for (int32_t c = 0; c < C; ++c) {
            const int32_t v = VerticalId(r, c);
            auto vertical = m_splitters.find(v);
            if (vertical != m_splitters.end()) {
                if (r < rows)
                    vertical->second.rect = VerticalRect(r, c, m_width, m_height, rows, C);
                else
                    m_splitters.erase(vertical);
            } else if (r < rows && c < C - 1) {
                m_splitters[v] = {1, VerticalRect(r, c, m_width, m_height, rows, C)};
            }
            const int32_t h = HorizontalId(r, c);
            auto horizontal = m_splitters.find(h);
            if (horizontal != m_splitters.end()) {
                if (r < rows - 1)
                    horizontal->second.rect = HorizontalRect(r, c, m_width, m_height, rows, C);
                else
                    m_splitters.erase(horizontal);
            } else if (r < rows - 1) {
                m_splitters[h] = {1, HorizontalRect(r, c, m_width, m_height, rows, C)};
            }
        }
    }
    // RebuildCells reads m_rows, so the new count must be stored before it runs.
    m_rows = rows;
    RebuildCells();
    return 1;
}

int32_t CQTVideoWindowLayout::SetColumnCount(int32_t columns) {
    // Mirrors SetRowCount for columns. Horizontal segments sit in every column but never below the
    // last row, so new ones also need r < R - 1.
    if (columns < 1 || columns > kMaxCount || columns == m_columns) return 0;
    const int32_t R = m_rows;
    for (int32_t r = 0; r < R; ++r) {
        for (int32_t c = 0; c < std::max(columns, m_columns); ++c) {
            const int32_t v = VerticalId(r, c);
            auto vertical = m_splitters.find(v);
            if (vertical != m_splitters.end()) {
                if (c < columns - 1)
                    vertical->second.rect = VerticalRect(r, c, m_width, m_height, R, columns);
                else
                    m_splitters.erase(vertical);
            } else if (c < columns - 1) {
                m_splitters[v] = {1, VerticalRect(r, c, m_width, m_height, R, columns)};
            }
            const int32_t h = HorizontalId(r, c);
            auto horizontal = m_splitters.find(h);
            if (horizontal != m_splitters.end()) {
                if (c < columns)
                    horizontal->second.rect = HorizontalRect(r, c, m_width, m_height, R, columns);
                else
                    m_splitters.erase(horizontal);
            } else if (c < columns && r < R - 1) {
                m_splitters[h] = {1, HorizontalRect(r, c, m_width, m_height, R, columns)};
            }
        }
    }
    m_columns = columns;
    RebuildCells();
    return 1;
}

int32_t CQTVideoWindowLayout::SetReferenceSize(int32_t width, int32_t height) {
    // Returns 0 without rebuilding when the size is unchanged. Existing segments keep their flags
    // and are only reshaped; none are added or removed.
    if (width == m_width && height == m_height) return 0;
    for (int32_t r = 0; r < m_rows; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            const auto vertical = m_splitters.find(VerticalId(r, c));
            if (vertical != m_splitters.end())
                vertical->second.rect = VerticalRect(r, c, width, height, m_rows, m_columns);
            const auto horizontal = m_splitters.find(HorizontalId(r, c));
            if (horizontal != m_splitters.end())
                horizontal->second.rect = HorizontalRect(r, c, width, height, m_rows, m_columns);
        }
    }
    m_width = width;
    m_height = height;
    RebuildCells();
    return 1;
}

// Keeps this layout's own reference size: the other layout's grid and segments are taken at its
// size and then rescaled to the saved one.
void CQTVideoWindowLayout::CopyFrom(const CQTVideoWindowLayout& other) {
    const int32_t width = m_width;
    const int32_t height = m_height;
    m_rows = other.m_rows;
    m_columns = other.m_columns;
    m_paneCount = other.m_paneCount;
    m_width = other.m_width;
    m_height = other.m_height;
    // Hovered ids and rects belong to the old segments.
    m_hover.clear();
    m_splitters = other.m_splitters;
    // When the sizes already match, SetReferenceSize returns 0 without rebuilding, so RebuildCells
    // runs here instead. Cells are never copied, only rebuilt.
    if (SetReferenceSize(width, height) == 0) RebuildCells();
}

void CQTVideoWindowLayout::AddHover(int32_t id) {
    const auto found = m_splitters.find(id);
    // Ids with no segment are ignored, and the rect is stored as it is at this moment.
    if (found != m_splitters.end()) m_hover[id] = found->second.rect;
}

int32_t CQTVideoWindowLayout::HoverAt(const QPoint& point) {
    m_hover.clear();
    // The map is ascending and horizontal ids are below 65536, so where a horizontal and a
    // vertical band overlap at a junction, the horizontal segment wins.
    for (const auto& [id, info] : m_splitters) {
        if (!info.rect.contains(point)) continue;
        m_hover[id] = info.rect;
        ExtendHover(id, info.active != 0);
        return 1;
    }
    return 0;
}

void CQTVideoWindowLayout::ExtendHover(int32_t id, bool active) {
    // Undoes VerticalId and HorizontalId: b is the row byte and c the column byte, and the 65536
    // bit is masked off.
    const int32_t b = (id >> 8) & 0xFF;
    const int32_t c = id & 0xFF;
    const auto visit = [&](int32_t cross1, int32_t cross2, int32_t next) {
        if (active)
            CollectAtActiveJunction(cross1, cross2, next);
        else
            CollectAtInactiveJunction(cross1, cross2, next);
    };
    // Horizontal (b, c) lies under row b in column c. Its ends meet the verticals of rows b and b
    // + 1, and it continues as horizontal c - 1 or c + 1.
    if (IsHorizontal(id)) {
        const int32_t C = m_columns;
        // These reduce to c > 0 for left and c < C - 1 for right, so the grid's outer edges have
        // no junction and a single column has neither.
        const bool left = (c > 0 && c < C - 1) || (c == C - 1 && c != 0);
        const bool right = (c > 0 && c < C - 1) || (c == 0 && C != 1);
        if (left) visit(VerticalId(b, c - 1), VerticalId(b + 1, c - 1), HorizontalId(b, c - 1));
        if (right) visit(VerticalId(b, c), VerticalId(b + 1, c), HorizontalId(b, c + 1));
    } else {
        // For a vertical the same pattern holds: top when b > 0 and bottom when b < R - 1,
        // crossing the horizontals of columns c and c + 1.
        const int32_t R = m_rows;
        const bool top = (b > 0 && b < R - 1) || (b == R - 1 && b != 0);
        const bool bottom = (b > 0 && b < R - 1) || (b == 0 && R != 1);
        if (top) visit(HorizontalId(b - 1, c), HorizontalId(b - 1, c + 1), VerticalId(b - 1, c));
        if (bottom) visit(HorizontalId(b, c), HorizontalId(b, c + 1), VerticalId(b + 1, c));
    }
}

void CQTVideoWindowLayout::CollectAtActiveJunction(int32_t cross1, int32_t cross2, int32_t next) {
    // Only a segment that is active and not yet hovered counts as live. One live cross turns the
    // run into it and also continues straight; none lets the run continue straight only into an
    // active next.
    const bool f1 = !Hovered(cross1) && Flag(cross1) != 0;
    const bool f2 = !Hovered(cross2) && Flag(cross2) != 0;
    const bool fn = !Hovered(next) && Flag(next) != 0;
    if (f1 && f2) return;  // two live lines cross here: the run ends
    if (f1 || f2) {
        // next need not be active here, only present.
        if (!Hovered(next) && m_splitters.count(next) != 0) {
            AddHover(next);
            ExtendHover(next, true);
        }
        for (const auto& [set, cross] : {std::pair{f1, cross1}, std::pair{f2, cross2}}) {
            // Hovered is checked again because the recursion through next may already have added
            // this cross.
            if (set && !Hovered(cross)) {
                AddHover(cross);
                ExtendHover(cross, true);
            }
        }
    } else if (fn) {
        AddHover(next);
        ExtendHover(next, true);
    }
}

void CQTVideoWindowLayout::CollectAtInactiveJunction(int32_t cross1, int32_t cross2, int32_t next) {
    // A merged run passes only through a junction where both crosses and next read 0, so any live
    // line touching the junction stops it.
    if (Flag(cross1) != 0 || Flag(cross2) != 0 || Flag(next) != 0) return;
    if (Hovered(next) || m_splitters.count(next) == 0) return;
    AddHover(next);
    ExtendHover(next, false);
}

int32_t CQTVideoWindowLayout::ToggleHovered() {
    if (m_hover.empty()) return 0;
    // Flips every hovered segment still in the map. The hover set is kept, so a second call flips
    // the same segments back.
    for (const auto& entry : m_hover) {
        auto found = m_splitters.find(entry.first);
        if (found != m_splitters.end()) found->second.active = found->second.active == 0 ? 1 : 0;
    }
    RebuildCells();
    return 1;
}
