// Painting of the time line's drawing widget.
#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>

#include "support/SFQTWideText.h"
#include "media/SFPlayProgressModel.h"
#include "media/SFQtPlayProgressPanel.h"

namespace {
// Fills the block from the top of the rows area down to the bottom of the time area, so both views
// start on this colour before drawing anything else.
const QColor kBackground(50, 50, 50, 255);
// Alpha 1 makes the record view's area fill almost invisible over the background already painted.
const QColor kRecordViewArea(171, 173, 178, 1);
const QColor kRecordViewLabel(171, 173, 178, 50);
// Used both for the cut range fill and as the box behind the day view's cursor labels.
const QColor kCut(255, 165, 59, 76);
const QColor kHighlight(56, 182, 255, 255);

// Type 4 and type 8 get their own colours; every other type shares the last one. Alpha 176 keeps
// the bars partly see-through over the ruler lines.
QColor RecordColour(int32_t type) {
    switch (type) {
        case 4: return {213, 17, 17, 176};
        case 8: return {196, 175, 0, 176};
        default: return {66, 208, 23, 176};  // type 2 and every other type
    }
}

// One level of the day ruler, picked by pixels per hour.
struct RulerLevel {
    // A level is chosen when the pixels per hour exceed this value; -1 on the last level makes
    // that level match any positive scale.
    double abovePph;
    // Seconds covered by one ruler unit; the ruler counts positions in units as n.
    int32_t unitSeconds;
    // Dots are drawn on every dotEvery-th unit. Each labelEvery below is a multiple of this value,
    // so the unit walk reaches every label.
    int32_t dotEvery;  // 0: no dots
    // Every labelEvery-th unit gets a long line and a label.
    int32_t labelEvery;
    // Index of the last unit in a day (86400 / unitSeconds - 1), for example 8639 for 10-second
    // units; labels past it are nudged left.
    int32_t lastUnit;
};

// Ordered from one-second units down to quarter-hour units. PaintDayRuler scans from the top and
// stops at the first row below the current pixels per hour.
const RulerLevel kLevels[] = {
    {3600, 1, 12, 60, 86399}, {2400, 1, 60, 120, 86399}, {800, 10, 6, 30, 8639}, {400, 30, 6, 30, 2879},
    {160, 60, 5, 30, 1439},   {60, 60, 10, 60, 1439},    {-1, 900, 0, 4, 95},
};

// Pads to at least two characters and never truncates, so 123 stays "123".
QString Two(int64_t n, QChar fill = QLatin1Char('0')) { return QString::number(n).rightJustified(2, fill); }

// Turns a unit index into clock text for the level's unit size. For example, at level 2 (10-second
// units) n = 375 gives 375 / 360 = 1 hour and 15 / 6 = 2 minutes, so "01:02:00". Level 6 shows
// only whole hours, space-padded.
QString RulerLabel(int level, int64_t n) {
    switch (level) {
        case 0: return Two(n / 3600) + ':' + Two(n % 3600 / 60) + ':' + Two(n % 60);
        case 1: return Two(n / 3600) + ':' + Two(n % 3600 / 60) + ":00";
        case 2: return Two(n / 360) + ':' + Two(n % 360 / 6) + ":00";
        case 3: return Two(n / 120) + ':' + Two(n % 120 / 2) + ":00";
        case 4: return Two(n / 60) + ':' + Two(n % 60) + ":00";
        case 5: return Two(n / 60);
        default: return Two(n / 4, QLatin1Char(' '));
    }
}

// Formats a second count as hours, minutes and seconds; 3725 gives "01:02:05".
QString ClockText(int64_t seconds) { return Two(seconds / 3600) + ':' + Two(seconds % 3600 / 60) + ':' + Two(seconds % 60); }

// Inclusive corners, as the time line measures its rectangles.
QRect Corners(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }
}  // namespace

