/*
 * Shows a horizontal strip of picture items above a scroll bar, beside an info strip listing the
 * type, name, start and end time of the item under the mouse. ItemRect places items from the
 * skin's item size, margins and spacing. It centres them when they fit and shifts them by the
 * scroll value when they don't, and both HitTest and paintEvent go through it. Hover follows mouse
 * moves, and a double-click selects an item and passes its image path to the sink. Wheel turns go
 * to the scroll bar, and each add, delete or clear resets the scroll maximum.
 */
#include "media/CSFQTImagePanel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

namespace {
const char* const kLabels[4] = {"Type", "Name", "Start Time", "End Time"};
}

CSFQTImagePanel::CSFQTImagePanel(ISFImagePanelEvent* sink)
    : QWidget(nullptr), CSFImagePanel(sink), m_scrollBar(new QScrollBar(Qt::Horizontal, this)) {
    m_scrollBar->hide();
    // Mouse tracking delivers moves without a pressed button, which hover needs.
    setAttribute(Qt::WA_MouseTracking);
}

CSFQTImagePanel::~CSFQTImagePanel() = default;

int CSFQTImagePanel::Create(const wchar_t*, const tagRECT& rc, void* parent, UINT) {
    setParent(static_cast<QWidget*>(parent));
    // Right and bottom are exclusive here.
    setGeometry(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    LayOut();
    // UniqueConnection stops a second Create from connecting the repaint twice.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &CSFQTImagePanel::OnScrollBarChanged, Qt::UniqueConnection);
    return 1;
}

int CSFQTImagePanel::SetSkin(UIImagePanelStyle* style) {
    if (style == nullptr) return 0;
    m_background = SFQTParseColor(style->strings[12].c_str());
    m_second = SFQTParseColor(style->strings[15].c_str());
    m_itemRect = QRect(0, 0, style->itemWidth, style->itemHeight);
    m_leftMargin = style->leftMargin;
    m_topMargin = style->topMargin;
    m_spacing = style->spacing;
    // Skin strings 8 to 11 fill the four info rows; 12 and 15 are the colours above.
    for (int row = 0; row < 4; ++row) m_rowTexts[row] = SFQTWideToQString(style->strings[8 + row].c_str());
    update();
    return 1;
}

void CSFQTImagePanel::ShowWindow(int show) { setVisible(show != 0); }

void CSFQTImagePanel::MoveWindow(tagRECT* rc) {
    if (rc != nullptr) MoveWindow(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
}

void CSFQTImagePanel::MoveWindow(int x, int y, int w, int h) { setGeometry(x, y, w, h); }

int CSFQTImagePanel::AddItem(const wchar_t* imagePath, const wchar_t* name, const wchar_t* type, const wchar_t* start,
                             const wchar_t* end) {
    ImagePanelItem item{SFQTWideToQString(imagePath), SFQTWideToQString(name), SFQTWideToQString(type),
                        SFQTWideToQString(start),     SFQTWideToQString(end),  QPixmap()};
    // An item with the same path and name is rejected with 0, while the same name with another
    // path is allowed. A failed load leaves a null picture, which paintEvent skips.
    for (const ImagePanelItem& existing : m_items)
        if (existing.imagePath == item.imagePath && existing.name == item.name) return 0;
    item.picture.load(item.imagePath);
    m_items.push_back(std::move(item));
    UpdateScrollMaximum();
    update();
    return 1;
}

void CSFQTImagePanel::ClearItems() {
    m_items.clear();
    UpdateScrollMaximum();
    update();
}

void CSFQTImagePanel::DelByItemName(const wchar_t* name) {
    const QString wanted = SFQTWideToQString(name);
    // Only the first item with that name is removed.
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->name != wanted) continue;
        m_items.erase(it);
        break;
    }
    UpdateScrollMaximum();
    update();
}

// Each panel keeps its own copy, valid until its next call.
const wchar_t* CSFQTImagePanel::GetHotImagePath() {
    if (m_selected < 0 || m_selected >= static_cast<int32_t>(m_items.size())) return nullptr;
    m_hotPath = std::next(m_items.begin(), m_selected)->imagePath.toStdWString();
    return m_hotPath.c_str();
}

void CSFQTImagePanel::OnScrollBarChanged(int) { update(); }

void CSFQTImagePanel::LayOut() {
    const int32_t w = width();
    const int32_t h = height();
    // A 15 px bar under the item area; the range is reset to 0 and a page is the widget width.
    m_scrollBar->setGeometry(0, h - 15, w - kInfoWidth, 15);
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setPageStep(w);
    m_scrollBar->setSingleStep(w / 10);
    m_scrollBar->show();
    m_itemArea = QRect(0, 0, w - kInfoWidth, h - 14);
    m_infoArea = QRect(w - 201, 0, 201, h);
    for (int k = 0; k < 4; ++k) {
        m_labelRects[k] = QRect(w - 200, 5 + 20 * k, 70, 20);
        m_valueRects[k] = QRect(w - 126, 5 + 20 * k, 120, 20);
    }
}

