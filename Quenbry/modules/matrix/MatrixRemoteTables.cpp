// The remote devices and remote channels of a decoder: reading a channel's source, writing one
// (adding its device when the device is new), and resolving the sources of split windows.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "modules/matrix/MatrixFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "core/ModuleContext.h"
#include "device/DeviceFunMdl.h"
#include "ParamConvert.h"
#include "VersionedCopy.h"
#include "configManager/ReqConfigRemoteChannel.h"
#include "configManager/ReqConfigRemoteDevice.h"
#include "core/RecordText.h"

namespace {

// Remote channel indexes above this are refused rather than grown to: the table holds at most
// one entry per remote decode channel.
constexpr int32_t kMaxRemoteChannelIndex = QB_MATRIX_MAX_CHANNELS - 1;

// Copies a NUL-terminated string into a fixed field, with the field's size `N` as the bound.
template <size_t N>
void PutText(char (&field)[N], const char* text) {
    CopyRecordText(field, N, text, std::strlen(text));
}

}  // namespace

namespace {

// The remote device and remote channel tables are read and written by the same configuration
// request, constructed for reading or for writing.
template <class Request, class Record>
int32_t ReadTable(CRequestDispatch* dispatch, CDevice* device, const CReqEnvelope& envelope,
                  std::vector<Record>& table) {
    // The table is cleared first, so a failed read leaves the caller with an empty table rather
    // than stale entries. The request is built for reading, with -1 in place of a channel.
    table.clear();
    Request request(true);
    request.SetParams(envelope, -1);
    const int32_t result = dispatch->SendRequestAndWait(device, &request, CFunMdlBase::kDefaultWait);
    if (result == 0) table = request.Table();
    return result;
}

// The whole table is sent and replaces the device's table. A caller that drops an entry from
// `table` removes it from the device.
template <class Request, class Record>
int32_t WriteTable(CRequestDispatch* dispatch, CDevice* device, const CReqEnvelope& envelope,
                   const std::vector<Record>& table) {
    Request request(false);
    request.SetParams(envelope, -1);
    request.SetTable(table);
    return dispatch->SendRequestAndWait(device, &request, CFunMdlBase::kDefaultWait);
}

}  // namespace

int32_t CMatrixFunMdl::GetRemoteDeviceTable(CDevice* device, std::vector<RemoteDeviceRecord>& table,
                                            uint32_t instanceId) {
    return ReadTable<CReqConfigRemoteDevice>(Dispatch(), device, Envelope(device, instanceId), table);
}

int32_t CMatrixFunMdl::SetRemoteDeviceTable(CDevice* device, const std::vector<RemoteDeviceRecord>& table,
                                            uint32_t instanceId) {
    return WriteTable<CReqConfigRemoteDevice>(Dispatch(), device, Envelope(device, instanceId), table);
}

int32_t CMatrixFunMdl::GetRemoteChannelTable(CDevice* device, std::vector<RemoteChannelRecord>& table,
                                             uint32_t instanceId) {
    return ReadTable<CReqConfigRemoteChannel>(Dispatch(), device, Envelope(device, instanceId), table);
}

int32_t CMatrixFunMdl::SetRemoteChannelTable(CDevice* device, const std::vector<RemoteChannelRecord>& table,
                                             uint32_t instanceId) {
    return WriteTable<CReqConfigRemoteChannel>(Dispatch(), device, Envelope(device, instanceId), table);
}

