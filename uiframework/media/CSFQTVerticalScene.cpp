/*
 * Draws a side view of a camera on a pole looking at a zone on flat ground, and keeps the numbers
 * behind it. Heights and distances map linearly to scene pixels: the pole stands at x 40, the
 * ground 20 above the scene's bottom, and the two range boxes set how many units the drawn height
 * and width stand for. SetObjectDW and SetRes fix the view angles from an object's width and
 * distance. Slider drags and range-box edits then change heights and distances while the vertical
 * angle stays, re-solving the rest from the upper edge's geometry. Each change ends in LayOut,
 * which moves every item and reports ratios and tilt to the sink. Nothing is laid out until
 * SetSkin has built the range boxes.
 */
#include "media/CSFQTVerticalScene.h"

#include <algorithm>
#include <cmath>

#include <QGraphicsPathItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QPainterPath>
#include <QResizeEvent>
#include <QSpinBox>

#include "support/SFQTWideText.h"
#include "media/SFSceneWidget.h"

namespace {
constexpr double kPi = 3.1415926535;
constexpr double kDegree = kPi / 180;
// Indexes into m_lines, nine in all. The constructor's loop bound and its colour choices follow
// this order.
enum Line { PoleAbove, PoleBelow, GroundBefore, Zone, GroundAfter, FarGauge, FarGaugeExtension, UpperEdge, LowerEdge };
// Slider ids start at 1 and index m_sliders at id - 1. OnSliderMoved switches on them.
enum Slider : int { SliderCamera = 1, SliderNear, SliderFar, SliderTarget, SliderFarTop };

QString OneDecimal(double value) { return QString::asprintf("%0.1f", value); }

// The upper edge's angle from the downward vertical for a far distance and heights.
double UpperEdgeAngle(double far, double camera, double farTop) {
    // A camera above the far top looks down at the upper edge, so the angle from the downward
    // vertical is under 90 degrees.
    if (camera > farTop) return std::atan(far / (camera - farTop));
    // Example: far 22.5, camera 5, far top 8.65 gives pi - atan(22.5 / 3.65), about 99.2 degrees,
    // which is 9.2 degrees above horizontal.
    if (camera < farTop) return kPi - std::atan(far / (farTop - camera));
    // A level edge is exactly 90 degrees, which avoids dividing by zero.
    return kPi / 2;
}
}  // namespace

CSFQTVerticalScene::CSFQTVerticalScene(ISFVerticalSceneEvent* sink)
    : QWidget(nullptr), CSFVerticalScene(sink), m_scene(new QGraphicsScene(this)), m_view(new QGraphicsView(this)) {
    m_view->setRenderHint(QPainter::Antialiasing, false);
    m_view->setDragMode(QGraphicsView::NoDrag);
    m_view->setOptimizationFlags(QGraphicsView::DontSavePainterState);
    m_view->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    m_view->setTransformationAnchor(QGraphicsView::NoAnchor);
    m_scene->setBackgroundBrush(QColor(0x69, 0x71, 0x7F));
    // One line item per Line value. Zone, FarGauge and the two view edges get their own colours;
    // the rest are white.
    for (int i = 0; i < 9; ++i) {
        m_lines[i] = new CSFQTGraphicsLineItem();
        QColor colour = Qt::white;
        if (i == Zone) colour = QColor(0x79, 0xA6, 0x5C);
        if (i == FarGauge) colour = QColor(0x9F, 0xC2, 0xFF);
        if (i == UpperEdge || i == LowerEdge) colour = QColor(0xFC, 0xE8, 0x3B);
        m_lines[i]->setPen(QPen(colour, 1, Qt::SolidLine));
        m_scene->addItem(m_lines[i]);
    }
    // The flags follow slider ids 1 to 5: the camera, target and far-top handles move vertically,
    // and the near and far handles move horizontally.
    const bool vertical[5] = {true, false, false, true, true};
    for (int i = 0; i < 5; ++i) {
        m_sliders[i] = new CSFQTVSliderItem(i + 1, vertical[i]);
        m_sliders[i]->SetSink(this);
        // Every handle except the far one is raised above it. Where handles overlap at the far
        // end, the vertical handles therefore take the press.
        if (i + 1 != SliderFar) m_sliders[i]->setZValue(1.0);
        m_scene->addItem(m_sliders[i]);
    }
    m_camera = m_scene->addPixmap(QPixmap());
    m_nearBar = new CSFQTPixmapItem(0, true);
    m_farBar = new CSFQTPixmapItem(0, true);
    for (CSFQTPixmapItem* bar : {m_nearBar, m_farBar}) {
        // The bars sit behind lines and handles, and the view polygon at -0.2 sits behind the
        // bars.
        bar->setZValue(-0.1);
        m_scene->addItem(bar);
    }
    for (QGraphicsTextItem** label : {&m_cameraLabel, &m_angleLabel, &m_nearLabel, &m_zoneLabel, &m_targetLabel,
                                      &m_farTopLabel}) {
        *label = m_scene->addText(QString());
        (*label)->setDefaultTextColor(Qt::white);
    }
    m_viewPolygon = m_scene->addPath(QPainterPath());
    m_viewPolygon->setZValue(-0.2);
    m_view->setScene(m_scene);
    // Sets the angles and the far top from the default values. LayOut waits for SetSkin.
    ComputeAngles();
}

