/*
 * Each exported creation function forwards its arguments to SFFactory::Make for the matching Qt
 * class, and each release function hands its pointer to SFFactory::ReleaseUnowned, so all eight
 * media widgets are built and freed through the same two helpers.
 */
#include "media/SFMediaFactory.h"

#include "controls/SFFactoryTemplates.h"
#include "media/CSFQTHorizontalScene.h"
#include "media/CSFQTImagePanel.h"
#include "media/CSFQTPictureEx.h"
#include "media/CSFQTPlayProgressPanel.h"
#include "media/CSFQTSimulationScene.h"
#include "media/CSFQTVerticalScene.h"
#include "media/CSFQTVideoInFocus.h"
#include "media/CSFQTVideoWindow.h"

using SFFactory::Make;
using SFFactory::ReleaseUnowned;

CSFPlayProgressPanel* SFCreatePlayProgressPanel(IPlayProgressEvent* sink) { return Make<CSFQTPlayProgressPanel>(sink); }
// Mode, sink, rows and columns reach the constructor in this order.
CSFVideoWindow* SFCreateVideoWindow(int32_t mode, ISFVideoWindowEvent* sink, int32_t rows, int32_t columns) {
    return Make<CSFQTVideoWindow>(mode, sink, rows, columns);
}
CSFImagePanel* SFCreateImagePanel(ISFImagePanelEvent* sink) { return Make<CSFQTImagePanel>(sink); }
CSFPictureEx* SFCreatePictureEx(ISFPictureExEvent* sink) { return Make<CSFQTPictureEx>(sink); }
// The focus overlay, horizontal scene and simulation scene have no event interface, so Make
// receives nullptr where a sink goes.
CSFVideoInFocus* SFCreateVideoInFocus() { return Make<CSFQTVideoInFocus>(nullptr); }
CSFHorizontalScene* SFCreateHorizontalScene() { return Make<CSFQTHorizontalScene>(nullptr); }
CSFVerticalScene* SFCreateVerticalScene(ISFVerticalSceneEvent* sink) { return Make<CSFQTVerticalScene>(sink); }
CSFSimulationScene* SFCreateSimulationScene() { return Make<CSFQTSimulationScene>(nullptr); }

// Each release takes the neutral interface pointer that the matching creation function returned.
void SFReleasePlayProgressPanel(CSFPlayProgressPanel* panel) { ReleaseUnowned(panel); }
void SFReleaseVideoWindow(CSFVideoWindow* window) { ReleaseUnowned(window); }
void SFReleaseImagePanel(CSFImagePanel* panel) { ReleaseUnowned(panel); }
void SFReleasePictureEx(CSFPictureEx* picture) { ReleaseUnowned(picture); }
void SFReleaseVideoInFocus(CSFVideoInFocus* overlay) { ReleaseUnowned(overlay); }
void SFReleaseHorizontalScene(CSFHorizontalScene* scene) { ReleaseUnowned(scene); }
void SFReleaseVerticalScene(CSFVerticalScene* scene) { ReleaseUnowned(scene); }
void SFReleaseSimulationScene(CSFSimulationScene* scene) { ReleaseUnowned(scene); }