// Paints the shared background first and then exactly one of the two views, chosen by recordView.
void SFQtPlayProgressPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const SFPlayProgressModel& m = *m_model;
    painter.fillRect(Corners(m.timeArea.left(), m.rowsArea.top(), m.timeArea.right(), m.timeArea.bottom()),
                     kBackground);
    if (m.recordView)
        PaintRecordView(painter);
    else
        PaintDayView(painter);
    // Ends the painter explicitly before the base handler runs.
    painter.end();
    QWidget::paintEvent(event);
}

// x is relative to the time area's left edge. When the text is wider than x, the box is placed to
// the right of the cursor; otherwise it ends at the cursor. For example, with w = 50 and x = 30
// the box spans from left + 30 to left + 80.
void SFQtPlayProgressPanel::PaintCursorLabel(QPainter& painter, int32_t x, int32_t seconds, int32_t top,
                                             int32_t height, const QColor& box) {
    const QString text = ClockText(seconds);
    const int32_t w = painter.fontMetrics().horizontalAdvance(text);
    const int32_t left = m_model->timeArea.left();
    const bool right = x < w;
    const QRect rect = right ? QRect(x + left, top, w, height) : QRect(x - w + left, top, w, height);
    painter.fillRect(rect, box);
    painter.setPen(Qt::white);
    painter.drawText(rect, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
}

// The marks may come in either order. The range runs from the smaller x to one pixel before the
// larger, is coloured with 2-pixel edges on each side, and is skipped when it lies entirely
// outside the time area.
void SFQtPlayProgressPanel::PaintCutRange(QPainter& painter, int32_t x1, int32_t x2, const QColor& edges) {
    const SFPlayProgressModel& m = *m_model;
    const int32_t left = m.timeArea.left();
    const QRect range = Corners(std::min(x1, x2) + left, m.rowsArea.top(), std::max(x1, x2) + left - 1,
                                m.rowsArea.bottom());
    if (!range.intersects(m.timeArea)) return;
    painter.fillRect(range, kCut);
    painter.fillRect(Corners(range.left(), range.top(), range.left() + 1, range.bottom()), edges);
    painter.fillRect(Corners(range.right() - 1, range.top(), range.right(), range.bottom()), edges);
}

// Draws a 0–100 % scale across the time area, a cursor at the play position inside the record that
// contains it, and the cut range, all for recordViewChannel.
void SFQtPlayProgressPanel::PaintRecordView(QPainter& painter) {
    const SFPlayProgressModel& m = *m_model;
    const QRect& area = m.timeArea;
    const QRect& rows = m.rowsArea;
    const PlayProgressChannel* channel = m.FindChannel(m.recordViewChannel);
    const int32_t* position = m.FindPlayPos(m.recordViewChannel);
    int32_t r0 = 0;
    int32_t r1 = 0;
    int64_t total = 0;
    if (channel != nullptr) {
        const QString name = SFQTWideToQString(channel->name.c_str());
        painter.drawText(Corners(*m_imageLeft, rows.top(), rows.right(), rows.bottom()), Qt::AlignVCenter, name);
        // r0 and r1 bound the record containing the play position; with a position of 0 they bound
        // the whole span instead.
        if (position != nullptr) SFPlayProgressModel::GetRecordSpan(channel, *position, r0, r1);
        total = SFPlayProgressModel::GetRecordedTotal(channel);
    }
    // The clip keeps the scale, cursor and cut range inside the time area until the restore at the
    // end.
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, kRecordViewArea);

    const QFont previous = painter.font();
    QFont font = previous;
    font.setPointSize(12);
    // The later pixel size takes effect, so the scale text is 12 px.
    font.setPixelSize(12);
    painter.setFont(font);
    // Pixels per percent. For example, a 500-px area gives 5.
    const double step = area.width() / 100.0;
    painter.setPen(Qt::darkGray);
    for (int i = 0; i < 100; ++i) {
        const auto x = static_cast<int32_t>(i * step + area.left());
        // Off the tens this yields "100%", which is drawn only at i == 99 to label the right end.
        const QString label = QStringLiteral("%1%").arg(i % 10 == 0 ? i : 100);
        const int32_t w = painter.fontMetrics().horizontalAdvance(label);
        if (i % 10 != 0) {
            painter.drawLine(x, rows.top(), x, rows.top() + 5);
            if (i == 99) {
                // Centres the end label on the 99 % tick and then moves it 8 px left so it is not
                // clipped at the right edge.
                const auto left = static_cast<int32_t>(99 * step + area.left() - w / 2.0 - 8);
                painter.drawText(Corners(left, rows.top() + 14, left + w - 1, rows.top() + 28), 0, label);
            }
        } else {
            painter.drawLine(x, rows.top(), x, rows.top() + 13);
            // The 0 % label starts 2 px inside the left edge instead of being centred, so it stays
            // visible.
            const int32_t left = i == 0 ? area.left() + 2 : static_cast<int32_t>(x - w / 2.0);
            painter.drawText(Corners(left, rows.top() + 14, left + w - 1, rows.top() + 28), 0, label);
        }
    }
    painter.setFont(previous);

    // Without a record around the play position the axis has nothing to place a cursor on.
    if (position != nullptr && r1 - r0 > 0) {
        // Seconds from the record's start to the position, clamped to at least 0. For example, a
        // record from 0 to 1000 with the position at 250 and step 5 gives 25 %, so x = 125.
        const int64_t s = std::max(*position, r0) - static_cast<int64_t>(r0);
        const auto x = static_cast<int32_t>(step * (static_cast<double>(s) / (r1 - r0) * 100));
        painter.fillRect(Corners(x + area.left(), rows.top(), x + area.left() + 1, rows.top() + area.height() - 1),
                         Qt::darkGray);
        const int32_t height = painter.fontMetrics().height();
        PaintCursorLabel(painter, x, static_cast<int32_t>(s), (rows.top() + rows.bottom()) / 2 - height / 2, height,
                         kRecordViewLabel);
    }
    // Cut marks map linearly onto recordTotalWidth: width 1000, total 2000 and a mark 500 s after
    // r0 give 250 - recordOffset.
    if (m.cutEnabled && total > 0) {
        int32_t xs[2];
        for (int k = 0; k < 2; ++k)
            xs[k] = static_cast<int32_t>(static_cast<double>(m.recordTotalWidth) * (m.cutMarks[k] - static_cast<int64_t>(r0)) /
                                             total -
                                         m.recordOffset);
        PaintCutRange(painter, xs[0], xs[1], Qt::darkGray);
    }
    painter.restore();
}

