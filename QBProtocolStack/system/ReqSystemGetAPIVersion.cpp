/*
 * Builds the "major.minor.revision" text from the device's version array.
 */
#include "system/ReqSystemGetAPIVersion.h"

#include <cstdio>

#include "JsonRead.h"

int32_t CReqSystemGetAPIVersion::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    // Set before reading, so an answer with no array of at least three elements keeps "1.0.0".
    m_version = "1.0.0";
    const Json::Value& version = JsonMember(JsonMember(root, "params"), "version");
    if (version.isArray() && version.size() >= 3) {
        char text[128];
        // Elements 1, 2 and 0 become major, minor and revision: [3, 2, 1] gives "2.1.3".
        std::snprintf(text, sizeof text, "%d.%d.%d", static_cast<int>(JsonReadUInt32(JsonElement(version, 1))),
                      static_cast<int>(JsonReadUInt32(JsonElement(version, 2))),
                      static_cast<int>(JsonReadUInt32(JsonElement(version, 0))));
        m_version = text;
    }
    return 0;
}
