// The style that draws the framework's slider from its skin pieces: the groove left and
// right of the handle, and the handle in its normal, hover, pressed or disabled piece.
// The toolkit's own slider drawing is never used, even when pieces are missing.
#pragma once

#include <QCommonStyle>

class QSliderExStyle : public QCommonStyle {
public:
    QSliderExStyle() = default;
    ~QSliderExStyle() override = default;

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    using QCommonStyle::polish;
    using QCommonStyle::unpolish;
};
