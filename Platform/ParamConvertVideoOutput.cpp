// The video-output records: the setting with its option records, the caps and the channel.
#include <cstddef>

#include "ParamConvertMatrix.h"
#include "VersionedCopy.h"

// Copies nChannel only when both records' dwSize reach the field's end; otherwise the destination
// is left as it is.
void ParamConvertVideoOutputChannel(const VideoOutputChannelQuery* source, VideoOutputChannelQuery* destination) {
    CVersionedCopy<VideoOutputChannelQuery> copy(source, destination);
    copy.Value(&VideoOutputChannelQuery::nChannel);
}

// Each of the four fields is checked on its own against both dwSize values, so a shorter host
// record gets only the fields that fit inside it and the later ones keep the destination's values.
void ParamConvertVideoOutputCaps(const VideoOutputCaps* source, VideoOutputCaps* destination) {
    CVersionedCopy<VideoOutputCaps> copy(source, destination);
    copy.Value(&VideoOutputCaps::bSetColor);
    copy.Value(&VideoOutputCaps::bSetMargin);
    copy.Value(&VideoOutputCaps::nLayers);
    copy.Value(&VideoOutputCaps::bPowerMode);
}

// Copies nothing; the destination keeps whatever it already holds.
void ParamConvertVideoOutputSettingResult(const VideoOutputSettingResult*, VideoOutputSettingResult*) {}

void ParamConvertVideoOutputMargin(const VideoOutputMargin* source, VideoOutputMargin* destination) {
    CVersionedCopy<VideoOutputMargin> copy(source, destination);
    copy.Value(&VideoOutputMargin::nLeft);
    copy.Value(&VideoOutputMargin::nTop);
    copy.Value(&VideoOutputMargin::nRight);
    copy.Value(&VideoOutputMargin::nBottom);
}

void ParamConvertVideoOutputColor(const VideoOutputColor* source, VideoOutputColor* destination) {
    CVersionedCopy<VideoOutputColor> copy(source, destination);
    copy.Value(&VideoOutputColor::nBrightness);
    copy.Value(&VideoOutputColor::nContrast);
    copy.Value(&VideoOutputColor::nSaturation);
    copy.Value(&VideoOutputColor::nHue);
}

void ParamConvertVideoOutputBackground(const VideoOutputBackground* source, VideoOutputBackground* destination) {
    CVersionedCopy<VideoOutputBackground> copy(source, destination);
    copy.Value(&VideoOutputBackground::nColor);
}

// pSource and pDestination are copied as pointer values only, so the records they point to stay
// where the host put them.
void ParamConvertVideoOutputLayoutParam(const VideoOutputLayoutParam* source, VideoOutputLayoutParam* destination) {
    CVersionedCopy<VideoOutputLayoutParam> copy(source, destination);
    copy.Value(&VideoOutputLayoutParam::nSurface);
    copy.Value(&VideoOutputLayoutParam::bEnable);
    copy.Value(&VideoOutputLayoutParam::pSource);
    copy.Value(&VideoOutputLayoutParam::pDestination);
    copy.Value(&VideoOutputLayoutParam::nZOrder);
}

// The destination holds its own setting plus storage for each option record. Each option the host
// supplies is converted into that storage, and the own setting's pointer is redirected to it
// rather than to the host's record. The copy's pointers are valid only while the destination
// lives.
void ParamConvertVideoOutputSetting(const VideoOutputSetting* source, VideoOutputSettingCopy* destination) {
    // A null record on either side leaves everything untouched.
    if (!source || !destination) return;
    VideoOutputSetting& own = destination->setting;
    // The bounds come from own.dwSize, so destination->setting.dwSize must be set before the call,
    // or every field is skipped.
    CVersionedCopy<VideoOutputSetting> copy(source, &own);
    copy.Value(&VideoOutputSetting::nChannel);
    // An option is taken when the host's record covers its pointer and the pointer is set.
    if (copy.Covers(offsetof(VideoOutputSetting, pMargin) + sizeof(void*)) && source->pMargin) {
        // The storage gets the full sizeof as its dwSize, so only the host margin's dwSize limits
        // the nested copy. A host margin that stops before nBottom leaves the remaining fields at
        // 0.
        destination->margin = VideoOutputMargin{sizeof(VideoOutputMargin), 0, 0, 0, 0};
        ParamConvertVideoOutputMargin(source->pMargin, &destination->margin);
        own.pMargin = &destination->margin;
    }
    if (copy.Covers(offsetof(VideoOutputSetting, pColor) + sizeof(void*)) && source->pColor) {
        destination->color = VideoOutputColor{sizeof(VideoOutputColor), 0, 0, 0, 0};
        ParamConvertVideoOutputColor(source->pColor, &destination->color);
        own.pColor = &destination->color;
    }
    if (copy.Covers(offsetof(VideoOutputSetting, pBackground) + sizeof(void*)) && source->pBackground) {
        // Zeroed, like the margin and color above, so fields the host record does not reach read
        // as 0.
        destination->background = VideoOutputBackground{sizeof(VideoOutputBackground), {0, 0, 0, 0}};
        ParamConvertVideoOutputBackground(source->pBackground, &destination->background);
        own.pBackground = &destination->background;
    }
    if (copy.Covers(offsetof(VideoOutputSetting, pSize) + sizeof(void*)) && source->pSize) {
        // The size goes as the host's three words, whatever its dwSize says.
        destination->size = *source->pSize;
        own.pSize = &destination->size;
    }
    // Checked against the same two dwSize values as the option pointers; a host record that ends
    // before nAdapter leaves the destination's value in place.
    copy.Value(&VideoOutputSetting::nAdapter);
    if (copy.Covers(offsetof(VideoOutputSetting, pLayout) + sizeof(void*)) && source->pLayout) {
        // Value-initialized first, then given the full size, so the layout copier is bounded only
        // by the host layout's dwSize.
        destination->layout = VideoOutputLayoutParam{};
        destination->layout.dwSize = sizeof(VideoOutputLayoutParam);
        ParamConvertVideoOutputLayoutParam(source->pLayout, &destination->layout);
        own.pLayout = &destination->layout;
    }
}
