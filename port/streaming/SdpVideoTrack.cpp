/*
 * Finds the first H.264 video track of an SDP text with GStreamer's SDP parser and fills an
 * SdpVideoTrack from it. FindH264Track walks the media sections and keeps only video ones. In
 * each, the first rtpmap that names H264 sets the payload type. That type then picks the fmtp
 * lines whose sprop-parameter-sets ReadParameterSets decodes into Annex-B bytes. The track is
 * written only when a match is found.
 */
#include "streaming/SdpVideoTrack.h"

#include <gst/sdp/gstsdpmessage.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace Tornil::Flumetsvr {
namespace {

// Lets unique_ptr free the parsed message on every return path, including a failed parse.
struct SdpDeleter {
    void operator()(GstSDPMessage* m) const { gst_sdp_message_free(m); }
};

bool IsH264Rtpmap(const char* rtpmap, int32_t& payloadType) {
    // "96 H264/90000"
    char* endOfNumber = nullptr;
    const long pt = std::strtol(rtpmap, &endOfNumber, 10);
    // A payload type is 7 bits, so only 0 to 127 pass; text with no leading digits fails as well.
    if (endOfNumber == rtpmap || pt < 0 || pt > 127) return false;
    while (*endOfNumber == ' ') ++endOfNumber;
    // Case-insensitive after the spaces are skipped, so "96 h264/90000" matches just as "96
    // H264/90000" does.
    if (g_ascii_strncasecmp(endOfNumber, "H264/", 5) != 0) return false;
    payloadType = static_cast<int32_t>(pt);
    return true;
}

void ReadParameterSets(const char* fmtp, std::vector<uint8_t>& out) {
    const char* at = std::strstr(fmtp, "sprop-parameter-sets=");
    if (at == nullptr) return;
    at += std::strlen("sprop-parameter-sets=");
    // The value ends at the next parameter, space or line end; each comma-separated item inside it
    // is one base64 NAL unit, and empty items are skipped.
    const std::string value(at, std::strcspn(at, "; \r\n"));
    std::stringstream sets(value);
    std::string item;
    while (std::getline(sets, item, ',')) {
        if (item.empty()) continue;
        gsize size = 0;
        guchar* nal = g_base64_decode(item.c_str(), &size);
        if (nal != nullptr && size > 0) {
            // Each unit gets a four-byte start code, so two sets become 00 00 00 01, first unit,
            // 00 00 00 01, second unit.
            static constexpr uint8_t kStart[4] = {0, 0, 0, 1};
            out.insert(out.end(), kStart, kStart + 4);
            out.insert(out.end(), nal, nal + size);
        }
        g_free(nal);
    }
}

}  // namespace

bool FindH264Track(const std::string& sdp, SdpVideoTrack& track) {
    GstSDPMessage* raw = nullptr;
    if (gst_sdp_message_new(&raw) != GST_SDP_OK) return false;
    std::unique_ptr<GstSDPMessage, SdpDeleter> message(raw);
    if (gst_sdp_message_parse_buffer(reinterpret_cast<const guint8*>(sdp.data()), static_cast<guint>(sdp.size()),
                                     message.get()) != GST_SDP_OK)
        return false;
    for (guint i = 0; i < gst_sdp_message_medias_len(message.get()); ++i) {
        const GstSDPMedia* media = gst_sdp_message_get_media(message.get(), i);
        const char* kind = gst_sdp_media_get_media(media);
        if (kind == nullptr || std::strcmp(kind, "video") != 0) continue;
        for (guint a = 0;; ++a) {
            const char* rtpmap = gst_sdp_media_get_attribute_val_n(media, "rtpmap", a);
            if (rtpmap == nullptr) break;
            int32_t pt = -1;
            if (!IsH264Rtpmap(rtpmap, pt)) continue;
            track.payloadType = pt;
            const char* control = gst_sdp_media_get_attribute_val(media, "control");
            track.control = control ? control : "";
            // Cleared here so the found track never keeps sets left from an earlier call.
            track.parameterSets.clear();
            for (guint f = 0;; ++f) {
                const char* fmtp = gst_sdp_media_get_attribute_val_n(media, "fmtp", f);
                if (fmtp == nullptr) break;
                // Only fmtp lines whose leading number equals the payload type count, as "96
                // packetization-mode=1;..." does for type 96.
                if (std::strtol(fmtp, nullptr, 10) == pt) ReadParameterSets(fmtp, track.parameterSets);
            }
            return true;
        }
    }
    return false;
}

}  // namespace Tornil::Flumetsvr
