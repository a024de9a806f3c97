// The colours every skin image shares, so that buttons, frames and icons read as one set.
#pragma once

#include <QColor>

namespace skin {

inline const QColor kAccent{0x50, 0x93, 0xE1};         // the title bar's coloured block
inline const QColor kAccentHover{0x6A, 0xA6, 0xEE};
inline const QColor kAccentPressed{0x3B, 0x78, 0xC4};
inline const QColor kNavy{0x07, 0x16, 0x25};           // the left bar
inline const QColor kNavyHover{0x12, 0x2A, 0x42};
inline const QColor kBorder{0xC3, 0xCD, 0xD9};
inline const QColor kFrameBorder{0xB8, 0xC4, 0xD2};
inline const QColor kCaption{0xEE, 0xF3, 0xF9};
inline const QColor kCardHover{0xF2, 0xF7, 0xFD};
inline const QColor kCardPressed{0xE3, 0xEE, 0xFB};
inline const QColor kDisabledFill{0xF1, 0xF2, 0xF4};
inline const QColor kDisabledLine{0xDC, 0xE0, 0xE5};
inline const QColor kDisabledGlyph{0xB4, 0xBB, 0xC4};
inline const QColor kGlyph{0x6B, 0x78, 0x87};
inline const QColor kDanger{0xE0, 0x4F, 0x47};

// The four looks of every button, in the order the skin names them.
enum class State { Normal, Hover, Pressed, Disabled };

}  // namespace skin
