// The vertical scene: a side view of a camera on a pole looking at a zone on flat ground.
// Handles drag the camera height, the zone's ends, a target's height and the view's upper
// edge at the far end; the camera's vertical view angle stays fixed while they move, and
// distances, ratios and angles are reported to the owner's sink.
#pragma once

#include <QWidget>

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFMediaInterfaces.h"
#include "media/SFMediaSkinRecords.h"
#include "media/SFSceneItems.h"

class QGraphicsPathItem;
class QGraphicsPixmapItem;
class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsTextItem;
class QGraphicsView;
class QSpinBox;

class CSFQTVerticalScene : public QWidget, public CSFVerticalScene, public ISFSliderEvent {
    Q_OBJECT

public:
    explicit CSFQTVerticalScene(ISFVerticalSceneEvent* sink);
    ~CSFQTVerticalScene() override;

    int Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin(ImageVericalStyle* style) override;
    void ShowWindow(int) override {}
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int, int, int, int) override {}
    void SetObjectDW(int distance, int width) override;
    void SetRealXY(int x, int y) override;
    void SetVirtualHeight(double height) override;
    void SetRes(int first, int second) override;

    void OnSliderMoved(int id, double position) override;

    double HorizontalAngle() const { return m_horizontalAngle; }
    double VerticalAngle() const { return m_verticalAngle; }
    double FarTopHeight() const { return m_farTop; }
    double NearDistance() const { return m_nearDistance; }
    double ZoneLength() const { return m_zoneLength; }
    double CameraHeight() const { return m_cameraHeight; }
    double GroundY() const { return m_groundY; }
    double XOfDistance(double d) const { return 40 + d / m_distanceRange * m_horizontalExtent; }
    double YOfHeight(double z) const { return m_groundY - z / m_heightRange * m_verticalExtent; }
    QSpinBox* DistanceRangeBox() const { return m_distanceBox; }

public slots:
    void OnClicked(int n);
    void OnClicked1(int n);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ComputeAngles();
    double FarTopFromNear() const;
    // Keeps F and Z and moves the near distance so that the view angle stays.
    void NearFromUpperEdge(double far);
    void LayOut();

    QGraphicsScene* m_scene;
    QGraphicsView* m_view;
    CSFQTGraphicsLineItem* m_lines[9];  // owned by the scene
    double m_horizontalExtent = 0;
    double m_verticalExtent = 0;
    double m_distanceRange = 30.0;
    double m_heightRange = 10.0;
    double m_cameraHeight = 5.0;
    QGraphicsTextItem* m_cameraLabel;
    double m_verticalAngle = 0;
    double m_horizontalAngle = 0;
    QGraphicsTextItem* m_angleLabel;
    double m_nearDistance = 15.0;
    QGraphicsTextItem* m_nearLabel;
    double m_zoneLength = 7.5;
    QGraphicsTextItem* m_zoneLabel;
    double m_targetHeight = 4.0;
    QGraphicsTextItem* m_targetLabel;
    double m_farTop = 0;
    QGraphicsTextItem* m_farTopLabel;
    double m_objectWidth = 10.0;
    double m_secondDimension = 1280.0;
    double m_firstDimension = 960.0;
    double m_nearRatio = 0;
    double m_farRatio = 0;
    double m_tilt = 0;
    double m_poleX = 40.0;
    double m_groundY = 0;
    CSFQTVSliderItem* m_sliders[5];
    QGraphicsPixmapItem* m_camera;
    CSFQTPixmapItem* m_nearBar;
    CSFQTPixmapItem* m_farBar;
    QSpinBox* m_distanceBox = nullptr;
    QGraphicsTextItem* m_bottomCaption = nullptr;
    QSpinBox* m_heightBox = nullptr;
    QGraphicsTextItem* m_topLeftCaption = nullptr;
    QGraphicsTextItem* m_topRightCaption = nullptr;
    QGraphicsProxyWidget* m_heightProxy = nullptr;
    QGraphicsProxyWidget* m_distanceProxy = nullptr;
    QGraphicsPathItem* m_viewPolygon;
};
