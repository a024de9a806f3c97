// Drawing of the framework pieces of the skin: window frames, plain buttons, caption buttons,
// check boxes, list parts and the small images of the left bar and the notifier.
#pragma once

#include <QImage>
#include <QString>

#include "SkinPalette.h"

namespace skin {

// A transparent image of w x h pixels.
QImage Blank(int w, int h);
// A window frame of 148 x 140 pixels whose pieces the tool's frame records cut out: a one-pixel
// border, and a caption band of captionHeight pixels (0: none).
QImage WindowFrame(int captionHeight);
QImage Solid(int w, int h, const QColor& colour);
// A rounded push button; filled draws a coloured button for white text, else a light one for
// dark text.
QImage PushButton(int w, int h, State state, bool filled);
// Caption buttons of 24 x 24 pixels: "about", "min" or "close".
QImage CaptionButton(const QString& kind, State state);
// A 16 x 16 check mark box: checked, unchecked or unavailable.
QImage CheckMark(bool checked, bool enabled);
// The list control's header and scroll-bar pieces, laid out where the list's skin record cuts.
QImage ListParts();
// The notifier's 20 x 20 buttons: "settop", "hide" or "clear".
QImage NotifierButton(const QString& kind, bool pressed);
// The left bar's home entry, 68 x 68 on the bar's colour.
QImage HomeEntry(State state, bool checked);
// The tool's mark on a transparent square of the given size.
QImage Logo(int size);
// The About dialog's banner.
QImage AboutBanner();
// The slider's cursor, its finger tip at (13, 7).
QImage PointingHand();

}  // namespace skin
