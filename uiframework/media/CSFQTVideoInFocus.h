// The focus value overlay: a small black panel plotting the values a host feeds one at a
// time (a sharpness measure while a camera focuses), marking the best one, or showing a
// text instead of the plot.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QWidget>

#include "interfaces/SFMediaInterfaces.h"

class CSFQTVideoInFocus : public QWidget, public CSFVideoInFocus {
    Q_OBJECT

public:
    static constexpr int32_t kMaxPoints = 1001;

    explicit CSFQTVideoInFocus(QWidget* parent);

    int Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin(ImageButtonStyle*) override { return 1; }
    void ShowWindow(int) override {}
    void MoveWindow(tagRECT*) override {}
    void MoveWindow(int, int, int, int) override {}
    int AddPointY(int y) override;
    void SetMode(int mode) override;
    void ClearPointY() override;
    void SetString(const wchar_t* text, int which) override;

    const std::vector<int32_t>& Points() const { return m_points; }
    int32_t Maximum() const { return m_maximum; }
    int32_t MaximumIndex() const { return m_maximumIndex; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int32_t> m_points;
    int32_t m_mode = 0;
    int32_t m_maximum = 0;
    int32_t m_maximumIndex = -1;
    int32_t m_reference = 0;
    QString m_header;
    QString m_centre;
};