CSFQTVerticalScene::~CSFQTVerticalScene() = default;

int CSFQTVerticalScene::Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT) {
    SFPlaceSceneWidget(this, text, style, rect, parent);
    return 1;
}

void CSFQTVerticalScene::MoveWindow(tagRECT* rect) {
    if (rect != nullptr) setGeometry(SFInclusiveRect(*rect));
}

// Field indexes: 0 to 2 are the normal, focus and pressed pictures of the camera, target and
// far-top handles; 3 to 5 are those of the near and far handles; 6 and 7 are the bars, 8 the
// camera, and 9 to 11 the captions. An empty field keeps the picture already loaded.
int CSFQTVerticalScene::SetSkin(ImageVericalStyle* style) {
    if (style == nullptr) return 0;
    const auto& f = style->fields;
    const auto load = [&](CSFQTVSliderItem* slider, int focus, int normal, int pressed) {
        if (!f[focus].empty()) slider->LoadPicture(CSFQTVSliderItem::Focus, f[focus]);
        if (!f[normal].empty()) slider->LoadPicture(CSFQTVSliderItem::Normal, f[normal]);
        if (!f[pressed].empty()) slider->LoadPicture(CSFQTVSliderItem::Pressed, f[pressed]);
    };
    for (int id : {int{SliderCamera}, int{SliderTarget}, int{SliderFarTop}}) load(m_sliders[id - 1], 1, 0, 2);
    for (int id : {int{SliderNear}, int{SliderFar}}) load(m_sliders[id - 1], 4, 3, 5);
    if (!f[6].empty()) m_nearBar->LoadPicture(f[6]);
    if (!f[7].empty()) m_farBar->LoadPicture(f[7]);
    if (!f[8].empty()) m_camera->setPixmap(SFLoadSkinPixmap(f[8]));
    // A second skin replaces the captions and range boxes of the first.
    for (QGraphicsItem* old : {static_cast<QGraphicsItem*>(m_topLeftCaption), static_cast<QGraphicsItem*>(m_bottomCaption),
                               static_cast<QGraphicsItem*>(m_topRightCaption), static_cast<QGraphicsItem*>(m_heightProxy),
                               static_cast<QGraphicsItem*>(m_distanceProxy)})
        delete old;
    const int w = width();
    const int h = height();
    m_topLeftCaption = m_scene->addText(SFQTWideToQString(f[9].c_str()));
    m_topLeftCaption->setPos(100, 0);
    m_topLeftCaption->setZValue(-0.2);
    // Builds a 40 by 20 box with range 1 to 999, showing the current range cut to an int. A proxy
    // deletes the box it embeds, so the delete loop above removes old boxes too.
    const auto makeBox = [&](QSpinBox*& box, QGraphicsProxyWidget*& proxy, int x, int y, double value) {
        box = new QSpinBox();
        box->setGeometry(x, y, 40, 20);
        box->setRange(1, 999);
        box->setValue(static_cast<int>(value));
        proxy = m_scene->addWidget(box);
    };
    makeBox(m_heightBox, m_heightProxy, 70, 5, m_heightRange);
    // Connected after setValue, so building the box rescales nothing. Later edits run OnClicked
    // with the new value.
    connect(m_heightBox, &QSpinBox::valueChanged, this, &CSFQTVerticalScene::OnClicked);
    m_bottomCaption = m_scene->addText(SFQTWideToQString(f[10].c_str()));
    // These positions hold only until the next LayOut, which places the captions and boxes again.
    m_bottomCaption->setPos(w - 100, h - 30);
    makeBox(m_distanceBox, m_distanceProxy, w - 50, h - 25, m_distanceRange);
    connect(m_distanceBox, &QSpinBox::valueChanged, this, &CSFQTVerticalScene::OnClicked1);
    m_topRightCaption = m_scene->addText(SFQTWideToQString(f[11].c_str()));
    m_topRightCaption->setPos(w - 60, 0);
    return 1;
}

