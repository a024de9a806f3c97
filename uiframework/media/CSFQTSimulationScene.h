// The simulation scene: one skin picture scaled to a fraction of the widget's height,
// centred and standing at the bottom of a light blue field.
#pragma once

#include <QPixmap>
#include <QWidget>

#include "interfaces/SFMediaInterfaces.h"
#include "media/SFMediaSkinRecords.h"

class CSFQTSimulationScene : public QWidget, public CSFSimulationScene {
    Q_OBJECT

public:
    explicit CSFQTSimulationScene(QWidget* parent);

    int Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin(ImageSimulationlStyle* style) override;
    void ShowWindow(int) override {}
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override { setGeometry(x, y, w, h); }
    void ChangeScale(double first, double second, double third, double fourth) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_first = 0.7767;
    QPixmap m_firstPicture;  // kept, not drawn
    QPixmap m_picture;
    double m_second = 1.0;
    double m_third = 0.538;  // share of the height the picture gets
    double m_fourth = 0.7767;
};
