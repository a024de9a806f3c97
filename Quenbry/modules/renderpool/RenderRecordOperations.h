// The picture, sound and colour operations that live view and playback both offer on a play
// handle's render, with the host's record read as its dwSize allows. Each answers 0 or the
// operation's error code; a missing render is QB_ERROR_CREATE_FAILED.
#pragma once

#include <cstdint>

class CVideoRender;

int32_t RenderCapturePicture(CVideoRender* render, const void* record);
int32_t RenderSetVolume(CVideoRender* render, int32_t percent);
int32_t RenderSetVideoEffect(CVideoRender* render, const void* record);
int32_t RenderGetVideoEffect(CVideoRender* render, void* record);
