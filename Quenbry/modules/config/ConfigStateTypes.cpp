// The state types the configuration module answers from its own getters: identity, audio
// formats, versions, recording, channel counts, remote devices, interfaces, work directories,
// services and the connection.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "ParamConvert.h"
#include "VersionedCopy.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "modules/config/StateBuffer.h"

namespace {

// What the transaction type lists: fixed, never asked of the device.
const char* const kTransactionNames[] = {"Query", "Withdraw", "ModPwd", "Transfer", "Deposit"};

// The counts the login learnt, from the login result the device keeps.
QB_DeviceLoginResult LoginCounts(CDevice* device) {
    // Fields the stored login result does not reach stay zero, so an empty result gives all-zero
    // counts.
    QB_DeviceLoginResult result{};
    const std::vector<uint8_t>& stored = device->LoginResult();
    std::memcpy(&result, stored.data(), std::min(stored.size(), sizeof result));
    return result;
}

// A list record of the caller's, filled from a local one of the current layout.
template <class R>
std::unique_ptr<R> NewLocal() {
    // The nothrow new yields null instead of throwing, and each caller turns that into
    // QB_ERROR_CREATE_FAILED; the braces zero every field before dwSize is set.
    std::unique_ptr<R> local(new (std::nothrow) R{});
    if (local) local->dwSize = sizeof(R);
    return local;
}

// Reads the digits at the start of text and stops at the first other character. Example: "3.12"
// gives 3, "12a" gives 12, and "" or "v2" gives 0.
int32_t LeadingNumber(const std::string& text) {
    int64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // Clamping at every step keeps value within int64; "99999999999" gives 2147483647.
        value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(value);
}

// Items written into the caller's item array, as many as fit and as many as listed.
template <class E>
int32_t WriteItems(const std::vector<E>& items, void* buffer, int32_t size, void (*copier)(const E*, E*)) {
    // The stride is the caller's item size read from the buffer, and size divided by it is how
    // many slots exist.
    const uint32_t stride = ItemStride(buffer, size);
    StampItems(buffer, size, stride);
    const size_t fit = static_cast<size_t>(size) / stride;
    const size_t count = std::min(fit, items.size());
    for (size_t i = 0; i < count; ++i)
        CopyItemInSlots(&items[i], sizeof(E), static_cast<char*>(buffer) + size_t{stride} * i, stride, copier);
    // The result is in bytes, not items. Example: size 100 and stride 24 give 4 slots; 6 items
    // fill those 4 and 96 is returned.
    return static_cast<int32_t>(count * stride);
}

}  // namespace

// Fills one software-version record from several getters and returns 0 even when every getter
// fails.
int32_t CConfigFunMdl::StateDeviceInfo(StateQuery& query) {
    // Each part the device does not give stays empty: the record is handed out in any case.
    SoftwareVersionInfo info{};
    info.dwSize = sizeof info;
    info.stuBuildDate.dwSize = sizeof info.stuBuildDate;
    // text is reused by every getter, but a field is filled only after its own getter returns 0.
    std::string text;
    if (GetSerialNo(query.device, 0, text, query.timeout) == 0) CopyTextField(info.szSerialNo, text);
    if (GetDeviceType(query.device, text, query.timeout) == 0) CopyTextField(info.szDeviceType, text);
    if (GetAPIVersion(query.device, text, query.timeout) == 0) CopyTextField(info.szApiVersion, text);
    // When the method is listed, the version, web version and build date come from one block;
    // otherwise only the product version text fills szSoftwareVersion.
    if (Methods()->IsMethodSupported(query.device, "magicBox.getSoftwareVersion", query.timeout)) {
        SoftwareVersionBlock version{};
        version.dwSize = sizeof version;
        version.buildDate.dwSize = sizeof version.buildDate;
        if (GetSoftwareVersion(query.device, 0, version, query.timeout) == 0) {
            CopyRecordText(info.szSoftwareVersion, sizeof info.szSoftwareVersion, version.version, sizeof version.version);
            CopyRecordText(info.szWebVersion, sizeof info.szWebVersion, version.webVersion, sizeof version.webVersion);
            // The build date is copied as raw bytes, so both date records must keep one size.
            static_assert(sizeof info.stuBuildDate == sizeof version.buildDate);
            std::memcpy(&info.stuBuildDate, &version.buildDate, sizeof info.stuBuildDate);
        }
    } else if (GetProductVersionText(query.device, text, query.timeout) == 0) {
        CopyTextField(info.szSoftwareVersion, text);
    }
    if (GetHardwareVersion(query.device, text, query.timeout) == 0) CopyTextField(info.szHardwareVersion, text);
    // The web version is asked for separately only when the version block did not already supply
    // one.
    if (info.szWebVersion[0] == '\0' && GetWebVersion(query.device, text, query.timeout) == 0)
        CopyTextField(info.szWebVersion, text);
    HandOut(info, &ParamConvertSoftwareVersion, query);
    return 0;
}

