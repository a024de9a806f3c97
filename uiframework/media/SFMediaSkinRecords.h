// Skin records of the media and scene widgets, filled by the host. Every picture field
// names a file relative to the framework's skin root; every rectangle field is "x,y,w,h".
#pragma once

#include <cstdint>
#include <string>

#include "interfaces/SFExport.h"

// Layout of the time-line panel: fields 0 to 29 (see CSFQTPlayProgressPanel::SetSkin).
struct SF_API ImagePlayProgressStyle {
    int32_t unused0 = 0;
    int32_t unused1 = 0;
    std::wstring fields[30];
};

// Images of the time-line panel: fields 0 to 49 (see CSFQTPlayProgressPanel::SetSkinImages).
struct SF_API ImagePlayProgressImages {
    std::wstring fields[50];
};

// Split-screen video window: strings[0] is the logo, strings[1..11] the pane buttons'
// images, strings[12] the button size "w,h", strings[13..18] the six colours "RRGGBB",
// strings[19] the splitter line width and strings[20] the dash width.
struct SF_API ImageVideoWindowStyle {
    std::wstring strings[21];
    int32_t maxZoomWidth = 0;
    int32_t maxZoomHeight = 0;
};

// Image panel: strings 8 to 11 the four information texts, 12 the background colour and
// 15 the second colour; the integers are item height, item width, left margin, top
// margin and item spacing.
struct SF_API UIImagePanelStyle {
    std::wstring strings[16];
    int32_t itemHeight = 0;
    int32_t itemWidth = 0;
    int32_t leftMargin = 0;
    int32_t topMargin = 0;
    int32_t spacing = 0;
};

// Horizontal scene: apex picture, marker picture, pressed marker picture.
struct SF_API ImageHorizontalStyle {
    std::wstring apex;
    std::wstring marker;
    std::wstring markerPressed;
};

// Vertical scene: fields 0 to 11 (see CSFQTVerticalScene::SetSkin).
struct SF_API ImageVericalStyle {
    std::wstring fields[12];
};

// Simulation scene: the first picture (kept) and the second picture (drawn).
struct SF_API ImageSimulationlStyle {
    std::wstring first;
    std::wstring second;
};
