/*
 * Turns mouse and wheel input on the time line into changes of the shared SFPlayProgressModel and
 * into signals. XToTime and XToPercent map an x offset inside the time area either to seconds
 * after midnight and a percentage of the day, or to a time and a percentage within the record
 * view's span; LocateRecord turns a percentage into a record id and a position inside that record.
 * A press stores the row it hit in m_pressedRow, and later moves and releases with the button held
 * reuse that row rather than the row under the pointer. Depending on the view and cutEnabled,
 * input moves a cut mark or a play position; release also handles the step arrows and row
 * selection.
 */
#include "media/SFQtPlayProgressPanel.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QWheelEvent>

#include "media/SFPlayProgressModel.h"

SFQtPlayProgressPanel::SFQtPlayProgressPanel(SFPlayProgressModel* model, QWidget* parent, const int32_t* imageLeft)
    : QWidget(parent), m_model(model), m_imageLeft(imageLeft) {
    // Tracking delivers moves without a button held, which the MouseOver hover signal relies on.
    setMouseTracking(true);
}

// Day view: seconds after midnight as (x + dayOffset) × 86400 / dayTotalWidth; width 2400, x 100
// and offset 50 give 5400. Record view: a linear position within the span of the record holding
// the play position. Returns -1 when there is no axis or channel, and 0 when there is no span.
int32_t SFQtPlayProgressPanel::XToTime(int32_t x) const {
    const SFPlayProgressModel& m = *m_model;
    if (!m.recordView) {
        if (m.dayTotalWidth <= 0) return -1;
        return static_cast<int32_t>((static_cast<int64_t>(x) + m.dayOffset) * SFPlayProgressModel::kDaySeconds /
                                    m.dayTotalWidth);
    }
    const PlayProgressChannel* channel = m.FindChannel(m.recordViewChannel);
    const int32_t* position = m.FindPlayPos(m.recordViewChannel);
    if (channel == nullptr || position == nullptr || m.recordTotalWidth <= 0) return -1;
    int32_t first = 0;
    int32_t last = 0;
    if (SFPlayProgressModel::GetRecordSpan(channel, *position, first, last) <= 0) return 0;
    return static_cast<int32_t>((static_cast<double>(x) + m.recordOffset) / m.recordTotalWidth *
                                    (static_cast<double>(last) - first) +
                                first);
}

// Day view gives the percentage of the full day; record view gives the percentage of
// recordTotalWidth. Returns -1 for a missing channel and 0 when there is no span or width.
float SFQtPlayProgressPanel::XToPercent(int32_t x) const {
    const SFPlayProgressModel& m = *m_model;
    if (!m.recordView) {
        if (m.dayTotalWidth <= 0) return 0;
        return static_cast<float>((static_cast<double>(x) + m.dayOffset) / m.dayTotalWidth * 100);
    }
    const PlayProgressChannel* channel = m.FindChannel(m.recordViewChannel);
    if (channel == nullptr) return -1;
    int32_t first = 0;
    int32_t last = 0;
    if (SFPlayProgressModel::GetRecordSpan(channel, 0, first, last) <= 0 || m.recordTotalWidth <= 0) return 0;
    return static_cast<float>((static_cast<double>(x) + m.recordOffset) / m.recordTotalWidth * 100);
}

// Row height comes from the time area's bottom. Boundary pixels belong to no row: with top 0 and
// height 20, y = 1 to 18 is row 0, while y = 0, 19 and 20 give -1.
int32_t SFQtPlayProgressPanel::RowAt(int32_t y) const {
    const int32_t top = m_model->rowsArea.top();
    const int32_t height = (m_model->timeArea.bottom() - top + 1) / 4;
    for (int32_t row = 0; row < 4; ++row) {
        const int32_t rowTop = top + row * height;
        if (y > rowTop && y < rowTop + height - 1) return row;
    }
    return -1;
}

// Record view: the percentage applies to the summed recorded length, and the records are walked
// accumulating lengths. With lengths 100 and 300 and 50 %, the target 200 falls in the second
// record at (200 − 100) × 100 / 300 = 33. Day view: the first record containing the time on the
// commonDayIndex-th day, ends inclusive.
bool SFQtPlayProgressPanel::LocateRecord(int32_t id, float percent, int32_t& percentInRecord,
                                         int32_t& recordId) const {
    const SFPlayProgressModel& m = *m_model;
    const PlayProgressChannel* channel = m.FindChannel(id);
    int32_t first = 0;
    int32_t last = 0;
    if (channel == nullptr || channel->records.empty() ||
        SFPlayProgressModel::GetRecordSpan(channel, 0, first, last) <= 0)
        return false;
    if (m.recordView) {
        const int64_t total = SFPlayProgressModel::GetRecordedTotal(channel);
        const auto target = static_cast<int64_t>(static_cast<double>(total) * percent / 100);
        int64_t sum = 0;
        for (const PlayProgressRecord& record : channel->records) {
            const int64_t length = static_cast<int64_t>(record.end) - record.start;
            if (target < sum + length) {
                recordId = static_cast<int32_t>(record.recordId);
                percentInRecord = length > 0 ? static_cast<int32_t>((target - sum) * 100 / length) : 0;
                return true;
            }
            sum += length;
        }
    } else {
        const int64_t t = static_cast<int64_t>(SFPlayProgressModel::DayStart(m.GetNthDay(id, m.commonDayIndex)) +
                                               static_cast<double>(percent) * SFPlayProgressModel::kDaySeconds / 100);
        for (const PlayProgressRecord& record : channel->records) {
            if (record.start <= t && t <= record.end) {
                const int64_t length = static_cast<int64_t>(record.end) - record.start;
                recordId = static_cast<int32_t>(record.recordId);
                percentInRecord = length > 0 ? static_cast<int32_t>((t - record.start) * 100 / length) : 0;
                return true;
            }
        }
    }
    // When nothing matches, the id is -1 and the raw percentage is passed through, truncated.
    recordId = -1;
    percentInRecord = static_cast<int32_t>(percent);
    return false;
}