int32_t CConfigFunMdl::StateAudioFormats(StateQuery& query) {
    std::vector<AudioEncodeFormat> formats;
    const int32_t result = GetAudioEncodeFormats(query.device, 0, 0, formats, query.timeout);
    if (result != 0) return result;
    auto local = NewLocal<AudioEncodeFormatList>();
    if (!local) return QB_ERROR_CREATE_FAILED;
    // At most QB_MAX_AUDIO_FORMATS formats are handed out; any beyond that are dropped.
    local->nCount = static_cast<int32_t>(std::min<size_t>(formats.size(), QB_MAX_AUDIO_FORMATS));
    // Every slot, the unused tail included, carries its size, so the converter can step through
    // the whole array.
    for (int32_t i = 0; i < QB_MAX_AUDIO_FORMATS; ++i) local->stuFormats[i].dwSize = sizeof(AudioEncodeFormat);
    for (int32_t i = 0; i < local->nCount; ++i) {
        local->stuFormats[i] = formats[i];
        // Assigning a whole format overwrites dwSize with the fetched value, so it is set again.
        local->stuFormats[i].dwSize = sizeof(AudioEncodeFormat);
    }
    HandOut(*local, &ParamConvertAudioEncodeFormats, query);
    return 0;
}

int32_t CConfigFunMdl::StateApiVersion(StateQuery& query) {
    std::string version;
    const int32_t result = GetAPIVersion(query.device, version, query.timeout);
    if (result != 0) return result;
    // Only the version text's leading number is reported; "3.12" reports 3.
    WriteValue(query.buffer, LeadingNumber(version));
    query.returned = sizeof(int32_t);
    return 0;
}

int32_t CConfigFunMdl::StateRecording(StateQuery& query) {
    const QB_DeviceLoginResult counts = LoginCounts(query.device);
    // Negative counts count as 0, and the sum is taken in 64 bits. Example: 4 video inputs and 2
    // remote decode channels give 6 channels, one byte each.
    const int64_t channels = int64_t{std::max(0, counts.nVideoInputs)} + std::max(0, counts.nRemoteDecodeChannels);
    if (query.size < channels) {
        // The caller learns the byte count it needs: with 6 channels and size 4, needed becomes 6.
        query.needed = static_cast<int32_t>(channels);
        return QB_ERROR_INVALID_PARAM;
    }
    // The buffer is cleared before the zero-channel check, so a device with no channels still
    // leaves it zeroed.
    std::memset(query.buffer, 0, static_cast<size_t>(query.size));
    if (channels == 0) return QB_ERROR_UNKNOWN_TYPE;
    if (const int32_t check = CheckMethod(query.device, "recordManager.getState", query.timeout)) return check;
    CConfigInstance instance(this, query.device, &CConfigFunMdl::DestroyRecordManager, 0);
    uint32_t made = 0;
    // One record manager serves every channel and is handed to each GetRecordState by its id.
    const int32_t created = CreateRecordManager(query.device, &made);
    instance.Adopt(made);
    if (created != 0) return created;
    if (made == 0) return QB_ERROR_NO_INSTANCE;
    auto* states = static_cast<uint8_t*>(query.buffer);
    for (int32_t channel = 0; channel < channels; ++channel) {
        const int32_t result = GetRecordState(query.device, made, channel, states[channel], query.timeout);
        // A failing channel stops the loop, and channels before it keep their written state.
        if (result != 0) return result;
    }
    query.returned = static_cast<int32_t>(channels);
    return 0;
}

int32_t CConfigFunMdl::StateTransactionNames(StateQuery& query) {
    // The names are fixed, so no device request is made.
    auto local = NewLocal<TransactionNameList>();
    if (!local) return QB_ERROR_CREATE_FAILED;
    local->nCount = static_cast<int32_t>(std::size(kTransactionNames));
    for (auto& item : local->stuNames) item.dwSize = sizeof item;
    for (int32_t i = 0; i < local->nCount; ++i) CopyTextField(local->stuNames[i].szName, kTransactionNames[i]);
    HandOut(*local, &ParamConvertTransactionNames, query);
    return 0;
}

int32_t CConfigFunMdl::StateChannelCounts(StateQuery& query) {
    const QB_DeviceLoginResult login = LoginCounts(query.device);
    // The counts are taken as stored in the login result, negative values included.
    const ChannelCounts counts{sizeof(ChannelCounts), login.nVideoInputs, login.nRemoteDecodeChannels,
                               login.nVideoOutputs};
    HandOut(counts, &ParamConvertChannelCounts, query);
    return 0;
}

