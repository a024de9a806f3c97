/*
 * Collects int values one at a time and paints them as a polyline on black, scaled to the largest
 * value so far. The mode chooses the behaviour. Mode 1 makes AddPointY record points; other modes
 * make it store a reference level. In paintEvent, mode 0 shows only a centred text, mode 2 a
 * header band, the points around the maximum and a reference line, and any other mode the latest
 * points.
 */
#include "media/CSFQTVideoInFocus.h"

#include <algorithm>

#include <QPainter>

#include "support/SFQTWideText.h"

namespace {
constexpr DWORD kVisibleStyle = 0x10000000;
}

CSFQTVideoInFocus::CSFQTVideoInFocus(QWidget* parent) : QWidget(parent) {}

int CSFQTVideoInFocus::Create(const wchar_t* text, DWORD style, const tagRECT& rc, void* parent, UINT) {
    setParent(static_cast<QWidget*>(parent));
    setWindowTitle(SFQTWideToQString(text));
    setGeometry(QRect(QPoint(rc.left, rc.top), QPoint(rc.right, rc.bottom)));
    setVisible((style & kVisibleStyle) != 0);
    return 1;
}

int CSFQTVideoInFocus::AddPointY(int y) {
    if (m_mode == 1) {
        // When full at kMaxPoints, the point is dropped and 0 is returned.
        if (static_cast<int32_t>(m_points.size()) >= kMaxPoints) return 0;
        // A repeat of the last value is skipped but still counts as accepted, with no repaint.
        if (!m_points.empty() && m_points.back() == y) return 1;
        // The strict comparison keeps the first index among equal maxima.
        if (y > m_maximum) {
            m_maximum = y;
            m_maximumIndex = static_cast<int32_t>(m_points.size());
        }
        m_points.push_back(y);
    } else {
        m_reference = y;
    }
    update();
    return 1;
}

void CSFQTVideoInFocus::SetMode(int mode) {
    if (mode == 0) m_maximum = 0;
    m_mode = mode;
    update();
}

void CSFQTVideoInFocus::ClearPointY() {
    m_maximum = 0;
    m_points.clear();
}

void CSFQTVideoInFocus::SetString(const wchar_t* text, int which) {
    (which != 0 ? m_centre : m_header) = SFQTWideToQString(text);
    update();
}

void CSFQTVideoInFocus::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, Qt::black);
    const int32_t W = r.width();
    // Each point advances W / 100 pixels, so 100 steps span the width.
    const int32_t a = W / 100;
    const auto n = static_cast<int32_t>(m_points.size());
    // Without a positive maximum there is no scale: values are drawn on the bottom line.
    const double s = m_maximum > 0 ? static_cast<double>(r.bottom() - r.top() - 49) / m_maximum : 0.0;
    const auto yOf = [&](int32_t v) { return static_cast<int32_t>(r.bottom() - s * v); };
    painter.setPen(Qt::green);
    const auto curve = [&](int32_t first, int32_t count, int32_t xShift) {
        for (int32_t k = 0; k < count; ++k)
            painter.drawLine(r.left() + a * (k + xShift), yOf(m_points[first + k]), r.left() + a * (k + xShift + 1),
                             yOf(m_points[first + k + 1]));
    };
    if (m_mode == 0) {
        const QFontMetrics metrics(font());
        painter.drawText(QPoint((W - metrics.horizontalAdvance(m_centre)) / 2, (r.height() - metrics.height()) / 2),
                         m_centre);
        return;
    }
    if (m_mode == 2) {
        painter.fillRect(QRect(QPoint(r.left(), r.top()), QPoint(r.right(), r.top() + 50)), Qt::darkGray);
        painter.drawText(QPoint(r.right() - 100, r.top() + 30), m_header);
        if (n > 99) {
            // Example: 300 points with the maximum at 120 draw points 70 to 170. With the maximum
            // at 280, the start moves back to 200 and points 200 to 299 are drawn.
            int32_t o = std::max(0, m_maximumIndex - 50);
            if (n - 1 < m_maximumIndex + 50) o = n - 100;
            curve(o, std::min(100, n - 1 - o), 1);
        } else if (n >= 2) {
            curve(0, n - 1, 0);
        }
        painter.setPen(Qt::red);
        painter.drawLine(r.left(), yOf(m_reference), r.right(), yOf(m_reference));
        return;
    }
    // The latest 100 points are drawn as 99 segments, shifted one step right.
    if (n > 99)
        curve(n - 100, 99, 1);
    else if (n >= 2)
        curve(0, n - 1, 0);
}