void CSFQTVerticalScene::ComputeAngles() {
    // A zero distance would leave no angle to see the object under: the angles stay.
    if (m_nearDistance > 0 && m_secondDimension != 0) {
        // Example: width 10 at distance 15 gives 2 * atan(5 / 15), about 36.9 degrees. With
        // dimensions 960 and 1280, the vertical angle is 36.9 * 0.75, about 27.7.
        m_horizontalAngle = 2 * std::atan(0.5 * m_objectWidth / m_nearDistance) / kDegree;
        m_verticalAngle = m_horizontalAngle * m_firstDimension / m_secondDimension;
    }
    // The upper edge runs at atan2(near, camera) plus the vertical angle from the downward
    // vertical. Its rise over the far distance, added to the camera height, gives the far top.
    // Defaults: 71.6 + 27.7 = 99.2 degrees, 22.5 / tan(80.8) is about 3.65, so the far top is
    // about 8.65.
    m_farTop = m_cameraHeight + (m_nearDistance + m_zoneLength) /
                                    std::tan(kPi - std::atan2(m_nearDistance, m_cameraHeight) - m_verticalAngle * kDegree);
}

// Gives the same far top as ComputeAngles, written with the tangent of the full edge angle; that
// tangent is negative, which turns the subtraction into a rise.
double CSFQTVerticalScene::FarTopFromNear() const {
    return m_cameraHeight - (m_nearDistance + m_zoneLength) /
                                std::tan(std::atan2(m_nearDistance, m_cameraHeight) + m_verticalAngle * kDegree);
}

// The inverse of FarTopFromNear: the lower edge sits one vertical angle below the upper edge, and
// camera height times its tangent is the near distance. Defaults: 99.2 - 27.7 = 71.6 degrees, 5 *
// 3 = 15, zone 22.5 - 15 = 7.5.
void CSFQTVerticalScene::NearFromUpperEdge(double far) {
    const double theta = UpperEdgeAngle(far, m_cameraHeight, m_farTop);
    m_nearDistance = m_cameraHeight * std::tan(theta - m_verticalAngle * kDegree);
    m_zoneLength = far - m_nearDistance;
}

