/*
 * Paints the skin's shapes, each function into a fresh image of fixed or given size. All but
 * AboutBanner start from Blank (transparent) or Solid (one colour); each opens a QPainter on its
 * image, turns on antialiasing through Smooth, draws with the shared palette and returns the
 * image, keeping nothing between calls. Line, Cross and Arrow are the drawing helpers:
 * round-capped pens, an X across a square and a small filled triangle.
 */
#include "SkinShapes.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace skin {

namespace {

// Turns on antialiasing for shapes and text and returns the painter for chaining.
QPainter& Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    return p;
}

QPen Line(const QColor& colour, qreal width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Two strokes crossing in the middle of a square of side s at (x, y).
void Cross(QPainter& p, qreal x, qreal y, qreal s) {
    // For Cross(p, 7.5, 7.5, 9) the strokes run (7.5, 7.5)-(16.5, 16.5) and (16.5, 7.5)-(7.5,
    // 16.5), crossing at (12, 12), the centre of a 24-pixel button.
    p.drawLine(QPointF(x, y), QPointF(x + s, y + s));
    p.drawLine(QPointF(x + s, y), QPointF(x, y + s));
}

// Fills a triangle centred on box: its tip lies a/2 = 1.5 from the centre in the given direction
// and its 6-pixel base 1.5 behind it. Any direction other than 0, 1 or 2 points down. Leaves the
// painter with no pen and the given brush.
void Arrow(QPainter& p, const QRectF& box, int direction, const QColor& colour) {
    // direction: 0 left, 1 right, 2 up, 3 down
    const QPointF c = box.center();
    const qreal a = 3;
    QPolygonF t;
    switch (direction) {
    case 0: t << QPointF(c.x() - a / 2, c.y()) << QPointF(c.x() + a / 2, c.y() - a) << QPointF(c.x() + a / 2, c.y() + a); break;
    case 1: t << QPointF(c.x() + a / 2, c.y()) << QPointF(c.x() - a / 2, c.y() - a) << QPointF(c.x() - a / 2, c.y() + a); break;
    case 2: t << QPointF(c.x(), c.y() - a / 2) << QPointF(c.x() - a, c.y() + a / 2) << QPointF(c.x() + a, c.y() + a / 2); break;
    default: t << QPointF(c.x(), c.y() + a / 2) << QPointF(c.x() - a, c.y() - a / 2) << QPointF(c.x() + a, c.y() - a / 2); break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(t);
}

}  // namespace

// Premultiplied ARGB of transparent pixels; whatever a shape built on it leaves unpainted stays
// see-through.
QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage Solid(int w, int h, const QColor& colour) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A 148 x 140 white image. The band of height captionHeight gets its last row in kBorder; the
// outline's width-1 pen, set before Smooth, lands on the outermost pixel ring. A height of 0 draws
// no band and no crosses.
QImage WindowFrame(int captionHeight) {
    QImage image = Solid(148, 140, Qt::white);
    QPainter p(&image);
    if (captionHeight > 0) {
        p.fillRect(0, 0, 148, captionHeight, kCaption);
        p.fillRect(0, captionHeight - 1, 148, 1, kBorder);
    }
    p.setPen(kFrameBorder);
    p.drawRect(0, 0, 147, 139);
    if (captionHeight == 0) return image;
    // The skinned dialog's own caption buttons (normal, hover, pressed) sit below the caption;
    // the tool's dialogs place none, but a record that asks for them finds them here.
    const QColor looks[] = {kGlyph, kAccent, kAccentPressed};
    Smooth(p);
    // Crosses 7 pixels wide, 30 apart, starting at x = 19 and y = 44: the second one's square
    // spans x 49..56.
    for (int i = 0; i < 3; ++i) {
        p.setPen(Line(looks[i], 1.6));
        Cross(p, 11 + 30 * i + 8, 41 + 3, 7);
    }
    return image;
}

QImage PushButton(int w, int h, State state, bool filled) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    Smooth(p);
    QColor fill;
    QColor edge;
    if (filled) {
        // Normal and Disabled both fall to kAccent here; Disabled then gets kDisabledGlyph in fill
        // and edge alike.
        fill = state == State::Hover ? kAccentHover : state == State::Pressed ? kAccentPressed : kAccent;
        edge = fill.darker(112);
        if (state == State::Disabled) fill = edge = kDisabledGlyph;
    } else {
        fill = state == State::Hover ? kCardHover : state == State::Pressed ? kCardPressed : QColor(0xF7, 0xF9, 0xFC);
        edge = state == State::Normal ? kBorder : state == State::Disabled ? kDisabledLine : kAccent;
        if (state == State::Disabled) fill = kDisabledFill;
    }
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    return image;
}

