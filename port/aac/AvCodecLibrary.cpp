/*
 * Binds the libavcodec and libavutil functions the AAC encoder calls into one table, which AvCodec
 * loads once and keeps for the life of the process.
 */
#include "aac/AvCodecLibrary.h"

#include <dlfcn.h>

#include <string>

extern "C" {
#include <libavcodec/version_major.h>
#include <libavutil/version.h>
}

namespace aac {
namespace {

// Two steps, so the version macro is expanded before it becomes text; the path gets its number,
// not its name.
#define AAC_TEXT_OF(x) #x
#define AAC_TEXT(x) AAC_TEXT_OF(x)

// Absolute paths of the versions the encoder was built against, never a search of the path.
const char* const kAvCodecPath = AAC_AV_LIBDIR "/libavcodec.so." AAC_TEXT(LIBAVCODEC_VERSION_MAJOR);
const char* const kAvUtilPath = AAC_AV_LIBDIR "/libavutil.so." AAC_TEXT(LIBAVUTIL_VERSION_MAJOR);

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
    // dlsym gives null for a missing symbol, and that fails the whole load.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool Load(AvCodecLibrary& av) {
    // Neither is ever closed: encoders may live until the process ends.
    void* codec = dlopen(kAvCodecPath, RTLD_NOW | RTLD_LOCAL);
    void* util = dlopen(kAvUtilPath, RTLD_NOW | RTLD_LOCAL);
    if (codec == nullptr || util == nullptr) return false;
    // The chain stops at the first missing function and leaves the rest unbound.
    return Bind(codec, "avcodec_find_encoder", av.findEncoder) &&
           Bind(codec, "avcodec_alloc_context3", av.allocContext) &&
           Bind(codec, "avcodec_free_context", av.freeContext) && Bind(codec, "avcodec_open2", av.open) &&
           Bind(codec, "avcodec_send_frame", av.sendFrame) &&
           Bind(codec, "avcodec_receive_packet", av.receivePacket) &&
           Bind(codec, "av_packet_alloc", av.packetAlloc) && Bind(codec, "av_packet_free", av.packetFree) &&
           Bind(codec, "av_packet_unref", av.packetUnref) &&
           Bind(util, "av_channel_layout_default", av.channelLayoutDefault) &&
           Bind(util, "av_channel_layout_copy", av.channelLayoutCopy) &&
           Bind(util, "av_frame_alloc", av.frameAlloc) && Bind(util, "av_frame_free", av.frameFree) &&
           Bind(util, "av_frame_get_buffer", av.frameGetBuffer) && Bind(util, "av_frame_unref", av.frameUnref);
}

}  // namespace

const AvCodecLibrary* AvCodec() {
    // A function-local static is initialized once, even when first calls run at the same time; a
    // failed load caches null and is never retried.
    static const AvCodecLibrary* const library = [] {
        static AvCodecLibrary av{};
        return Load(av) ? &av : nullptr;
    }();
    return library;
}

}  // namespace aac
