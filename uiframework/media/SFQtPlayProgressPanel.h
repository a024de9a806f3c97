// The time-line panel's drawing widget: paints the rows, the clock ruler, the recorded
// spans, cursors and cut range from the model, and turns mouse input into model changes
// and its six signals, which the panel passes on to the host's sink.
#pragma once

#include <cstdint>

#include <QPixmap>
#include <QPoint>
#include <QWidget>

class QPainter;
class SFPlayProgressModel;

class SFQtPlayProgressPanel : public QWidget {
    Q_OBJECT

public:
    enum Image { ImageA = 0, ImageB, BackArrowOff, BackArrowOn, ForwardArrowOff, ForwardArrowOn, ImageCount };

    // imageLeft: where the panel's image rectangle starts; the row names begin there.
    SFQtPlayProgressPanel(SFPlayProgressModel* model, QWidget* parent, const int32_t* imageLeft);

    void SetImage(Image which, const QPixmap& image) { m_images[which] = image; }
    bool IsPressed() const { return m_pressed; }

    // x is counted from the time area's left edge. Day view: seconds of the day; record
    // view: a time. -1 when the axis is empty or has no record to measure in.
    int32_t XToTime(int32_t x) const;
    float XToPercent(int32_t x) const;
    // Row 0 to 3 whose inside holds y; a row's first and last line belong to none.
    int32_t RowAt(int32_t y) const;
    bool LocateRecord(int32_t channel, float percent, int32_t& percentInRecord, int32_t& recordId) const;

signals:
    void PropertyChanged();
    void HighlightChannelChanged(int nChannel);
    void MousePress(int nChannelId);
    void MouseRelease(int nChannelId);
    void MouseOver(int nChannelId, QPoint ptGlobal, int nTime);
    void PositionChanged(int nChannelId, int nRecordID, int nPos, bool bCutLeft, bool bMove);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PaintRecordView(QPainter& painter);
    void PaintDayView(QPainter& painter);
    void PaintDayRuler(QPainter& painter);
    void PaintDayRecords(QPainter& painter, int32_t row, int32_t id, int32_t rowTop, int32_t rowBottom);
    void PaintCursorLabel(QPainter& painter, int32_t x, int32_t seconds, int32_t top, int32_t height,
                          const QColor& box);
    void PaintCutRange(QPainter& painter, int32_t x1, int32_t x2, const QColor& edges);
    void MoveCutMark(int32_t x, int32_t y, bool move);
    int32_t LimitedOffset(int32_t x) const;
    int32_t MidnightOfRowZero() const;

    bool m_pressed = false;
    int32_t m_pressedRow = -1;
    SFPlayProgressModel* m_model;
    const int32_t* m_imageLeft;
    QPixmap m_images[ImageCount];
};
