/*
 * Paints the job buttons as images. JobButton fills a transparent ARGB image, draws the card in
 * the state's tint and edge, moves the painter's origin to the disc's centre and fills the disc in
 * the job's colour adjusted for the state. It then hands over to DrawGlyph, which draws each glyph
 * in white strokes around that origin. JobColour serves both steps.
 */
#include "JobIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace skin {

namespace {

// Each enumerator has a case; the return after the switch only serves a value outside the
// enumeration, which gets the ModifyIp colour.
QColor JobColour(Job job) {
    switch (job) {
    case Job::Template: return {0x2E, 0x9E, 0x5B};
    case Job::ModifyIp: return {0x50, 0x93, 0xE1};
    case Job::CreatePassword: return {0xE0, 0xA0, 0x30};
    case Job::ModifyPassword: return {0x8A, 0x63, 0xD2};
    case Job::Upgrade: return {0x1F, 0xA3, 0xA3};
    case Job::WhiteList: return {0x3B, 0xAA, 0x6E};
    case Job::BlackList: return {0xD9, 0x53, 0x4F};
    case Job::Encode: return {0xE0, 0x7B, 0x39};
    }
    return {0x50, 0x93, 0xE1};
}

QPen Stroke(qreal width) {
    QPen pen(Qt::white, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A shield symmetric about x = 0, running from its top point (0, -15) down the right side to (0,
// 15) and back up the left, within x -13..13; both list glyphs draw their mark inside it.
QPainterPath Shield() {
    QPainterPath path;
    path.moveTo(0, -15);
    path.cubicTo(6, -12, 10, -12, 13, -12);
    path.cubicTo(13, 2, 8, 10, 0, 15);
    path.cubicTo(-8, 10, -13, 2, -13, -12);
    path.cubicTo(-10, -12, -6, -12, 0, -15);
    return path;
}

// The job's white glyph on a 64-pixel disc whose centre is the painter's origin.
void DrawGlyph(QPainter& p, Job job) {
    p.setPen(Stroke(3));
    p.setBrush(Qt::NoBrush);
    switch (job) {
    case Job::Template:
        // A sheet of rows and columns.
        p.drawRoundedRect(QRectF(-14, -13, 28, 26), 2, 2);
        p.drawLine(QPointF(-14, -4), QPointF(14, -4));
        p.drawLine(QPointF(-14, 5), QPointF(14, 5));
        p.drawLine(QPointF(-4, -13), QPointF(-4, 13));
        break;
    case Job::ModifyIp:
        // Three linked devices.
        p.drawRect(QRectF(-5, -16, 10, 8));
        p.drawRect(QRectF(-17, 8, 10, 8));
        p.drawRect(QRectF(7, 8, 10, 8));
        p.drawLine(QPointF(0, -8), QPointF(0, 1));
        p.drawLine(QPointF(-12, 1), QPointF(12, 1));
        p.drawLine(QPointF(-12, 1), QPointF(-12, 8));
        p.drawLine(QPointF(12, 1), QPointF(12, 8));
        break;
    case Job::CreatePassword:
        // A key.
        p.drawEllipse(QPointF(-8, -2), 7, 7);
        p.drawLine(QPointF(-1, -2), QPointF(16, -2));
        p.drawLine(QPointF(11, -2), QPointF(11, 5));
        p.drawLine(QPointF(16, -2), QPointF(16, 4));
        break;
    case Job::ModifyPassword:
        // A padlock.
        p.drawArc(QRectF(-8, -17, 16, 18), 0, 180 * 16);
        p.drawLine(QPointF(-8, -8), QPointF(-8, -3));
        p.drawLine(QPointF(8, -8), QPointF(8, -3));
        // The body is filled white, so the keyhole is drawn in the job's colour to show on it.
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(-13, -3, 26, 19), 3, 3);
        p.setPen(QPen(JobColour(job), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 4), QPointF(0, 9));
        break;
    case Job::Upgrade:
        // An arrow rising out of a tray.
        p.drawLine(QPointF(0, 6), QPointF(0, -15));
        p.drawPolyline(QPolygonF() << QPointF(-8, -7) << QPointF(0, -15) << QPointF(8, -7));
        p.drawPolyline(QPolygonF() << QPointF(-15, 4) << QPointF(-15, 14) << QPointF(15, 14) << QPointF(15, 4));
        break;
    case Job::WhiteList:
        p.drawPath(Shield());
        p.drawPolyline(QPolygonF() << QPointF(-6, 0) << QPointF(-1, 5) << QPointF(7, -5));
        break;
    case Job::BlackList:
        p.drawPath(Shield());
        p.drawLine(QPointF(-5, -5), QPointF(5, 5));
        p.drawLine(QPointF(5, -5), QPointF(-5, 5));
        break;
    case Job::Encode:
        // A camera.
        p.drawRoundedRect(QRectF(-16, -9, 22, 18), 3, 3);
        // Only the lens is filled; the body stays an outline because the brush is set after it is
        // drawn.
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF() << QPointF(9, -2) << QPointF(16, -7) << QPointF(16, 7) << QPointF(9, 2));
        break;
    }
}

}  // namespace

QImage JobButton(Job job, int w, int h, State state) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The page lays its own texts over the card, after it in stacking order: the card stays
    // see-through, only tinted, so that they show in every state.
    QColor card = Qt::transparent;
    QColor edge = Qt::transparent;  // at rest the icon alone marks the button
    QColor disc = JobColour(job);
    switch (state) {
    case State::Normal: break;
    // Hover and pressed tint the card and edge and lighten or darken the disc; disabled keeps the
    // card invisible and greys only the disc.
    case State::Hover: card = QColor(0x50, 0x93, 0xE1, 0x18); edge = kAccent; disc = disc.lighter(108); break;
    case State::Pressed: card = QColor(0x3B, 0x78, 0xC4, 0x30); edge = kAccentPressed; disc = disc.darker(112); break;
    case State::Disabled: disc = kDisabledGlyph; break;
    }
    p.setPen(QPen(edge, 1.5));
    p.setBrush(card);
    // Inset by half the 1.5-pixel pen so the edge stays inside the image.
    p.drawRoundedRect(QRectF(0.75, 0.75, w - 1.5, h - 1.5), 8, 8);

    // The page's texts start 95 pixels in; the icon stays left of them.
    const qreal shift = state == State::Pressed ? 1 : 0;
    // Disc centre at x = 48: with radius 30 the disc spans x 18..78 (19..79 pressed), clear of the
    // texts at 95. Pressed moves disc and glyph one pixel right and down.
    p.translate(48 + shift, h / 2.0 + shift);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QPointF(0, 0), 30, 30);
    DrawGlyph(p, job);
    return image;
}

}  // namespace skin