void CSFQTVerticalScene::SetObjectDW(int distance, int width) {
    if (distance <= 0) return;  // no object is seen at distance 0
    // The box shows twice the distance, capped at 999 (distance 20 shows 40). Changing the box
    // first runs OnClicked1, which rescales near distance and zone to the new range. The near
    // distance is then overwritten, but the rescaled zone stays.
    if (distance != m_nearDistance && m_distanceBox != nullptr) m_distanceBox->setValue(std::min(999, 2 * distance));
    m_nearDistance = distance;
    m_objectWidth = width;
    ComputeAngles();
    if (m_pSink != nullptr) {
        m_pSink->OnViewAngleChanged(m_horizontalAngle);
        m_pSink->OnDistanceChanged(1, m_nearDistance);
        m_pSink->OnDistanceChanged(0, m_nearDistance + m_zoneLength);
    }
    LayOut();
}

void CSFQTVerticalScene::SetRealXY(int x, int y) {
    // A zero leaves that extent unchanged. LayOut recomputes both extents from the scene
    // rectangle.
    if (x != 0) m_horizontalExtent = x;
    if (y != 0) m_verticalExtent = y;
}

// Only the pole is redrawn, against the ground line of the last LayOut.
void CSFQTVerticalScene::SetVirtualHeight(double height) {
    m_cameraHeight = height;
    const double yH = YOfHeight(height);
    m_lines[PoleAbove]->setLine(40, 20, 40, yH);
    m_lines[PoleBelow]->setLine(40, yH, 40, m_groundY);
}

void CSFQTVerticalScene::SetRes(int first, int second) {
    m_firstDimension = first;
    m_secondDimension = second;
    // Reruns SetObjectDW with the current values cut to ints. A near distance under 1 becomes 0,
    // and SetObjectDW then does nothing.
    SetObjectDW(static_cast<int>(m_nearDistance), static_cast<int>(m_objectWidth));
}

void CSFQTVerticalScene::OnClicked(int n) {
    // Scaling by new range over old range keeps the camera at the same pixel height: range 10 to
    // 20 turns height 5 into 10. The far top is then re-solved with the fixed vertical angle.
    m_cameraHeight = n * m_cameraHeight / m_heightRange;
    m_farTop = FarTopFromNear();
    m_heightRange = n;
    LayOut();
}

void CSFQTVerticalScene::OnClicked1(int n) {
    // Near distance and zone scale together, so both ends of the zone keep their pixels.
    m_nearDistance = n * m_nearDistance / m_distanceRange;
    m_zoneLength = n * m_zoneLength / m_distanceRange;
    m_farTop = FarTopFromNear();
    m_distanceRange = n;
    LayOut();
}

void CSFQTVerticalScene::OnSliderMoved(int id, double v) {
    // The inverses of YOfHeight and XOfDistance. v is a y for vertical handles and an x for
    // horizontal ones, so each case uses only one of the two. A zero extent, before the first
    // LayOut, gives 0.
    const double height = m_verticalExtent > 0 ? (m_groundY - v) / m_verticalExtent * m_heightRange : 0;
    const double distance = m_horizontalExtent > 0 ? (v - 40) / m_horizontalExtent * m_distanceRange : 0;
    switch (id) {
        case SliderCamera:
            m_cameraHeight = height;
            // Keeps the far distance and far top, and solves a new near distance.
            NearFromUpperEdge(m_nearDistance + m_zoneLength);
            if (m_pSink != nullptr) m_pSink->OnDistanceChanged(1, m_nearDistance);
            LayOut();
            break;
        case SliderNear: {
            // Keeps the far end fixed: the far top follows from the new near distance, and the
            // zone changes by as much as the near end moved.
            const double far = m_nearDistance + m_zoneLength;
            m_nearDistance = distance;
            m_farTop = m_cameraHeight - far / std::tan(std::atan2(m_nearDistance, m_cameraHeight) + m_verticalAngle * kDegree);
            m_zoneLength = far - m_nearDistance;
            LayOut();
            if (m_pSink != nullptr) m_pSink->OnDistanceChanged(1, m_nearDistance);
            m_nearBar->CentreOn(v);
            break;
        }
        case SliderFar:
            // Keeps camera height and far top, so the near distance follows the new upper edge.
            NearFromUpperEdge(distance);
            LayOut();
            if (m_pSink != nullptr) {
                m_pSink->OnDistanceChanged(0, distance);
                m_pSink->OnDistanceChanged(1, m_nearDistance);
            }
            m_farBar->CentreOn(v);
            break;
        case SliderTarget:
            // Heights below ground clamp to 0. Stretching the bars to the handle's pixel height
            // after LayOut overrides the height LayOut gave them.
            m_targetHeight = std::max(0.0, height);
            LayOut();
            m_nearBar->StretchToHeight(m_groundY - v);
            m_farBar->StretchToHeight(m_groundY - v);
            break;
        case SliderFarTop:
            m_farTop = height;
            NearFromUpperEdge(m_nearDistance + m_zoneLength);
            if (m_pSink != nullptr) m_pSink->OnDistanceChanged(1, m_nearDistance);
            LayOut();
            break;
        default:
            break;
    }
}

