#include "H264Parser.h"

namespace vidrak {

const uint8_t* FindStartCode(const uint8_t* data, const uint8_t* end) {
    if (end - data < 3) return end;
    // Look at the third byte of each candidate: above 1 it cannot end or hold a start code
    // within the next three positions.
    const uint8_t* p = data + 2;
    while (p < end) {
        if (*p > 1) {
            p += 3;
        } else if (p[-1] != 0) {
            p += 2;
        } else if (p[-2] != 0 || *p != 1) {
            p += 1;
        } else {
            return p - 2;
        }
    }
    return end;
}

bool FindNalUnit(const uint8_t* data, const uint8_t* end, NalUnit& nal, const uint8_t** next) {
    const uint8_t* start = FindStartCode(data, end);
    if (end - start < 4) return false;  // no start code, or nothing after it
    const uint8_t* header = start + 3;
    const uint8_t* following = FindStartCode(header + 1, end);
    const uint8_t* payloadEnd = following;
    while (payloadEnd > header + 1 && payloadEnd[-1] == 0) --payloadEnd;
    nal.nal_ref_idc = uint8_t((header[0] >> 5) & 3u);
    nal.nal_unit_type = uint8_t(header[0] & 31u);
    nal.payload = header + 1;
    nal.payloadSize = uint32_t(payloadEnd - (header + 1));
    *next = following;
    return true;
}

}  // namespace vidrak
