// Creation and release of the framework's media and scene widgets. Each creation returns
// the neutral interface of a new hidden widget without parent, or null when it cannot be
// allocated; Create later gives it parent, geometry and id. Release takes null, and
// deletes a widget only while no Qt parent owns it, so nothing is deleted twice.
#pragma once

#include <cstdint>

#include "interfaces/SFMediaInterfaces.h"

SF_API CSFPlayProgressPanel* SFCreatePlayProgressPanel(IPlayProgressEvent* sink);
// mode (0 panes, 1 layout editing), sink, then the pane capacity as rows and columns.
SF_API CSFVideoWindow* SFCreateVideoWindow(int32_t mode, ISFVideoWindowEvent* sink, int32_t rows, int32_t columns);
SF_API CSFImagePanel* SFCreateImagePanel(ISFImagePanelEvent* sink);
SF_API CSFPictureEx* SFCreatePictureEx(ISFPictureExEvent* sink);
SF_API CSFVideoInFocus* SFCreateVideoInFocus();
SF_API CSFHorizontalScene* SFCreateHorizontalScene();
SF_API CSFVerticalScene* SFCreateVerticalScene(ISFVerticalSceneEvent* sink);
SF_API CSFSimulationScene* SFCreateSimulationScene();

SF_API void SFReleasePlayProgressPanel(CSFPlayProgressPanel* panel);
SF_API void SFReleaseVideoWindow(CSFVideoWindow* window);
SF_API void SFReleaseImagePanel(CSFImagePanel* panel);
SF_API void SFReleasePictureEx(CSFPictureEx* picture);
SF_API void SFReleaseVideoInFocus(CSFVideoInFocus* overlay);
SF_API void SFReleaseHorizontalScene(CSFHorizontalScene* scene);
SF_API void SFReleaseVerticalScene(CSFVerticalScene* scene);
SF_API void SFReleaseSimulationScene(CSFSimulationScene* scene);
