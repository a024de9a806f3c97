// Split modes, group counts and the sources of split windows.
#include <cstring>

#include "modules/matrix/MatrixFunMdl.h"
#include "modules/matrix/MatrixInstance.h"
#include "ParamConvert.h"
#include "VersionedCopy.h"
#include "core/RecordText.h"
#include "split/ReqSplitCounts.h"
#include "split/ReqSplitMode.h"
#include "split/ReqSplitSource.h"

namespace {

// The protocol number the device itself is reached with.
constexpr int32_t kOwnProtocolType = 2;

// Hands CopyRecordText both the field's size and the text's length, so the copy is bounded by the
// fixed record field and does not depend on a terminator in the source.
void PutText(char* field, size_t size, const std::string& text) { CopyRecordText(field, size, text.c_str(), text.size()); }

}  // namespace

// Both records must be present. The host's query is converted into a local one whose channel
// defaults to 0, and a split instance is opened for that channel. Only when the device answers 0
// are its mode and group converted back into the host's record, so on any failure the output is
// left unwritten.
int32_t CMatrixFunMdl::GetSplitMode(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input) || !HasRecord(output)) return QB_ERROR_INVALID_PARAM;
    SplitModeQuery query{sizeof(SplitModeQuery), 0};
    ParamConvertGetSplitModeIn(static_cast<const SplitModeQuery*>(input), &query);
    // The instance lives until the method returns and gives the request its Id. A nonzero Result()
    // means no instance was obtained, and that code goes back to the host unchanged.
    CSplitInstance instance(m_context, device, 0, ChannelInstanceParams<CSplitInstance>(query.nChannel));
    if (instance.Result() != 0) return instance.Result();
    CReqSplitGetMode request;
    request.SetEnvelope(Envelope(device, instance.Id()));
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result == 0) {
        const SplitModeInfo mode{sizeof(SplitModeInfo), request.Mode(), request.Group()};
        ParamConvertGetSplitModeOut(&mode, static_cast<SplitModeInfo*>(output));
    }
    return result;
}

// The mode and group come from the converted setting, with 0 for any field the host record does
// not carry. The output record must be present, but it is never written, and the device's reply
// code is the result.
int32_t CMatrixFunMdl::SetSplitMode(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input) || !HasRecord(output)) return QB_ERROR_INVALID_PARAM;
    SetSplitModeParam setting{sizeof(SetSplitModeParam), 0, 0, 0};
    ParamConvertSetSplitModeIn(static_cast<const SetSplitModeParam*>(input), &setting);
    CSplitInstance instance(m_context, device, 0, ChannelInstanceParams<CSplitInstance>(setting.nChannel));
    if (instance.Result() != 0) return instance.Result();
    CReqSplitSetMode request;
    request.SetParams(Envelope(device, instance.Id()), setting.nMode, setting.nGroup);
    return Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
}

// Unlike the other split calls, input and output are both optional. A null input queries channel 0
// with mode 1, the defaults set in query. A null output still sends the request and returns its
// code, but no count is copied.
int32_t CMatrixFunMdl::GetSplitGroupCount(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    SplitGroupCountQuery query{sizeof(SplitGroupCountQuery), 0, 1};
    if (input) ParamConvertSplitGroupCountIn(static_cast<const SplitGroupCountQuery*>(input), &query);
    CSplitInstance instance(m_context, device, 0, ChannelInstanceParams<CSplitInstance>(query.nChannel));
    if (instance.Result() != 0) return instance.Result();
    CReqSplitGetGroupCount request;
    request.SetParams(Envelope(device, instance.Id()), query.nMode);
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result == 0 && output) {
        const SplitGroupCountInfo count{sizeof(SplitGroupCountInfo), request.Count()};
        ParamConvertSplitGroupCountOut(&count, static_cast<SplitGroupCountInfo*>(output));
    }
    return result;
}

