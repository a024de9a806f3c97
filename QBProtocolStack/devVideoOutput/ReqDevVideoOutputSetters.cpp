/*
 * Writes the params of each video-output option. FourValues and RectValues turn rects and colours
 * into four-number arrays, and each EncodeParams puts its record under the device's key names. The
 * adapter request maps between index and word in both directions: it encodes only for set and
 * decodes only for get.
 */
#include "devVideoOutput/ReqDevVideoOutputSetters.h"

#include <strings.h>

#include "JsonRead.h"

namespace {

Json::Value FourValues(int32_t a, int32_t b, int32_t c, int32_t d) {
    Json::Value values(Json::arrayValue);
    // Values go in argument order, so rects go out as left, top, right, bottom.
    for (int32_t v : {a, b, c, d}) values.append(Json::Int(v));
    return values;
}

Json::Value RectValues(const MonitorWallRect& r) { return FourValues(r.nLeft, r.nTop, r.nRight, r.nBottom); }

// A word's index in this table is the adapter number: "TV" is 2.
const char* const kAdapterWords[] = {"AUTO", "VGA", "TV", "DVI"};

}  // namespace

int32_t CReqDevVideoOutputSetMargin::EncodeParams(Json::Value& root) {
    root["params"]["Rect"] = FourValues(m_record.nLeft, m_record.nTop, m_record.nRight, m_record.nBottom);
    return 1;
}

int32_t CReqDevVideoOutputSetColor::EncodeParams(Json::Value& root) {
    Json::Value& params = root["params"];
    params["birghtness"] = Json::Int(m_record.nBrightness);
    params["contrast"] = Json::Int(m_record.nContrast);
    params["saturation"] = Json::Int(m_record.nSaturation);
    params["hue"] = Json::Int(m_record.nHue);
    return 1;
}

int32_t CReqDevVideoOutputSetBackgroundColor::EncodeParams(Json::Value& root) {
    const int32_t* c = m_record.nColor;
    root["params"]["color"] = FourValues(c[0], c[1], c[2], c[3]);
    return 1;
}

int32_t CReqDevVideoOutputSetSize::EncodeParams(Json::Value& root) {
    Json::Value size(Json::arrayValue);
    size.append(Json::UInt(m_record.nWidth));
    size.append(Json::UInt(m_record.nHeight));
    root["params"]["size"] = size;
    return 1;
}

int32_t CReqDevVideoOutputLayout::EncodeParams(Json::Value& root) {
    Json::Value& params = root["params"];
    params["surface"] = Json::Int(m_record.surface);
    params["enable"] = Json::Int(m_record.enable);
    params["src"] = RectValues(m_record.source);
    params["zorder"] = Json::Int(m_record.zOrder);
    params["dest"] = RectValues(m_record.destination);
    return 1;
}

int32_t CReqDevVideoOutputAdapter::EncodeParams(Json::Value& root) {
    // A get sends no params, yet returning 1 still lets the request go out.
    if (m_get) return 1;
    const bool listed = m_adapter >= 0 && m_adapter < 4;
    root["params"]["adapter"] = kAdapterWords[listed ? m_adapter : 0];
    return 1;
}

int32_t CReqDevVideoOutputAdapter::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    if (!m_get) return 0;
    const std::string word = JsonReadString(JsonMember(JsonMember(root, "params"), "adapter"));
    // Reset to 0 first, so a word matching none reads as AUTO: "Dvi" gives 3 and "XGA" gives 0.
    m_adapter = 0;
    for (int32_t i = 0; i < 4; ++i)
        if (strcasecmp(word.c_str(), kAdapterWords[i]) == 0) m_adapter = i;
    return 0;
}