int32_t SFQtPlayProgressPanel::MidnightOfRowZero() const {
    return SFPlayProgressModel::DayStart(m_model->GetCurrentDay(m_model->visibleChannels[0]));
}

// Returns the x offset clamped inside the time area; the max keeps the bounds ordered when the
// area has no width.
int32_t SFQtPlayProgressPanel::LimitedOffset(int32_t x) const {
    const QRect& area = m_model->timeArea;
    return std::clamp(x, area.left(), std::max(area.left(), area.right())) - area.left();
}

// Moves whichever cut mark is nearer to the pointer, and on a tie moves the second. In day view
// the time becomes absolute by adding row zero's midnight. The mark is stored even when no channel
// follows for the signal.
void SFQtPlayProgressPanel::MoveCutMark(int32_t x, int32_t y, bool move) {
    SFPlayProgressModel& m = *m_model;
    const int32_t offset = x - m.timeArea.left();
    int32_t t = XToTime(offset);
    if (!m.recordView) t += MidnightOfRowZero();
    const auto value = static_cast<float>(t);
    const float toFirst = std::fabs(value - static_cast<float>(m.cutMarks[0]));
    const float toSecond = std::fabs(value - static_cast<float>(m.cutMarks[1]));
    const bool cutLeft = toSecond > toFirst;
    m.cutMarks[cutLeft ? 0 : 1] = t;
    const int32_t channel = m.recordView ? m.recordViewChannel : m.StoredChannelInRow(0);
    if (channel < 0 || (!m.recordView && m.FindChannel(channel) == nullptr)) return;
    (void)y;
    int32_t recordId = -1;
    int32_t percentInRecord = 0;
    LocateRecord(channel, XToPercent(offset), percentInRecord, recordId);
    emit PositionChanged(channel, recordId, t, cutLeft, move);
}

void SFQtPlayProgressPanel::mousePressEvent(QMouseEvent* event) {
    SFPlayProgressModel& m = *m_model;
    m_pressed = true;
    const QPoint pos = event->position().toPoint();
    const int32_t offset = pos.x() - m.timeArea.left();
    // Presses outside the time area change nothing except m_pressed.
    if (m.timeArea.contains(pos)) {
        if (m.recordView) {
            if (m.cutEnabled) {
                MoveCutMark(pos.x(), pos.y(), false);
                update();
            } else if (m.FindChannel(m.recordViewChannel) != nullptr) {
                const int32_t t = XToTime(offset);
                if (t >= 0) {
                    m.playPositions[m.recordViewChannel] = t;
                    update();
                }
            }
            emit MousePress(-1);
        } else if (m.cutEnabled) {
            MoveCutMark(pos.x(), pos.y(), false);
            const int32_t id = m.StoredChannelInRow(RowAt(pos.y()));
            if (id >= 0) emit MousePress(id);
            update();
        } else {
            // Remembered only on this path; move and release reuse it.
            m_pressedRow = RowAt(pos.y());
            const int32_t id = m.StoredChannelInRow(m_pressedRow);
            const int32_t s = XToTime(offset);
            if (id >= 0 && s >= 0) {
                // The absolute time is based on the channel's commonDayIndex-th day; selection and
                // the shared cursor follow it.
                const int32_t t = SFPlayProgressModel::DayStart(m.GetNthDay(id, m.commonDayIndex)) + s;
                m.playPositions[id] = t;
                m.selectedChannel = id;
                m.sharedCursor = t;
                update();
                emit PropertyChanged();
                emit HighlightChannelChanged(m.selectedChannel);
                emit MousePress(id);
            }
        }
    }
    QWidget::mousePressEvent(event);
}