int32_t CConfigFunMdl::StateRemoteDevices(StateQuery& query) {
    std::vector<RemoteDeviceStatusItem> devices;
    // netAppId 0 offers no instance of the caller's, so the getter works on one made for the call.
    const int32_t result = GetRemoteDeviceStatus(query.device, 0, devices, query.timeout);
    if (result != 0) return result;
    query.returned = WriteItems(devices, query.buffer, query.size, &ParamConvertRemoteDeviceStatus);
    return 0;
}

int32_t CConfigFunMdl::StateVideoStandards(StateQuery& query) {
    uint32_t standards = 0;
    const int32_t result = GetVideoStandards(query.device, 0, standards, query.timeout);
    if (result != 0) return result;
    WriteValue(query.buffer, static_cast<int32_t>(standards));
    query.returned = sizeof(int32_t);
    return 0;
}

int32_t CConfigFunMdl::StateMaxExtraStreams(StateQuery& query) {
    int32_t streams = 0;
    const int32_t result = GetMaxExtraStream(query.device, 0, streams, query.timeout);
    if (result != 0) return result;
    WriteValue(query.buffer, streams);
    query.returned = sizeof(int32_t);
    return 0;
}

int32_t CConfigFunMdl::StateNetInterfaces(StateQuery& query) {
    // The capacity in items is the buffer size over the caller's item stride; GetNetInterfaces
    // reads the same stride from the buffer again.
    const uint32_t stride = ItemStride(query.buffer, query.size);
    StampItems(query.buffer, query.size, stride);
    int32_t written = 0;
    const int32_t result = GetNetInterfaces(query.device, 0, query.buffer, query.size / static_cast<int32_t>(stride),
                                            written, query.timeout);
    if (result != 0) return result;
    // written counts items, and multiplying by the stride reports bytes, as the other list types
    // do.
    query.returned = written * static_cast<int32_t>(stride);
    return 0;
}

int32_t CConfigFunMdl::StateWorkDirectories(StateQuery& query) {
    std::vector<std::string> names;
    int32_t result = ListWorkDirectories(query.device, names, query.timeout);
    if (result != 0) return result;
    auto local = NewLocal<WorkDirectoryList>();
    if (!local) return QB_ERROR_CREATE_FAILED;
    for (auto& item : local->stuDirectories) item.dwSize = sizeof item;
    // At most QB_MAX_WORK_DIRECTORIES names are looked up, and any failing lookup ends the whole
    // type with its code.
    const size_t count = std::min<size_t>(names.size(), QB_MAX_WORK_DIRECTORIES);
    for (size_t i = 0; i < count; ++i) {
        result = GetWorkDirectoryInfo(query.device, names[i].c_str(), local->stuDirectories[i], query.timeout);
        if (result != 0) return result;
        // The fetched info replaces the whole slot, so its size is stamped again afterwards.
        local->stuDirectories[i].dwSize = sizeof(WorkDirectoryInfo);
    }
    // nCount is set only once every slot has been filled.
    local->nCount = static_cast<int32_t>(count);
    HandOut(*local, &ParamConvertWorkDirectoryList, query);
    return 0;
}

int32_t CConfigFunMdl::StateServices(StateQuery& query) {
    auto local = NewLocal<ServiceList>();
    // The record is allocated before the device is asked, so a failed allocation sends no request.
    if (!local) return QB_ERROR_CREATE_FAILED;
    std::vector<std::string> services;
    const int32_t result = ListServices(query.device, services, query.timeout);
    if (result != 0) return result;
    for (auto& item : local->stuServices) item.dwSize = sizeof item;
    local->nCount = static_cast<int32_t>(std::min<size_t>(services.size(), QB_MAX_SERVICES));
    for (int32_t i = 0; i < local->nCount; ++i) CopyTextField(local->stuServices[i].szName, services[i]);
    HandOut(*local, &ParamConvertServiceList, query);
    return 0;
}

int32_t CConfigFunMdl::StateConnected(StateQuery& query) {
    // Unlike the other value types, a buffer too small for the flag gives the handle's error.
    if (!ValueFits(query.buffer, query.size)) return QB_ERROR_INVALID_HANDLE;
    uint32_t connected = 0;
    // The getter's return value is not used; connected starts at 0 and is written out as the
    // getter leaves it.
    GetConnectionState(query.device, connected);
    WriteValue(query.buffer, static_cast<int32_t>(connected));
    query.returned = sizeof(int32_t);
    return 0;
}