QImage CaptionButton(const QString& kind, State state) {
    QImage image = Blank(24, 24);
    QPainter p(&image);
    Smooth(p);
    // Any kind other than close or min draws the about glyph.
    const bool close = kind == QLatin1String("close");
    QColor glyph = state == State::Disabled ? kDisabledGlyph : kGlyph;
    // Hover and pressed add a disc behind the glyph: red for close, darker when pressed, light
    // blue for the others. The glyph turns white on red and kAccentPressed on blue.
    if (state == State::Hover || state == State::Pressed) {
        QColor disc = close ? kDanger : (state == State::Hover ? QColor(0xE4, 0xEE, 0xFB) : QColor(0xCF, 0xE0, 0xF7));
        if (close && state == State::Pressed) disc = kDanger.darker(115);
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(QRectF(1, 1, 22, 22));
        glyph = close ? QColor(Qt::white) : kAccentPressed;
    }
    p.setPen(Line(glyph, 2));
    p.setBrush(Qt::NoBrush);
    if (close) {
        Cross(p, 7.5, 7.5, 9);
    } else if (kind == QLatin1String("min")) {
        p.drawLine(QPointF(7, 12.5), QPointF(17, 12.5));
    } else {
        p.setPen(Line(glyph, 1.6));
        p.drawEllipse(QRectF(4.5, 4.5, 15, 15));
        p.setPen(Line(glyph, 2));
        p.drawLine(QPointF(12, 11), QPointF(12, 16));
        p.drawPoint(QPointF(12, 8));
    }
    return image;
}

QImage CheckMark(bool checked, bool enabled) {
    QImage image = Blank(16, 16);
    QPainter p(&image);
    Smooth(p);
    const QRectF box(0.5, 0.5, 15, 15);
    // A disabled box ignores checked and shows no tick.
    if (!enabled) {
        p.setPen(kDisabledLine);
        p.setBrush(kDisabledFill);
        p.drawRoundedRect(box, 3, 3);
        return image;
    }
    p.setPen(checked ? kAccentPressed : kBorder.darker(110));
    p.setBrush(checked ? kAccent : QColor(Qt::white));
    p.drawRoundedRect(box, 3, 3);
    if (checked) {
        p.setPen(Line(Qt::white, 2));
        p.drawPolyline(QPolygonF() << QPointF(4, 8.5) << QPointF(7, 11.5) << QPointF(12, 5));
    }
    return image;
}

// A 48 x 48 sheet: the header pieces at the top left, the horizontal scroll bar from row 34 down
// and the vertical one from column 34 across.
QImage ListParts() {
    QImage image = Blank(48, 48);
    QPainter p(&image);
    // Header: its fill (0,0,1,27) and the separator between columns (2,0,2,27).
    QLinearGradient header(0, 0, 0, 27);
    header.setColorAt(0, QColor(0xFA, 0xFB, 0xFC));
    header.setColorAt(1, QColor(0xEE, 0xF1, 0xF5));
    p.fillRect(0, 0, 4, 27, header);
    p.fillRect(0, 26, 4, 1, QColor(0xDD, 0xE2, 0xE8));
    p.fillRect(2, 5, 1, 17, QColor(0xD3, 0xD9, 0xE1));
    p.fillRect(3, 5, 1, 17, Qt::white);
    // Scroll bars: the horizontal one in row 34 (arrow, seven one-pixel pieces, arrow), the
    // vertical one in column 34. The middle pieces are the track, the handle's ends and its body.
    const QColor track(0xF0, 0xF2, 0xF5);
    const QColor handle(0xC4, 0xCC, 0xD6);
    p.fillRect(0, 34, 34, 13, track);
    p.fillRect(34, 0, 13, 34, track);
    // Five one-pixel handle pieces, i = 15..19: columns 15..19 of the horizontal bar and rows
    // 15..19 of the vertical one, each 9 pixels across at 36..44.
    for (int i = 15; i <= 19; ++i) {
        p.fillRect(i, 36, 1, 9, handle);
        p.fillRect(36, i, 9, 1, handle);
    }
    // Antialiasing is turned on only now, after the one-pixel fills and before the arrows.
    Smooth(p);
    Arrow(p, QRectF(0, 34, 14, 13), 0, kGlyph);
    Arrow(p, QRectF(20, 34, 14, 13), 1, kGlyph);
    Arrow(p, QRectF(34, 0, 13, 14), 2, kGlyph);
    Arrow(p, QRectF(34, 20, 13, 14), 3, kGlyph);
    return image;
}