void SFQtPlayProgressPanel::mouseReleaseEvent(QMouseEvent* event) {
    SFPlayProgressModel& m = *m_model;
    const QPoint pos = event->position().toPoint();
    // Tests the arrows before the rows area. The commonDayIndex changes whenever the arrow's step
    // is allowed, even if no channel moved.
    if (m.backArrowArea.contains(pos) || m.forwardArrowArea.contains(pos)) {
        const bool back = m.backArrowArea.contains(pos);
        if (back ? m.backStepAllowed : m.forwardStepAllowed) {
            // After a successful step back, the view scrolls to the end of the day; after a step
            // forward, to its start.
            if (back ? m.StepAllBack() : m.StepAllForward()) m.dayOffset = back ? m.dayTotalWidth - m.timeAreaWidth : 0;
            m.commonDayIndex += back ? -1 : 1;
            emit PropertyChanged();
            update();
        }
    } else if (m.rowsArea.contains(pos)) {
        if (!m.recordView) {
            // Rows here are a quarter of the rows area's height and include their boundary pixels,
            // unlike RowAt.
            const int32_t height = m.rowsArea.height() / 4;
            for (int32_t row = 0; row < 4; ++row) {
                const QRect rowRect(m.rowsArea.left(), m.rowsArea.top() + row * height, m.rowsArea.width(), height);
                const int32_t id = m.visibleChannels[row];
                if (!rowRect.contains(pos) || id < 0) continue;
                m.selectedChannel = id;
                m.GoToChannelDay(id);
                emit PropertyChanged();
                emit HighlightChannelChanged(id);
                update();
                break;
            }
        }
    } else if (m_pressed) {
        // The offset is clamped, so releasing past either edge selects the nearest end.
        const int32_t offset = LimitedOffset(pos.x());
        if (m.recordView) {
            if (m.cutEnabled) {
                MoveCutMark(pos.x(), pos.y(), false);
                update();
            } else if (m.FindChannel(m.recordViewChannel) != nullptr) {
                const int32_t t = XToTime(offset);
                if (t >= 0) m.playPositions[m.recordViewChannel] = t;
                const float percent = XToPercent(offset);
                int32_t recordId = -1;
                int32_t percentInRecord = 0;
                LocateRecord(m.recordViewChannel, percent, percentInRecord, recordId);
                // The third argument here carries the truncated percentage rather than a time.
                emit PositionChanged(m.recordViewChannel, recordId, static_cast<int>(percent), false, false);
                emit PropertyChanged();
                update();
            }
            emit MouseRelease(-1);
        } else if (m.cutEnabled) {
            MoveCutMark(pos.x(), pos.y(), false);
            emit MouseRelease(m.StoredChannelInRow(RowAt(pos.y())));
            update();
        } else {
            const int32_t id = m.StoredChannelInRow(m_pressedRow);
            const int32_t s = XToTime(offset);
            if (id >= 0 && s > 0) {
                // The time is based on the channel's current day rather than the commonDayIndex-th
                // day used on press.
                const int32_t t = SFPlayProgressModel::DayStart(m.GetCurrentDay(id)) + s;
                m.playPositions[id] = t;
                emit PositionChanged(id, -1, t, false, false);
                emit PropertyChanged();
                emit MouseRelease(id);
                update();
            }
        }
    }
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}

void SFQtPlayProgressPanel::mouseMoveEvent(QMouseEvent* event) {
    SFPlayProgressModel& m = *m_model;
    const QPoint pos = event->position().toPoint();
    if (m_pressed) {
        const int32_t offset = LimitedOffset(pos.x());
        // While the button is held, cut marks take precedence in both views, and the signal is
        // flagged as a move.
        if (m.cutEnabled) {
            MoveCutMark(pos.x(), pos.y(), true);
            update();
        } else if (m.recordView) {
            if (m.FindChannel(m.recordViewChannel) != nullptr) {
                const int32_t t = XToTime(offset);
                if (t >= 0) m.playPositions[m.recordViewChannel] = t;
                emit PropertyChanged();
                update();
            }
        } else {
            const int32_t id = m.StoredChannelInRow(m_pressedRow);
            const int32_t s = XToTime(offset);
            if (id >= 0 && s > 0) {
                const int32_t t = SFPlayProgressModel::DayStart(m.GetNthDay(id, m.commonDayIndex)) + s;
                m.playPositions[id] = t;
                m.sharedCursor = t;
                update();
                emit PropertyChanged();
            }
        }
    } else {
        // Hovering reports the row's channel with the unclamped time under the pointer.
        const int32_t id = m.StoredChannelInRow(RowAt(pos.y()));
        if (id >= 0) emit MouseOver(id, event->globalPosition().toPoint(), XToTime(pos.x() - m.timeArea.left()));
    }
    event->accept();
}

void SFQtPlayProgressPanel::wheelEvent(QWheelEvent* event) {
    SFPlayProgressModel& m = *m_model;
    const QPoint pos = event->position().toPoint();
    if (m.timeArea.contains(pos)) {
        // The anchor is the pointer's offset inside the time area; an upward wheel zooms in, and
        // any other turn zooms out.
        const int32_t anchor = pos.x() - m.timeArea.left();
        const bool zoomIn = event->angleDelta().y() > 0;
        if (m.recordView)
            zoomIn ? m.RecordZoomInStep(anchor) : m.RecordZoomOutStep(anchor);
        else
            zoomIn ? m.ZoomInStep(anchor) : m.ZoomOutStep(anchor);
        update();
        emit PropertyChanged();
    }
    QWidget::wheelEvent(event);
}