void CSFQTVerticalScene::resizeEvent(QResizeEvent* event) {
    m_view->setGeometry(rect());
    // The scene is 10 pixels smaller than the widget each way. LayOut derives the ground line and
    // extents from this rectangle.
    m_scene->setSceneRect(0, 0, width() - 10, height() - 10);
    m_scene->update();
    m_view->update();
    LayOut();
    QWidget::resizeEvent(event);
}

// Lays every item out from the quantities and reports ratios and tilt. Nothing is laid
// out before the skin has created the range boxes and captions the layout places.
void CSFQTVerticalScene::LayOut() {
    if (m_heightBox == nullptr || m_distanceBox == nullptr) return;
    const int w = width();
    const int h = height();
    m_topLeftCaption->setPos(0, 0);
    m_heightProxy->setGeometry(QRectF(95, 5, 40, 20));
    m_bottomCaption->setPos(w - 140, h - 30);
    m_distanceProxy->setGeometry(QRectF(w - 45, h - 25, 40, 20));
    m_topRightCaption->setPos(w - 100, 0);

    const QRectF sceneRect = m_scene->sceneRect();
    m_poleX = 40;
    // Ground sits 20 above the scene bottom, the drawing's top at y 20, and the right end 40 in
    // from the right edge.
    m_groundY = sceneRect.height() - 20;
    m_horizontalExtent = sceneRect.width() - 80;
    m_verticalExtent = sceneRect.height() - 40;
    const double g = m_groundY;
    const double yH = YOfHeight(m_cameraHeight);
    const double yT = YOfHeight(m_targetHeight);
    const double yZ = YOfHeight(m_farTop);
    const double xN = XOfDistance(m_nearDistance);
    const double xF = XOfDistance(m_nearDistance + m_zoneLength);
    const double targetPixels = m_targetHeight / m_heightRange * m_verticalExtent;

    m_lines[PoleAbove]->setLine(40, 20, 40, yH);
    m_lines[PoleBelow]->setLine(40, yH, 40, g);
    m_cameraLabel->setPlainText(OneDecimal(m_cameraHeight));
    m_cameraLabel->setPos(15, (yH + g) / 2);
    m_sliders[SliderCamera - 1]->setOffset(31, yH - 22.5);
    // The SetRange calls bound each drag: camera between top and ground, near end between pole and
    // far end, far end between near end and right end, target between far top and ground, far top
    // between top and target.
    m_sliders[SliderCamera - 1]->SetRange(20, g);
    m_camera->setOffset(5, yH - 8);
    m_angleLabel->setPlainText(OneDecimal(m_verticalAngle));
    m_angleLabel->setPos(50, yH - 5);
    m_lines[GroundBefore]->setLine(40, g, xN, g);
    m_lines[Zone]->setLine(xN, g, xF, g);
    m_lines[GroundAfter]->setLine(xF, g, 40 + m_horizontalExtent, g);
    m_sliders[SliderNear - 1]->setOffset(xN - 22.5, g - 9);
    m_sliders[SliderNear - 1]->SetRange(40, xF);
    m_nearBar->Place(xN - 20, g - 238);
    m_nearBar->StretchToHeight(targetPixels);
    m_nearLabel->setPlainText(OneDecimal(m_nearDistance));
    m_nearLabel->setPos(40 + (xN - 40) / 2, g + 3);
    m_zoneLabel->setPlainText(OneDecimal(m_zoneLength));
    m_zoneLabel->setPos((xN + xF) / 2, g + 3);
    m_sliders[SliderFar - 1]->setOffset(xF - 22.5, g - 9);
    m_sliders[SliderFar - 1]->SetRange(xN, 40 + m_horizontalExtent);
    m_farBar->Place(xF - 20, g - 238);
    m_farBar->StretchToHeight(targetPixels);
    m_lines[FarGauge]->setLine(xF, yT, xF, yZ);
    // A far top at or above the drawing's top shrinks the extension to one pixel.
    if (yZ > 20)
        m_lines[FarGaugeExtension]->setLine(xF, yZ, xF, 20);
    else
        m_lines[FarGaugeExtension]->setLine(xF, yZ, xF, yZ - 1);
    m_sliders[SliderTarget - 1]->setOffset(xF - 9, yT - 22.5);
    m_sliders[SliderTarget - 1]->SetRange(yZ, g);
    m_targetLabel->setPlainText(OneDecimal(m_targetHeight));
    m_targetLabel->setPos(xF + 25, g - targetPixels / 2);
    m_sliders[SliderFarTop - 1]->setOffset(xF - 9, yZ - 22.5);
    m_sliders[SliderFarTop - 1]->SetRange(20, yT);
    m_farTopLabel->setPlainText(OneDecimal(m_farTop));
    m_farTopLabel->setPos(xF + 25, 15);
    m_lines[UpperEdge]->setLine(xF, yZ, 40, yH);
    m_lines[LowerEdge]->setLine(40, yH, xN, g);
    QPainterPath polygon;
    polygon.addPolygon(QPolygonF({QPointF(40, yH), QPointF(xN, g), QPointF(xF, g), QPointF(xF, yZ)}));
    polygon.closeSubpath();
    m_viewPolygon->setPath(polygon);
    m_viewPolygon->setBrush(QColor(0x4B, 0x4F, 0x57));

    // At distance 0 the lower edge meets the far distance nowhere: the tiny distance the
    // view's height uses stands in for it, so nothing is divided by zero.
    const double D = m_nearDistance != 0 ? m_nearDistance : 0.0001;
    const double L = m_zoneLength;
    const double H = m_cameraHeight;
    // E is the view's height span at the far distance: the lower edge lies H * L / D below ground
    // there, and the upper edge reaches the far top. Defaults: 2.5 + 8.65 = 11.15, so the far
    // ratio is 4 / 11.15, about 0.36.
    const double E = H * L / D + m_farTop;
    m_farRatio = E != 0 ? m_targetHeight / E : 0;
    // The span grows linearly with distance: 11.15 * 15 / 22.5 is about 7.43, so the near ratio is
    // about 0.54.
    const double nearView = E * D / (D + L);
    m_nearRatio = nearView != 0 ? m_targetHeight / nearView : 0;
    const double groundView = m_farTop + H * L / D;
    // Ground is the share of the far span above the ground: 8.65 / 11.15, about 0.78.
    const double ground = groundView != 0 ? m_farTop / groundView : 0;
    // Tilt of the view's centre line from horizontal, negative when looking down: 71.6 - 90 + 13.8
    // gives about -4.6 degrees. It uses the near distance itself, not D.
    m_tilt = std::atan2(m_nearDistance, H) / kDegree - 90 + m_verticalAngle / 2;
    if (m_pSink != nullptr) {
        m_pSink->OnTargetRatioChanged(ground, m_nearRatio, m_farRatio, ground);
        m_pSink->OnTiltChanged(m_tilt, H);
    }
}
