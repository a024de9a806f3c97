/*
 * Decodes a video input's capabilities through a table. Each kFields entry pairs an answer key
 * with the byte offset of a VideoInputCaps member and a way to read it. DecodeResult resets the
 * block and walks the table. It reads each value into a 32-bit word through ReadField and copies
 * that word to its offset. It then fills formatCount and the signalFormats bit mask, which need
 * rules of their own.
 */
#include "devVideoInput/ReqDevVideoInputGetCaps.h"

#include <cstring>

#include "JsonRead.h"

namespace {

// How a key's value becomes the 32-bit word that is stored: as signed, as unsigned, or as a 0/1
// flag.
enum class Reading { Signed, Unsigned, Flag };

struct CapsField {
    const char* key;
    size_t offset;
    Reading reading;
};

// offsetof ties each key to a named member, so a renamed or removed member stops the build instead
// of landing at a stale offset.
#define CAPS_FIELD(key, member, reading) {key, offsetof(VideoInputCaps, member), Reading::reading}
// FormatCount and SignalFormats have readings of their own and are not listed.
const CapsField kFields[] = {
    CAPS_FIELD("MaxWidth", maxWidth, Signed),
    CAPS_FIELD("MaxHeight", maxHeight, Signed),
    CAPS_FIELD("LadenBitrate", ladenBitrate, Unsigned),
    CAPS_FIELD("HorizontalBinning", horizontalBinning, Signed),
    CAPS_FIELD("VerticalBinning", verticalBinning, Signed),
    CAPS_FIELD("DownScaling", downScaling, Flag),
    CAPS_FIELD("UpScaling", upScaling, Flag),
    CAPS_FIELD("Exposure", exposure, Signed),
    CAPS_FIELD("Backlight", backlight, Flag),
    CAPS_FIELD("DayNightColor", dayNightColor, Flag),
    CAPS_FIELD("Mirror", mirror, Flag),
    CAPS_FIELD("Flip", flip, Flag),
    CAPS_FIELD("WhiteBalance", whiteBalance, Signed),
    CAPS_FIELD("Gain", gain, Flag),
    CAPS_FIELD("GainAuto", gainAuto, Flag),
    CAPS_FIELD("CoverCount", coverCount, Signed),
    CAPS_FIELD("CoverType", coverType, Signed),
    CAPS_FIELD("TitleCount", titleCount, Signed),
    CAPS_FIELD("Iris", iris, Flag),
    CAPS_FIELD("IrisAuto", irisAuto, Flag),
    CAPS_FIELD("InfraRed", infraRed, Flag),
    CAPS_FIELD("SetColor", setColor, Flag),
    CAPS_FIELD("Rotate90", rotate90, Flag),
    CAPS_FIELD("SyncChipChannels", syncChipChannels, Flag),
    CAPS_FIELD("ChipID", chipId, Unsigned),
    CAPS_FIELD("MultiOptions", multiOptions, Flag),
    CAPS_FIELD("SnapshotExposure", snapshotExposure, Flag),
    CAPS_FIELD("LimitedAutoExposure", limitedAutoExposure, Flag),
    CAPS_FIELD("CustomManualExposure", customManualExposure, Flag),
    CAPS_FIELD("ExternalSyncInput", externalSyncInput, Flag),
    CAPS_FIELD("ReferenceLevel", referenceLevel, Flag),
    CAPS_FIELD("FlashAdjust", flashAdjust, Flag),
    CAPS_FIELD("IRCUT", ircut, Flag),
    CAPS_FIELD("NightOptions", nightOptions, Flag),
    CAPS_FIELD("MinExposureTime", minExposureTime, Signed),
    CAPS_FIELD("MaxExposureTime", maxExposureTime, Signed),
    CAPS_FIELD("WideDynamicRange", wideDynamicRange, Signed),
    CAPS_FIELD("GlareInhibition", glareInhibition, Signed),
    CAPS_FIELD("ExposureMode", exposureMode, Signed),
    CAPS_FIELD("DoubleExposure", doubleExposure, Signed),
    CAPS_FIELD("MinExposureTime1", minExposureTime1, Signed),
    CAPS_FIELD("MaxExposureTime1", maxExposureTime1, Signed),
    CAPS_FIELD("UTC", utc, Unsigned),
    CAPS_FIELD("Version", version, Signed),
    CAPS_FIELD("MeteringRegionCount", meteringRegionCount, Signed),
    CAPS_FIELD("AutoSyncPhase", autoSyncPhase, Flag),
    CAPS_FIELD("BrightnessCompensation", brightnessCompensation, Flag),
};
#undef CAPS_FIELD

// A word's bit is its index here: "720p" sets 1u << 2 = 4 and "1_3M" sets 1u << 6 = 64.
const char* const kSignalFormats[] = {"Inside", "BT656", "720p", "1080p", "1080i", "1080sF", "1_3M"};

uint32_t ReadField(const Json::Value& value, Reading reading) {
    switch (reading) {
    // The cast keeps the bit pattern: -1 is stored as 0xFFFFFFFF, the same bits a 32-bit signed
    // member holds for -1.
    case Reading::Signed: return static_cast<uint32_t>(JsonReadInt32(value));
    case Reading::Unsigned: return JsonReadUInt32(value);
    // Flag falls out of the switch to the bool read below, which gives 1 or 0.
    case Reading::Flag: break;
    }
    return JsonReadBool(value) ? 1 : 0;
}

}  // namespace

int32_t CReqDevVideoInputGetCaps::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& caps = JsonMember(JsonMember(root, "params"), "caps");
    // This return comes before the reset, so after an earlier successful decode the old values
    // stay rather than becoming zero.
    if (!caps.isObject()) return 0;
    m_caps = VideoInputCaps{};
    m_caps.dwSize = sizeof(VideoInputCaps);
    for (const CapsField& field : kFields) {
        const uint32_t value = ReadField(JsonMember(caps, field.key), field.reading);
        // Every member listed in kFields must be four bytes wide, because four bytes are copied to
        // its offset.
        std::memcpy(reinterpret_cast<char*>(&m_caps) + field.offset, &value, sizeof value);
    }
    // formatCount is only ever 0 or 1: a count of 3 is stored as 1.
    m_caps.formatCount = JsonReadInt32(JsonMember(caps, "FormatCount")) != 0 ? 1 : 0;
    const Json::Value& formats = JsonMember(caps, "SignalFormats");
    // A non-array SignalFormats ends the loop at once and leaves the mask 0.
    for (Json::ArrayIndex i = 0; formats.isArray() && i < formats.size(); ++i) {
        const std::string word = JsonReadString(JsonElement(formats, i));
        for (size_t bit = 0; bit < std::size(kSignalFormats); ++bit)
            if (word == kSignalFormats[bit]) m_caps.signalFormats |= 1u << bit;
    }
    return 0;
}