int32_t CSFQTImagePanel::ContentWidth() const {
    const auto n = static_cast<int32_t>(m_items.size());
    // Three items 100 wide with spacing 10 and margin 5 give 300 + 20 + 10 = 330.
    return n * m_itemRect.width() + (n - 1) * m_spacing + 2 * m_leftMargin;
}

void CSFQTImagePanel::UpdateScrollMaximum() {
    const int32_t area = m_itemArea.width();
    // The maximum is the overflow: content 330 in an area of 300 gives 30, and content that fits
    // gives 0.
    m_scrollBar->setMaximum(std::max(ContentWidth(), area) - area);
}

QRect CSFQTImagePanel::ItemRect(int32_t index) const {
    // Half of any leftover width centres the items: area 400 with content 330 gives 35, so item 1
    // starts at 35 + 5 + 110 minus the scroll value.
    const int32_t centring = std::max(0, (m_itemArea.width() - ContentWidth()) >> 1);
    for (int32_t k = 0; k <= index && k < static_cast<int32_t>(m_items.size()); ++k) {
        const int32_t x = centring + m_leftMargin + k * (m_itemRect.width() + m_spacing) - m_scrollBar->value();
        // An item starting at or past the info strip's left edge gives a null rect, as does an
        // index beyond the list. Later items start further right, so callers stop at the first
        // null.
        if (x >= width() - 201) return {};
        if (k == index) return QRect(x, m_topMargin, m_itemRect.width(), m_itemRect.height());
    }
    return {};
}

int32_t CSFQTImagePanel::HitTest(const QPoint& point) {
    // Callers store the result back into m_hover, so this reset only matters in between.
    m_hover = -1;
    for (int32_t k = 0; k < static_cast<int32_t>(m_items.size()); ++k) {
        const QRect item = ItemRect(k);
        if (item.isNull()) break;
        if (item.contains(point)) return k;
    }
    return -1;
}

void CSFQTImagePanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(m_itemArea, m_background);
    for (QString& text : m_rowTexts) text.clear();
    int32_t k = 0;
    for (const ImagePanelItem& item : m_items) {
        QRect r = ItemRect(k);
        if (r.isNull()) break;
        if (k == m_hover) {
            // The hovered item is drawn grown by the spacing on every side, and its fields fill
            // the info rows.
            r.adjust(-m_spacing, -m_spacing, m_spacing, m_spacing);
            m_rowTexts[0] = item.type;
            m_rowTexts[1] = item.name;
            m_rowTexts[2] = item.startTime;
            m_rowTexts[3] = item.endTime;
        }
        if (!item.picture.isNull()) painter.drawPixmap(r, item.picture);
        if (k == m_selected) {
            // The highlight covers the rect and the picture is redrawn 1 px inside it, leaving a
            // blue frame.
            painter.fillRect(r, QColor(69, 136, 255));
            if (!item.picture.isNull()) painter.drawPixmap(r.adjusted(1, 1, -1, -1), item.picture);
        }
        ++k;
    }
    // The info area is painted after the items, covering any item that starts left of it but runs
    // into it.
    painter.fillRect(m_infoArea, QColor(92, 101, 118));
    for (int row = 0; row < 4; ++row) {
        painter.drawText(m_labelRects[row], Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(kLabels[row]));
        painter.drawText(m_valueRects[row], Qt::AlignCenter, m_rowTexts[row]);
    }
    painter.end();
    QWidget::paintEvent(event);
}

void CSFQTImagePanel::resizeEvent(QResizeEvent* event) {
    LayOut();
    QWidget::resizeEvent(event);
}

void CSFQTImagePanel::mouseMoveEvent(QMouseEvent* event) {
    m_hover = HitTest(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
    update();
}

void CSFQTImagePanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // A miss sets -1, which clears the selection without notifying the sink.
    m_selected = HitTest(event->position().toPoint());
    if (m_pSink != nullptr && m_selected >= 0 && m_selected < static_cast<int32_t>(m_items.size())) {
        // The path is copied into a local wide string that lives through the sink call.
        const std::wstring path = std::next(m_items.begin(), m_selected)->imagePath.toStdWString();
        m_pSink->IMGPNL_OnPlayImage(path.c_str());
    }
    QWidget::mouseDoubleClickEvent(event);
    update();
}

void CSFQTImagePanel::wheelEvent(QWheelEvent* event) {
    // postEvent takes ownership of the clone, so the wheel scrolls the strip horizontally;
    // accepting the event keeps the parent from handling it too.
    QCoreApplication::postEvent(m_scrollBar, event->clone());
    event->accept();
}