namespace {

// Returns the first record whose id equals `id` ignoring case, or null when none does.
const RemoteDeviceRecord* FindById(const std::vector<RemoteDeviceRecord>& devices, const char* id) {
    for (const RemoteDeviceRecord& d : devices)
        if (strcasecmp(FixedText(d.id).c_str(), id) == 0) return &d;
    return nullptr;
}

// A configManager instance for one call, released at its end.
class CConfigManagerForCall {
public:
    // The guard is built even when creation fails, so whatever id was produced is still handed to
    // it. `Id()` reads the id from the guard.
    CConfigManagerForCall(CModuleContext* context, CDevice* device)
        : m_module(static_cast<CConfigFunMdl*>(context->Module(kSlotConfig))) {
        uint32_t id = 0;
        m_result = m_module->CreateConfigManager(device, &id);
        m_guard = std::make_unique<CConfigManagerGuard>(m_module, device, id);
    }
    int32_t Result() const { return m_result; }
    uint32_t Id() const { return m_guard->Id(); }

private:
    CConfigFunMdl* m_module;
    int32_t m_result = 0;
    std::unique_ptr<CConfigManagerGuard> m_guard;
};

}  // namespace

// Both tables are read on one configManager instance. `nChannel` is an index into the remote
// channel table. The output record is converted only on full success.
int32_t CMatrixFunMdl::GetRemoteChannel(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input) || !HasRecord(output)) return QB_ERROR_INVALID_PARAM;
    RemoteChannelQuery query{sizeof(RemoteChannelQuery), 0};
    ParamConvertRemoteChannelQuery(static_cast<const RemoteChannelQuery*>(input), &query);
    CConfigManagerForCall instance(m_context, device);
    if (instance.Result() != 0) return instance.Result();
    std::vector<RemoteDeviceRecord> devices;
    std::vector<RemoteChannelRecord> channels;
    if (const int32_t r = GetRemoteDeviceTable(device, devices, instance.Id()); r != 0) return r;
    if (const int32_t r = GetRemoteChannelTable(device, channels, instance.Id()); r != 0) return r;
    // For example, with 3 entries, channel 3 or any negative channel gives -1.
    if (query.nChannel < 0 || static_cast<size_t>(query.nChannel) >= channels.size()) return -1;
    const RemoteChannelRecord& entry = channels[static_cast<size_t>(query.nChannel)];
    // A disabled entry, or one whose device id is not in the device table, gives -1 rather than
    // partial information.
    const RemoteDeviceRecord* remote = entry.enable ? FindById(devices, FixedText(entry.device).c_str()) : nullptr;
    if (!remote) return -1;
    RemoteChannelInfo info{};
    info.dwSize = sizeof info;
    info.bEnable = entry.enable;
    PutText(info.szAddress, remote->address);
    PutText(info.szUserName, remote->userName);
    PutText(info.szPassword, remote->password);
    info.nPort = remote->port;
    info.nDefinition = remote->definition;
    info.nProtocolType = remote->protocolType;
    info.nRemoteChannel = entry.channel;
    ParamConvertRemoteChannelInfo(&info, static_cast<RemoteChannelInfo*>(output));
    return 0;
}