// Reads the source of window nWindow on the given channel. There are three successful outcomes: an
// invalid source, which yields only the enable flag; the device itself; or a remote device found
// through the configured remote list.
int32_t CMatrixFunMdl::GetSplitSource(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input) || !HasRecord(output)) return QB_ERROR_INVALID_PARAM;
    SplitSourceQuery query{sizeof(SplitSourceQuery), 0, 0};
    ParamConvertGetSplitSourceIn(static_cast<const SplitSourceQuery*>(input), &query);
    CSplitInstance instance(m_context, device, 0, ChannelInstanceParams<CSplitInstance>(query.nChannel));
    if (instance.Result() != 0) return instance.Result();
    CReqSplitGetSource request;
    request.SetParams(Envelope(device, instance.Id()), query.nWindow);
    int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result != 0) return result;

    const SplitSource& source = request.Source();
    // Value-initialised, so any field a branch does not set reaches the host as zero. For example,
    // nDefinition stays 0 when the source is the device itself.
    SplitSourceInfo info{};
    info.dwSize = sizeof info;
    RemoteChannelInfo& out = info.stuSource;
    out.dwSize = sizeof out;
    out.bEnable = source.enable;
    auto* host = static_cast<SplitSourceInfo*>(output);
    // A source flagged as not valid is still a success. The host gets the sizes and bEnable, and
    // every other field is zero.
    if (!source.valid) {
        ParamConvertGetSplitSourceOut(&info, host);
        return 0;
    }
    if (source.deviceKind == 0) {
        // The device itself: the session's own address and account. The record goes to the
        // host only; it is never written to the log.
        out.nRemoteChannel = source.videoChannel;
        out.nStreamType = source.videoStream;
        out.nProtocolType = kOwnProtocolType;
        PutText(out.szAddress, sizeof out.szAddress, device->Address());
        out.nPort = device->Port();
        PutText(out.szUserName, sizeof out.szUserName, device->UserName());
        PutText(out.szPassword, sizeof out.szPassword, device->Password());
        // Only this branch fills nVideoInputChannels and the stream type. The remote branch fills
        // nDefinition instead.
        out.nVideoInputChannels = VideoInputCount(device);
        ParamConvertGetSplitSourceOut(&info, host);
        return 0;
    }
    // With a device name, the remote device is looked up by that name and the channel stays the
    // source's videoChannel. With an empty name, the remote device is found from the video
    // channel, and the lookup may replace channel through its last argument.
    RemoteDeviceRecord entry{};
    int32_t channel = source.videoChannel;
    if (source.device[0] != '\0')
        result = FindRemoteDevice(device, source.device, &entry);
    else
        result = FindRemoteChannelSource(device, source.videoChannel, &entry, &channel);
    // A failed lookup returns its code before anything is converted, so the host record is not
    // written.
    if (result != 0) return result;
    PutText(out.szAddress, sizeof out.szAddress, FixedText(entry.address));
    PutText(out.szUserName, sizeof out.szUserName, FixedText(entry.userName));
    PutText(out.szPassword, sizeof out.szPassword, FixedText(entry.password));
    out.nPort = entry.port;
    out.nDefinition = entry.definition;
    out.nProtocolType = entry.protocolType;
    out.nRemoteChannel = channel;
    ParamConvertGetSplitSourceOut(&info, host);
    return 0;
}

// Writes the source of one window and then sends a second request, CReqSplitSaveSources, on the
// same instance. That request goes out only after the first one answered 0, and its code becomes
// the result.
int32_t CMatrixFunMdl::SetSplitSource(CDevice* device, const void* input, void* /*output*/) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input)) return QB_ERROR_INVALID_PARAM;
    SetSplitSourceParam setting{};
    setting.dwSize = sizeof setting;
    // The inner record's size is set as well as the outer one, so the converter sees the local
    // layout of both before it copies the host's fields.
    setting.stuSource.dwSize = sizeof(RemoteChannelInfo);
    ParamConvertSetSplitSourceIn(static_cast<const SetSplitSourceParam*>(input), &setting);
    // A negative channel is refused before any instance is opened. The other split calls pass the
    // channel on unchecked.
    if (setting.nChannel < 0) return QB_ERROR_INVALID_PARAM;
    CSplitInstance instance(m_context, device, 0, ChannelInstanceParams<CSplitInstance>(setting.nChannel));
    if (instance.Result() != 0) return instance.Result();
    CReqSplitSetSource request;
    request.SetParams(Envelope(device, instance.Id()), setting.nWindow, setting.stuSource);
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result != 0) return result;
    CReqSplitSaveSources save;
    save.SetEnvelope(Envelope(device, instance.Id()));
    return Dispatch()->SendRequestAndWait(device, &save, kDefaultWait);
}
