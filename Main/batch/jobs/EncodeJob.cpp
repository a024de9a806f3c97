/*
 * Applies each row's compression and smart-encode choice to every connected channel of its device.
 * ConfigureRow checks the row's inputs, opens a session, reads the channel count and queries the
 * cameras' connection states. For each channel it then rewrites the Encode configuration and
 * writes a SmartEncode one. All rows of a run share the two text buffers in WorkBuffers, and each
 * setter clears a buffer before using it. Any successful smart-encode write on a device is
 * followed by a single reboot of that device.
 */
#include "batch/jobs/EncodeJob.h"

#include "batch/DeviceSession.h"
#include "batch/JobChecks.h"

#include <ostrycfg.h>

#include <algorithm>
#include <cstring>

namespace {

// Size of each shared text buffer used to read or pack one configuration.
constexpr uint32_t kTextSize = 32768;
constexpr int32_t kDeviceRecordWaitMs = 15000;
constexpr int32_t kCameraStateWaitMs = 1000;
constexpr int32_t kEncodeWaitMs = 5000;
constexpr int32_t kSmartEncodeWaitMs = 8000;
// Connection state a channel must have to be written when the states are known; channels in any
// other state are skipped.
constexpr int32_t kCameraConnected = 2;

constexpr uint32_t kErrCompressionInput = 0x800000E4;
constexpr uint32_t kErrSmartEncodeInput = 0x800000E5;
// Partial failure: + 100 x failed compression writes + failed smart-encode writes.
constexpr uint32_t kErrPartialEncode = 0x81000000;

// Allocated once per run and reused for every row. rebootResult keeps the return of the latest
// ONET_Reboot, so a later row's reboot overwrites an earlier one.
struct WorkBuffers {
    std::unique_ptr<char[]> read = AllocateZeroed(kTextSize);
    std::unique_ptr<char[]> write = AllocateZeroed(kTextSize);
    int32_t rebootResult = 0;
};

// Falls back to 1 when the query fails, returns other than the full 212-byte record, or reports
// zero channels. A record byte of 4 gives 4. The byte is read at byChanNum's offset in the raw
// buffer.
int32_t ChannelCount(uint32_t login) {
    char record[sizeof(ONET_DEVICE_RECORD)] = {};
    static_assert(sizeof record == 212);
    int32_t returned = 0;
    if (!ONET_QueryDeviceRecord(login, 1, 0, record, sizeof record, &returned, kDeviceRecordWaitMs) ||
        returned != static_cast<int32_t>(sizeof record))
        return 1;
    const uint8_t channels = static_cast<uint8_t>(record[offsetof(ONET_DEVICE_RECORD, byChanNum)]);
    return channels ? channels : 1;
}

// Reads and parses the channel's current Encode configuration so that only the compression
// changes, plus the profile for H.264. Any failed step returns false, which counts against the
// row.
bool SetCompression(uint32_t login, int32_t channel, int32_t compression, WorkBuffers& buffers) {
    int32_t error = 0;
    std::memset(buffers.read.get(), 0, kTextSize);
    if (!ONET_GetConfig(login, "Encode", channel, buffers.read.get(), kTextSize, &error, kEncodeWaitMs)) return false;
    auto encode = std::unique_ptr<OCFG_ENCODE>(new (std::nothrow) OCFG_ENCODE());
    if (!encode) return false;
    int32_t used = 0;
    if (!OCFG_Parse("Encode", buffers.read.get(), encode.get(), sizeof *encode, &used)) return false;
    encode->emCompression = compression;
    if (compression == OCFG_COMPRESSION_H264) encode->emProfile = OCFG_PROFILE_MAIN;
    std::memset(buffers.write.get(), 0, kTextSize);
    if (!OCFG_Pack("Encode", encode.get(), sizeof *encode, buffers.write.get(), kTextSize)) return false;
    int32_t restart = 0;
    return ONET_SetConfig(login, "Encode", channel, buffers.write.get(), kTextSize, &error, &restart, kEncodeWaitMs) !=
           0;
}

// Unlike compression, smart encode is packed from a fresh structure with only bEnable set; the
// device's current SmartEncode values are not read first.
bool SetSmartEncode(uint32_t login, int32_t channel, int32_t value, WorkBuffers& buffers) {
    OCFG_SMART_ENCODE smart{};
    smart.bEnable = value;
    std::memset(buffers.write.get(), 0, kTextSize);
    if (!OCFG_Pack("SmartEncode", &smart, sizeof smart, buffers.write.get(), kTextSize)) return false;
    int32_t error = 0;
    int32_t restart = 0;
    return ONET_SetConfig(login, "SmartEncode", channel, buffers.write.get(), kTextSize, &error, &restart,
                          kSmartEncodeWaitMs) != 0;
}

void ConfigureRow(DEVICE_CFGENCODETEMPLATE& row, WorkBuffers& buffers) {
    if (!buffers.read || !buffers.write) {
        row.bSuccess = 0;
        row.dwErrorCode = kErrNoResources;
        return;
    }
    const std::string text(row.szCompression, strnlen(row.szCompression, sizeof row.szCompression));
    int32_t compression = -1;  // none: leave the compression as it is
    if (text == "H.264") compression = OCFG_COMPRESSION_H264;
    else if (text == "H.265") compression = OCFG_COMPRESSION_H265;
    else if (!text.empty()) {
        row.bSuccess = 0;
        row.dwErrorCode = kErrCompressionInput;
        return;
    }
    const int32_t smart = row.nSmartEncode;
    if (smart != kSmartEncodeOff && smart != kSmartEncodeOn && smart != kSmartEncodeEmpty) {
        row.bSuccess = 0;
        row.dwErrorCode = kErrSmartEncodeInput;
        return;
    }
    // A row that changes neither setting has nothing to do and is rejected with the compression
    // input code.
    if (compression < 0 && smart == kSmartEncodeEmpty) {
        row.bSuccess = 0;
        row.dwErrorCode = kErrCompressionInput;
        return;
    }
    const CDeviceSession session = CDeviceSession::OpenFor(row);
    if (!session) return;
    const uint32_t login = session.Handle();
    const int32_t channels = ChannelCount(login);

    ONET_CAMERA_STATE_IN in{};
    in.dwSize = sizeof in;
    in.nChannelCount = 1;
    in.nChannels[0] = -1;  // every channel: the library's way of asking for all states
    // One zeroed state slot per channel; nMaxNum tells the query how many slots it may fill.
    std::vector<ONET_CAMERA_STATE_INFO> states(static_cast<size_t>(channels), ONET_CAMERA_STATE_INFO{});
    ONET_CAMERA_STATE_OUT out{};
    out.dwSize = sizeof out;
    out.nMaxNum = channels;
    out.pStates = states.data();
    const bool statesKnown =
        ONET_QueryCameraState(login, ONET_CAMERA_STATE_QUERY, &in, &out, nullptr, kCameraStateWaitMs) != 0;
    // n is the count that success is measured against. It is the valid states returned, capped at
    // the channel count, or every channel when the query failed.
    const int32_t n = statesKnown ? std::min(out.nValidNum, channels) : channels;

    int32_t compressionDone = 0;
    int32_t smartDone = 0;
    bool smartChanged = false;
    for (int32_t c = 0; c < channels; ++c) {
        if (statesKnown && states[static_cast<size_t>(c)].emConnectionState != kCameraConnected) continue;
        // A row without a compression counts every visited channel as done, and an empty
        // smart-encode value does the same. Only a successful smart-encode write sets
        // smartChanged.
        if (compression < 0 || SetCompression(login, c, compression, buffers)) ++compressionDone;
        if (smart == kSmartEncodeEmpty) {
            ++smartDone;
        } else if (SetSmartEncode(login, c, smart, buffers)) {
            ++smartDone;
            smartChanged = true;
        }
    }
    // One reboot after every channel is written: a reboot between channels would make the
    // writes to the later ones fail while the device restarts.
    if (smartChanged) buffers.rebootResult = ONET_Reboot(login);

    if (compressionDone == n && smartDone == n) {
        row.bSuccess = 1;
        row.dwErrorCode = 0;
    } else {
        row.bSuccess = 0;
        // For example, n 4 with 3 compression writes and 4 smart-encode writes done gives
        // 0x81000000 + 100 + 0 = 0x81000064.
        row.dwErrorCode = kErrPartialEncode + 100u * static_cast<uint32_t>(std::max(0, n - compressionDone)) +
                          static_cast<uint32_t>(std::max(0, n - smartDone));
    }
}

}  // namespace

// If either buffer failed to allocate, every row is given kErrNoResources rather than the run
// stopping.
int32_t CEncodeJob::Run(std::vector<DEVICE_CFGENCODETEMPLATE>& records) const {
    WorkBuffers buffers;
    for (DEVICE_CFGENCODETEMPLATE& row : records) {
        if (MarkedByReader(row)) continue;
        ConfigureRow(row, buffers);
    }
    return buffers.rebootResult;
}
