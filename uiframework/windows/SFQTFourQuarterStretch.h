// Stretches a skin image to a new size without scaling its corners: the four quarters are
// drawn unscaled into the four corners and the gaps between them are filled by repeating
// the middle column, the middle row and the middle pixel.
#pragma once

#include <QPixmap>
#include <QSize>

// A null image stays null. When the target is smaller than the image the quarters
// overlap, the later ones drawn on top.
QPixmap SFQTFourQuarterStretch(const QPixmap& image, QSize target);