// Draws four equal rows with channel names, the step arrows, the ruler, each row's day records and
// either per-row cursors or one shared cursor, and then the cut range. pph is pixels per hour of
// the full-day axis; 2400 gives 100.
void SFQtPlayProgressPanel::PaintDayView(QPainter& painter) {
    const SFPlayProgressModel& m = *m_model;
    const QRect& area = m.timeArea;
    const QRect& rows = m.rowsArea;
    // Integer division leaves up to 3 bottom pixels of the rows area outside any row.
    const int32_t height = (rows.bottom() - rows.top() + 1) / 4;
    const double pph = m.dayTotalWidth / 24.0;

    for (int32_t row = 0; row < 4; ++row) {
        const int32_t top = rows.top() + row * height;
        painter.setPen(Qt::darkGray);
        painter.drawLine(area.left(), top, area.right(), top);
        const int32_t id = m.StoredChannelInRow(row);
        // An empty row gets only its separator line.
        if (id < 0) continue;
        if (id == m.selectedChannel) {
            painter.setPen(QPen(kHighlight, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(area.left() + 1, top, area.width() - 3, height - 1));
        }
        painter.setPen(QColor(255, 255, 255, 255));
        const QString name = SFQTWideToQString(m.FindChannel(id)->name.c_str());
        painter.drawText(Corners(*m_imageLeft, top, rows.right(), top + height - 1), Qt::AlignVCenter, name);
    }

    // The arrows appear only when at least one step is possible; each arrow picks its On or Off
    // image by its own flag, and null pixmaps are skipped.
    if (m.backStepAllowed || m.forwardStepAllowed) {
        const QPixmap& back = m_images[m.backStepAllowed ? BackArrowOn : BackArrowOff];
        const QPixmap& forward = m_images[m.forwardStepAllowed ? ForwardArrowOn : ForwardArrowOff];
        if (!back.isNull()) painter.drawPixmap(m.backArrowArea, back);
        if (!forward.isNull()) painter.drawPixmap(m.forwardArrowArea, forward);
    }

    painter.save();
    painter.setClipRect(area);
    PaintDayRuler(painter);
    for (int32_t row = 0; row < 4; ++row) {
        const int32_t top = rows.top() + row * height;
        const int32_t id = m.StoredChannelInRow(row);
        if (id < 0) continue;
        if (m.DayCounter(id) >= m.commonDayIndex) PaintDayRecords(painter, row, id, top, top + height - 1);
        const int32_t* position = m.FindPlayPos(id);
        // Per-row cursors are drawn only when cursors are not synced; the synced case draws a
        // single cursor after the loop.
        if (m.syncCursor || position == nullptr) continue;
        // d counts seconds from the channel's current day's midnight and is drawn only within 0 to
        // kDaySeconds. With pph 100, d = 5400 (01:30) lands at 150 px before the scroll offset.
        const int64_t d = static_cast<int64_t>(*position) - SFPlayProgressModel::DayStart(m.GetCurrentDay(id));
        if (d < 0 || d > SFPlayProgressModel::kDaySeconds) continue;
        const auto x = static_cast<int32_t>(d * pph / 3600 - m.dayOffset);
        painter.setPen(Qt::white);
        painter.drawLine(x + area.left(), top, x + area.left(), top + height - 1);
        PaintCursorLabel(painter, x, static_cast<int32_t>(d), top, height, kCut);
    }
    // The shared cursor is measured from row zero's midnight and is drawn only when it is
    // positive; its label is centred over all four rows.
    if (m.syncCursor && m.sharedCursor > 0) {
        const int64_t d = static_cast<int64_t>(m.sharedCursor) - MidnightOfRowZero();
        const auto x = static_cast<int32_t>(d * pph / 3600 - m.dayOffset);
        painter.setPen(Qt::white);
        painter.drawLine(x + area.left(), rows.top(), x + area.left(), rows.bottom());
        const int32_t boxHeight = painter.fontMetrics().height();
        PaintCursorLabel(painter, x, static_cast<int32_t>(d), (rows.top() + rows.bottom()) / 2 - boxHeight / 2,
                         boxHeight, kCut);
    }
    // Cut marks use the same day mapping against row zero's midnight: dayTotalWidth × (mark −
    // midnight) / 86400 − dayOffset.
    if (m.cutEnabled) {
        const int64_t midnight = MidnightOfRowZero();
        int32_t xs[2];
        for (int k = 0; k < 2; ++k)
            xs[k] = static_cast<int32_t>(static_cast<double>(m.dayTotalWidth) * (m.cutMarks[k] - midnight) /
                                             SFPlayProgressModel::kDaySeconds -
                                         m.dayOffset);
        PaintCutRange(painter, xs[0], xs[1], Qt::white);
    }
    painter.restore();
}

// Draws only the units from the first one left of the visible range to one past its right
// end, so the cost follows the width of the time area, not the zoom.
void SFQtPlayProgressPanel::PaintDayRuler(QPainter& painter) {
    const SFPlayProgressModel& m = *m_model;
    const QRect& area = m.timeArea;
    const double pph = m.dayTotalWidth / 24.0;
    if (pph <= 0) return;  // no axis yet: nothing to measure
    int level = 0;
    while (!(pph > kLevels[level].abovePph)) ++level;
    const RulerLevel& ruler = kLevels[level];
    // Only the last level has dotEvery 0; it advances in steps of 4 units and draws no dots.
    const bool last = ruler.dotEvery == 0;
    // Pixels per unit; 500 pph with 30-second units gives about 4.17.
    const double u = pph * ruler.unitSeconds / 3600.0;

    const QFont previous = painter.font();
    QFont font = previous;
    font.setPointSize(9);
    font.setPixelSize(9);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // n is the first unit at or left of the scroll offset, and z is its x relative to the area,
    // which is 0 or negative.
    int64_t n = static_cast<int64_t>(m.dayOffset / u);
    double z = u * static_cast<double>(n) - m.dayOffset;
    // Long lines reach 10 px past the rows' height, measured from the area's top.
    const int32_t lineBottom = area.top() + 10 + m.rowsArea.bottom() - m.rowsArea.top();
    while (z < u + area.width()) {
        const auto x = static_cast<int32_t>(z + area.left());
        if (n % ruler.labelEvery == 0) {
            painter.setPen(Qt::darkGray);
            painter.drawLine(x, area.top() + 8, x, lineBottom);
            const QString label = RulerLabel(level, n);
            const int32_t w = metrics.horizontalAdvance(label);
            int32_t left = static_cast<int32_t>(x - w / 2.0);
            // The first label is moved right and labels at or past the day's end are moved left so
            // the clip does not cut them; on the last level, n == 96 is 24:00.
            if (n == 0) left += 5;
            if (last ? n == 96 : n > ruler.lastUnit) left -= 5;
            painter.setPen(Qt::white);
            painter.drawText(Corners(left, area.top() - 1, left + w - 1, area.top() + 18), 0, label);
        }
        const int32_t every = last ? 4 : ruler.dotEvery;
        // Units are walked one at a time until the first multiple of every. From there each step
        // jumps by every units, so only those multiples (and the labels on them) are visited.
        if (n % every != 0) {
            n += 1;
            z += u;
        } else {
            if (!last) {
                painter.setPen(Qt::black);
                painter.drawPoint(x, area.top() + 9);
            }
            n += every;
            z += every * u;
        }
    }
    painter.setFont(previous);
}

// For each record listed under the channel's current day, a start on an earlier day becomes 0 and
// an end on a later day becomes kDaySeconds, so each bar is clipped to that day.
void SFQtPlayProgressPanel::PaintDayRecords(QPainter& painter, int32_t, int32_t id, int32_t rowTop,
                                            int32_t rowBottom) {
    const SFPlayProgressModel& m = *m_model;
    const QRect& area = m.timeArea;
    const PlayProgressDate current = m.GetCurrentDay(id);
    for (const PlayProgressRecord* record : m.GetDayRecords(id)) {
        const int32_t s =
            SFPlayProgressModel::DateOf(record->start) == current ? SFPlayProgressModel::SecondsOfDay(record->start) : 0;
        const int32_t e = SFPlayProgressModel::DateOf(record->end) == current
                              ? SFPlayProgressModel::SecondsOfDay(record->end)
                              : SFPlayProgressModel::kDaySeconds;
        const auto toX = [&](int32_t seconds) {
            return static_cast<int32_t>(static_cast<double>(m.dayTotalWidth) * seconds / SFPlayProgressModel::kDaySeconds -
                                        m.dayOffset) +
                   area.left();
        };
        QRect bar = Corners(toX(s), rowTop, toX(e), rowBottom);
        if (!bar.intersects(area)) continue;
        // Moving the top down one pixel keeps the row's separator line visible.
        bar.setTop(bar.top() + 1);
        // With bit 1 set in the mask, every type is shown. Otherwise a record is skipped when it
        // has any bit outside the mask: mask 6 shows type 4 but hides type 8.
        if ((m.recordTypeMask & 1) == 0 && (record->type & ~m.recordTypeMask) != 0) continue;
        painter.fillRect(bar, RecordColour(record->type));
    }
}
