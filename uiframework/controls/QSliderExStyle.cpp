/*
 * Draws CSFQTSliderCtrl widgets from their skin pixmaps: pixelMetric sizes the slider from the
 * groove and handle pieces, drawComplexControl splits the groove at the slider's handle centre and
 * picks one handle piece from the option state, and polish turns on the hover tracking that state
 * depends on. Other widgets get the common style's metrics and hints but no complex-control
 * drawing.
 */
#include "controls/QSliderExStyle.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include "controls/CSFQTSliderCtrl.h"

namespace {
// Null for any widget that is not a CSFQTSliderCtrl, which sends the callers below to their
// fallbacks.
const CSFQTSliderCtrl* AsSlider(const QWidget* widget) { return dynamic_cast<const CSFQTSliderCtrl*>(widget); }
}  // namespace

void QSliderExStyle::polish(QWidget* widget) {
    // Without WA_Hover the widget gets no hover repaints and State_MouseOver is never set, so the
    // hover piece would not show.
    widget->setAttribute(Qt::WA_Hover, true);
    QCommonStyle::polish(widget);
}

void QSliderExStyle::unpolish(QWidget* widget) {
    widget->setAttribute(Qt::WA_Hover, false);
    QCommonStyle::unpolish(widget);
}

int QSliderExStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const {
    // A left click moves the handle straight to the clicked point instead of stepping by a page.
    if (hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QCommonStyle::styleHint(hint, option, widget, returnData);
}

int QSliderExStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const CSFQTSliderCtrl* slider = AsSlider(widget);
    if (slider != nullptr) {
        const bool horizontal = slider->orientation() == Qt::Horizontal;
        const QPixmap* groove = slider->GetPiece(CSFQTSliderCtrl::GrooveRight);
        const QPixmap* handle = slider->GetPiece(CSFQTSliderCtrl::HandleNormal);
        switch (metric) {
            case PM_SliderThickness:
                if (groove != nullptr) return horizontal ? groove->height() : groove->width();
                break;
            case PM_SliderControlThickness:
                if (handle != nullptr) return horizontal ? handle->width() : handle->height();
                break;
            case PM_SliderLength:
            case PM_ScrollBarSliderMin:
                if (groove != nullptr) return horizontal ? groove->width() : groove->height();
                break;
            default:
                break;
        }
    }
    // Reached when the widget is not a slider of this framework, the metric is another one, or the
    // piece it needs is missing.
    return QCommonStyle::pixelMetric(metric, option, widget);
}

void QSliderExStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    const CSFQTSliderCtrl* slider = AsSlider(widget);
    const auto* sliderOption = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_Slider || slider == nullptr || sliderOption == nullptr) return;

    // Both rectangles are only tested for validity; the pieces are placed from the handle centre
    // and the widget's origin.
    const QRect grooveRect = subControlRect(CC_Slider, sliderOption, SC_SliderGroove, widget);
    const QRect handleRect = subControlRect(CC_Slider, sliderOption, SC_SliderHandle, widget);
    painter->save();

    const int x = slider->HandleCentreX();
    const QPixmap* left = slider->GetPiece(CSFQTSliderCtrl::GrooveLeft);
    const QPixmap* right = slider->GetPiece(CSFQTSliderCtrl::GrooveRight);
    if ((option->subControls & SC_SliderGroove) && grooveRect.isValid() && handleRect.isValid() && left != nullptr &&
        right != nullptr) {
        // Both groove pieces are drawn from the widget's top-left and cut at x: with x = 40 and a
        // right piece 200 wide, columns 0 to 39 come from the left piece and 40 to 199 from the
        // right one.
        if (x > 0) painter->drawPixmap(0, 0, *left, 0, 0, x, left->height());
        if (x < right->width()) painter->drawPixmap(x, 0, *right, x, 0, right->width() - x, right->height());
    }

    const QPixmap* normal = slider->GetPiece(CSFQTSliderCtrl::HandleNormal);
    const QPixmap* hover = slider->GetPiece(CSFQTSliderCtrl::HandleHover);
    const QPixmap* pressed = slider->GetPiece(CSFQTSliderCtrl::HandlePressed);
    const QPixmap* disabled = slider->GetPiece(CSFQTSliderCtrl::HandleDisabled);
    if ((option->subControls & SC_SliderHandle) && normal != nullptr && hover != nullptr && pressed != nullptr &&
        disabled != nullptr) {
        const bool over = option->state & State_MouseOver;
        const bool sunken = option->state & State_Sunken;
        const bool enabled = option->state & State_Enabled;
        const QPixmap* piece = nullptr;
        // Pressed needs the mouse over the handle too, so a drag that leaves it shows the normal
        // or disabled piece; hover on a disabled slider shows the disabled one.
        if (over && sunken)
            piece = pressed;
        else if (over)
            piece = enabled ? hover : disabled;
        else
            piece = enabled ? normal : disabled;
        // Every piece is centred vertically by the normal piece's height: a 30-pixel slider and a
        // 20-pixel piece give y = 5.
        const int y = (slider->height() - normal->height()) / 2;
        painter->drawPixmap(x - piece->width() / 2, y, *piece);
    }
    painter->restore();
}