int32_t CMatrixFunMdl::SetRemoteChannel(CDevice* device, const void* input, void* /*output*/) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input)) return QB_ERROR_INVALID_PARAM;
    SetRemoteChannelParam setting{};
    setting.dwSize = sizeof setting;
    setting.stuInfo.dwSize = sizeof(RemoteChannelInfo);
    ParamConvertSetRemoteChannel(static_cast<const SetRemoteChannelParam*>(input), &setting);
    // The channel is checked before any request, so an index that would grow the table past one
    // entry per remote decode channel is refused.
    if (setting.nChannel < 0 || setting.nChannel > kMaxRemoteChannelIndex) return QB_ERROR_INVALID_PARAM;
    const RemoteChannelInfo& source = setting.stuInfo;

    // The tables are read, changed and written back as a whole: one such change of a device at
    // a time, or a concurrent change would be written over.
    const std::shared_ptr<std::mutex> lock = TableLock(device);
    std::lock_guard<std::mutex> serialised(*lock);
    CConfigManagerForCall instance(m_context, device);
    if (instance.Result() != 0) return instance.Result();
    std::vector<RemoteDeviceRecord> devices;
    std::vector<RemoteChannelRecord> channels;
    if (const int32_t r = GetRemoteDeviceTable(device, devices, instance.Id()); r != 0) return r;
    if (const int32_t r = GetRemoteChannelTable(device, channels, instance.Id()); r != 0) return r;

    std::string id;
    const std::string address = FixedText(source.szAddress);
    // An enabled source with an address reuses the first device whose address matches exactly. The
    // port is not compared. A disabled source, or one with an empty address, leaves `id` empty,
    // and the channel entry is written with no device.
    if (source.bEnable && !address.empty()) {
        for (const RemoteDeviceRecord& d : devices)
            if (FixedText(d.address) == address) {
                id = FixedText(d.id);
                break;
            }
        if (id.empty()) {
            RemoteDeviceRecord added{};
            added.dwSize = sizeof added;
            added.enable = 1;
            char key[80];
            // A new device's id is "address:port", for example "host:80", cut to fit the 80-byte
            // buffer.
            std::snprintf(key, sizeof key, "%s:%d", address.c_str(), source.nPort);
            PutText(added.id, key);
            PutText(added.address, address.c_str());
            added.port = source.nPort;
            PutText(added.userName, FixedText(source.szUserName).c_str());
            PutText(added.password, FixedText(source.szPassword).c_str());
            added.definition = source.nDefinition;
            added.protocolType = source.nProtocolType;
            devices.push_back(added);
            // The device table is written before the channel table, so a failed channel write
            // below leaves the added device in place.
            if (const int32_t r = SetRemoteDeviceTable(device, devices, instance.Id()); r != 0) return r;
            id = FixedText(added.id);
        }
    }
    RemoteChannelRecord entry{};
    entry.enable = source.bEnable;
    PutText(entry.device, id.c_str());
    entry.channel = source.nRemoteChannel;
    const size_t index = static_cast<size_t>(setting.nChannel);
    // An index past the end grows the table. For example, size 2 and index 5 adds empty entries at
    // 2, 3 and 4, then the new entry at 5.
    if (index < channels.size()) {
        channels[index] = entry;
    } else {
        channels.resize(index);  // empty entries up to the index
        channels.push_back(entry);
    }
    return SetRemoteChannelTable(device, channels, instance.Id());
}

// Uses a configManager instance of its own. Id 0 is reported as `QB_ERROR_NO_INSTANCE` instead of
// being sent.
int32_t CMatrixFunMdl::FindRemoteDevice(CDevice* device, const std::string& id, RemoteDeviceRecord* entry) {
    CConfigManagerForCall instance(m_context, device);
    if (instance.Result() != 0) return instance.Result();
    if (instance.Id() == 0) return QB_ERROR_NO_INSTANCE;
    std::vector<RemoteDeviceRecord> devices;
    if (const int32_t r = GetRemoteDeviceTable(device, devices, instance.Id()); r != 0) return r;
    const RemoteDeviceRecord* found = FindById(devices, id.c_str());
    if (!found) return -1;
    *entry = *found;
    return 0;
}

// Local channels below the device's input count are its own, so they have no remote source and
// give -1. Remote entries start after them: with 8 inputs, channel 10 is index 2.
int32_t CMatrixFunMdl::FindRemoteChannelSource(CDevice* device, int32_t channel, RemoteDeviceRecord* entry,
                                               int32_t* remoteChannel) {
    const int32_t inputs = VideoInputCount(device);
    if (channel < inputs) return -1;
    CConfigManagerForCall instance(m_context, device);
    if (instance.Result() != 0) return instance.Result();
    if (instance.Id() == 0) return QB_ERROR_NO_INSTANCE;
    std::vector<RemoteChannelRecord> channels;
    if (const int32_t r = GetRemoteChannelTable(device, channels, instance.Id()); r != 0) return r;
    const size_t index = static_cast<size_t>(channel - inputs);
    if (index >= channels.size()) return -1;
    *remoteChannel = channels[index].channel;
    return FindRemoteDevice(device, FixedText(channels[index].device), entry);
}
