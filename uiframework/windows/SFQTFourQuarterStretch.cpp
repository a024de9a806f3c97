/*
 * Builds a canvas of the target size with the image's four quarters pinned unscaled to the
 * corners. The order of steps matters: corners first, then one-pixel stripes for the edges, then a
 * solid centre.
 */
#include "windows/SFQTFourQuarterStretch.h"

#include <QPainter>

QPixmap SFQTFourQuarterStretch(const QPixmap& image, QSize target) {
    if (image.isNull()) return image;
    const int w = image.width();
    const int h = image.height();
    // With odd sizes the right and bottom parts take the extra pixel; for example, w = 5 gives hw
    // = 2 and a right part of 3.
    const int hw = w / 2;
    const int hh = h / 2;
    const int W = target.width();
    const int H = target.height();
    if (W <= 0 || H <= 0) return QPixmap();
    // For w = 10 and W = 30, R = 25, so the right quarters occupy columns 25 to 29.
    const int R = W - (w - hw);  // left edge of the right quarters
    const int B = H - (h - hh);  // top edge of the bottom quarters

    QPixmap canvas(W, H);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.drawPixmap(QPoint(0, 0), image, QRect(0, 0, hw, hh));
    p.drawPixmap(QPoint(R, 0), image, QRect(hw, 0, w - hw, hh));
    p.drawPixmap(QPoint(0, B), image, QRect(0, hh, hw, h - hh));
    p.drawPixmap(QPoint(R, B), image, QRect(hw, hh, w - hw, h - hh));

    // The middle column of each half repeated across, the middle row of each half down.
    for (int x = hw; x <= R; ++x) p.drawPixmap(QPoint(x, 0), image, QRect(hw, 0, 1, hh));
    for (int x = hw; x < R; ++x) p.drawPixmap(QPoint(x, B), image, QRect(hw, hh, 1, h - hh));
    for (int y = hh; y < B; ++y) p.drawPixmap(QPoint(0, y), image, QRect(0, hh, hw, 1));
    for (int y = hh; y < B; ++y) p.drawPixmap(QPoint(R, y), image, QRect(hw, hh, w - hw, 1));
    // The fill runs only when both gaps exist. For a 10x10 image and a 30x20 target, it fills x 5
    // to 24 and y 5 to 14. Source mode replaces pixels instead of blending, so the centre pixel's
    // alpha is kept.
    if (R > hw && B > hh) {
        const QColor middle = image.toImage().pixelColor(hw, hh);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(QPoint(hw, hh), QPoint(R - 1, B - 1)), middle);
    }
    return canvas;
}