// settop and hide have their own glyphs; any other kind draws the bin. pressed adds a pale rounded
// background and the accent glyph colour.
QImage NotifierButton(const QString& kind, bool pressed) {
    QImage image = Blank(20, 20);
    QPainter p(&image);
    Smooth(p);
    if (pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD6, 0xE6, 0xFA));
        p.drawRoundedRect(QRectF(0, 0, 20, 20), 4, 4);
    }
    const QColor glyph = pressed ? kAccentPressed : kGlyph;
    p.setPen(Line(glyph, 1.6));
    p.setBrush(Qt::NoBrush);
    if (kind == QLatin1String("settop")) {
        // A pin.
        p.drawLine(QPointF(6, 9), QPointF(14, 9));
        p.drawRect(QRectF(7.5, 4, 5, 5));
        p.drawLine(QPointF(10, 9), QPointF(10, 16));
    } else if (kind == QLatin1String("hide")) {
        // A bar sliding down.
        p.drawLine(QPointF(5, 5), QPointF(15, 5));
        p.drawPolyline(QPolygonF() << QPointF(6, 10) << QPointF(10, 14) << QPointF(14, 10));
    } else {
        // A bin.
        p.drawLine(QPointF(5, 6), QPointF(15, 6));
        p.drawLine(QPointF(8.5, 4), QPointF(11.5, 4));
        p.drawPolyline(QPolygonF() << QPointF(6.5, 6) << QPointF(7.5, 16) << QPointF(12.5, 16) << QPointF(13.5, 6));
    }
    return image;
}

QImage HomeEntry(State state, bool checked) {
    QImage image = Solid(68, 68, kNavy);
    QPainter p(&image);
    Smooth(p);
    QColor glyph(0x7F, 0x8F, 0xA3);
    // checked wins over state and adds a 4-pixel accent bar at the left, rows 8..59; only Hover
    // changes an unchecked entry, so Pressed and Disabled look like Normal.
    if (checked) {
        p.fillRect(0, 0, 68, 68, kNavyHover);
        p.fillRect(0, 8, 4, 52, kAccent);
        glyph = Qt::white;
    } else if (state == State::Hover) {
        p.fillRect(0, 0, 68, 68, kNavyHover);
        glyph = QColor(0xDD, 0xE6, 0xF0);
    }
    p.setPen(Line(glyph, 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(19, 33) << QPointF(34, 19) << QPointF(49, 33));
    p.drawPolyline(QPolygonF() << QPointF(23, 30) << QPointF(23, 49) << QPointF(45, 49) << QPointF(45, 30));
    p.drawRect(QRectF(31, 39, 6, 10));
    return image;
}

QImage Logo(int size) {
    QImage image = Blank(size, size);
    QPainter p(&image);
    Smooth(p);
    // Drawing happens in 48-unit coordinates: size 40 scales by 40 / 48, about 0.833, and size 48
    // by 1.
    p.scale(size / 48.0, size / 48.0);
    QLinearGradient fill(0, 0, 48, 48);
    fill.setColorAt(0, kAccentHover);
    fill.setColorAt(1, kAccentPressed);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
    // An open ring with a bar: the tool's initial.
    p.setPen(Line(Qt::white, 5));
    p.setBrush(Qt::NoBrush);
    // Starts at 30 degrees and sweeps 290, counter-clockwise in Qt, leaving a 70-degree gap on the
    // right that the bar from (25, 25) to (36, 25) reaches into.
    p.drawArc(QRectF(11, 11, 26, 26), 30 * 16, 290 * 16);
    p.drawLine(QPointF(25, 25), QPointF(36, 25));
    return image;
}

QImage AboutBanner() {
    // Not cleared first: the gradient fill over image.rect() sets every pixel.
    QImage image(356, 58, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    Smooth(p);
    QLinearGradient fill(0, 0, 356, 0);
    fill.setColorAt(0, kAccentPressed);
    fill.setColorAt(1, kAccent);
    p.fillRect(image.rect(), fill);
    // The 40-pixel logo at y = 9 is centred vertically: (58 - 40) / 2 = 9.
    p.drawImage(QPoint(14, 9), Logo(40));
    // Text needs the font database of a running QGuiApplication, which make_skin creates; Qt
    // substitutes another family when this one is missing.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(66, 0, 280, 58), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Gravlin"));
    return image;
}

QImage PointingHand() {
    QImage image = Blank(32, 32);
    QPainter p(&image);
    Smooth(p);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(10.5, 5.5, 5, 14), 2.5, 2.5);     // the finger, its tip at (13, 7)
    hand.addRoundedRect(QRectF(8.5, 15.5, 16, 12), 4, 4);        // the palm
    // simplified() merges finger and palm into one outline, so no seam is stroked where they
    // overlap.
    hand = hand.simplified();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.drawLine(QPointF(16.5, 16), QPointF(16.5, 20));
    p.drawLine(QPointF(20.5, 16), QPointF(20.5, 20));
    return image;
}

}  // namespace skin
