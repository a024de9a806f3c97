/*
 * Maps a device's login error code onto a login error number, and reads a port out of a login
 * probe reply. Both work on fixed values and keep no state.
 */
#include <cstring>

#include "global/ReqGlobalLogin.h"

int32_t LoginErrorNumber(uint32_t deviceErrorCode) {
    struct Entry {
        uint32_t deviceCode;
        int32_t number;
    };
    static constexpr Entry kTable[] = {
        {0x10030000, 13}, {0x10030001, 14}, {0x10030002, 15}, {0x10030003, 16}, {0x10030004, 17},
        {0x10030005, 18}, {0x10030006, 2},  {0x10030007, 1},  {0x10030008, 5},  {0x10030009, 6},
        {0x1003000A, 4},  {0x1003000B, 10}, {0x1003000C, 19}, {0x1003000D, 20}, {0x1003000E, 21},
        {0x1003000F, 12}, {0x10030016, 32},
    };
    // A linear search through the pairs; a code not in the table gives -1.
    for (const Entry& entry : kTable)
        if (entry.deviceCode == deviceErrorCode) return entry.number;
    return -1;
}

bool ReadLoginProbeReply(const uint8_t* reply, size_t length, uint32_t& port) {
    if (!reply || length < kLoginProbeLength || reply[0] != kLoginProbeReplyFirstByte) return false;
    // Byte 8 must be nonzero and byte 9 exactly 10; otherwise the reply is refused. On every false
    // return, port is left unchanged.
    if (reply[8] == 0 || reply[9] != 10) return false;
    // The port is little-endian, with byte 21 low and byte 22 high, so 0x90 and 0x1F give 0x1F90,
    // which is 8080.
    port = static_cast<uint32_t>(reply[21]) | static_cast<uint32_t>(reply[22]) << 8;
    return true;
}
