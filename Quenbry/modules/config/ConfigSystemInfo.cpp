// QB_QuerySystemInfo, whose info types are capability queries of several modules, and
// QB_QueryNewSystemInfo, which hands the caller the raw answer to a method it names.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "MatrixRecords.h"
#include "PtzRecords.h"
#include "VersionedCopy.h"
#include "core/ModuleContext.h"
#include "core/ReqNamedDestroy.h"
#include "core/ReqChannelFactoryInstance.h"
#include "core/ReqNamedGetCaps.h"
#include "device/DeviceFunMdl.h"
#include "modules/access/AccessFunMdl.h"
#include "modules/alarm/AlarmFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "modules/config/StateBuffer.h"
#include "modules/files/FileManagerFunMdl.h"
#include "modules/log/LogFunMdl.h"
#include "modules/matrix/MatrixFunMdl.h"
#include "modules/ptz/PTZFunMdl.h"

namespace {

// A field is copied only when both records' dwSize cover its end; otherwise the destination keeps
// its value.
template <class R, class F>
void CopyCovered(const R* source, R* destination, F R::*field) {
    const size_t end = reinterpret_cast<const char*>(&(destination->*field)) - reinterpret_cast<const char*>(destination) + sizeof(F);
    if (source->dwSize >= end && destination->dwSize >= end) destination->*field = source->*field;
}

// What a buffer of each info type must hold at least: one item, the value or the record; 0
// where the record is another module's own.
constexpr int32_t kNeededSize[] = {
    sizeof(QB_PtzNamedItem),     sizeof(QB_PtzNamedItem),   sizeof(QB_PtzNamedItem),  sizeof(int32_t),
    sizeof(QB_PtzProtocolCaps),  sizeof(QB_AccessControlCaps), sizeof(QB_AlarmCaps),  sizeof(QB_EventManagerCaps),
    sizeof(QB_SpeakCaps),        sizeof(QB_FileManagerCaps), sizeof(QB_LogCaps),       sizeof(QB_ExAlarmBoxCaps),
    sizeof(QB_ExAlarmCaps)};
// The table is indexed by nType, so it needs exactly one entry for each type up to
// QB_SYSINFO_EX_ALARM_CAPS.
static_assert(std::size(kNeededSize) == QB_SYSINFO_EX_ALARM_CAPS + 1);

// The speak capability record's whole size, which that type reports whatever the caller's.
constexpr int32_t kSpeakCapsLength = 8392;
// The longest service part a capability method name may have.
constexpr size_t kServiceNameMax = 259;

// A PTZ list or the protocol capabilities, on a "ptz" instance made for the call.
template <class Query>
int32_t OnPtzInstance(CPTZFunMdl* ptz, CDevice* device, int32_t channel, Query&& query) {
    // created is filled by CreateInstance but not consulted; only objectId decides whether the
    // query runs.
    int32_t created = 0;
    const uint32_t objectId = ptz->CreateInstance(device, channel, &created);
    // With no instance the query is not run and nothing is destroyed.
    if (objectId == 0) return QB_ERROR_NO_INSTANCE;
    const int32_t result = query(objectId);
    // The instance is destroyed whatever the query returned, and its result is passed on
    // afterwards.
    ptz->DestroyInstance(device, objectId);
    return result;
}

// Services whose instances are made with ".factory.create" rather than ".factory.instance".
bool CreatesWithFactoryCreate(const std::string& service) {
    static const char* const kServices[] = {"BurnerSession", "workDirectory", "mediaFile",   "mediaFileFind",
                                            "mediaFileReader", "fileStream", "devVideoDec", "devAudioDecode",
                                            "Proxy",           "RecordFinder"};
    // Matching is exact and case-sensitive; every other service takes ".factory.instance".
    return std::any_of(std::begin(kServices), std::end(kServices), [&](const char* s) { return service == s; });
}

}  // namespace

int32_t CConfigFunMdl::QuerySystemInfo(CDevice* device, void* record) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!record) return QB_ERROR_INVALID_PARAM;
    auto* caller = static_cast<QB_SystemInfoCaps*>(record);
    QB_SystemInfoCaps local{};
    local.dwSize = sizeof local;
    CopyCovered(caller, &local, &QB_SystemInfoCaps::nType);
    CopyCovered(caller, &local, &QB_SystemInfoCaps::bChannelValid);
    CopyCovered(caller, &local, &QB_SystemInfoCaps::nChannel);
    CopyCovered(caller, &local, &QB_SystemInfoCaps::nWaitMs);
    CopyCovered(caller, &local, &QB_SystemInfoCaps::pBuffer);
    CopyCovered(caller, &local, &QB_SystemInfoCaps::nBufferSize);
    if (!local.pBuffer || local.nBufferSize <= 0) return QB_ERROR_INVALID_PARAM;
    // Types from QB_SYSINFO_PTZ_PRESETS through QB_SYSINFO_EX_ALARM_CAPS pass, which is also the
    // range kNeededSize covers.
    if (local.nType < QB_SYSINFO_PTZ_PRESETS || local.nType > QB_SYSINFO_EX_ALARM_CAPS) return QB_ERROR_INVALID_PARAM;
    void* buffer = local.pBuffer;
    const int32_t size = local.nBufferSize;
    const int32_t wait = local.nWaitMs;
    // The display-source type needs room for a single value; every other type needs a record whose
    // leading dwSize lies within the buffer.
    if (local.nType == QB_SYSINFO_DISPLAY_SOURCES ? !ValueFits(buffer, size) : !RecordFits(buffer, size)) {
        // On a buffer that is too small, the caller learns the least size for its type. Example:
        // an alarm-caps query with a 2-byte buffer gets sizeof(QB_AlarmCaps) back.
        local.nReturnedLength = kNeededSize[local.nType];
        if (local.nReturnedLength > 0) CopyCovered(&local, caller, &QB_SystemInfoCaps::nReturnedLength);
        return QB_ERROR_INVALID_PARAM;
    }
    // Every type up to QB_SYSINFO_PTZ_PROTOCOL_CAPS needs a valid channel.
    if (local.nType <= QB_SYSINFO_PTZ_PROTOCOL_CAPS && !local.bChannelValid) return QB_ERROR_INVALID_PARAM;

    auto* ptz = static_cast<CPTZFunMdl*>(m_context->Module(kSlotPTZ));
    auto* access = static_cast<CAccessFunMdl*>(m_context->Module(kSlotAccess));
    CAlarmFunMdl* alarm = static_cast<CAlarmFunMdl*>(m_context->Module(kSlotAlarm));
    // Unless a case below sets it, the reported length is what LeadingSize gives for the caller's
    // buffer.
    int32_t returned = static_cast<int32_t>(LeadingSize(buffer, size));
    // A type without a case ends with QB_ERROR_INVALID_PARAM.
    int32_t result = QB_ERROR_INVALID_PARAM;
    switch (local.nType) {
    case QB_SYSINFO_PTZ_PRESETS:
    case QB_SYSINFO_PTZ_TOURS:
    case QB_SYSINFO_PTZ_PATTERNS:
        result = OnPtzInstance(ptz, device, local.nChannel, [&](uint32_t objectId) {
            std::vector<PtzListEntry> list;
            // The PTZ queries wait kDefaultWait rather than the caller's nWaitMs.
            const int32_t got =
                local.nType == QB_SYSINFO_PTZ_PRESETS ? ptz->GetPresets(device, list, objectId, kDefaultWait)
                : local.nType == QB_SYSINFO_PTZ_TOURS ? ptz->GetTours(device, list, objectId, kDefaultWait)
                                                      : ptz->GetPatterns(device, list, objectId, kDefaultWait);
            if (got != 0) return got;
            const uint32_t stride = ItemStride(buffer, size);
            StampItems(buffer, size, stride);
            // Entries beyond the slots that fit are dropped. Example: 10 presets into a 200-byte
            // buffer with a stride of 48 write 4 and report 192.
            const size_t count = std::min(list.size(), static_cast<size_t>(size) / stride);
            for (size_t i = 0; i < count; ++i) {
                // Each entry first becomes a current-layout item and is then converted into the
                // caller's slot at its stride.
                PtzNamedItem item{sizeof(PtzNamedItem), list[i].index, {}};
                CopyTextField(item.szName, list[i].name);
                CopyItemInSlots(&item, sizeof item, static_cast<char*>(buffer) + size_t{stride} * i, stride,
                                &ParamConvertPtzNamedItem);
            }
            returned = static_cast<int32_t>(count * stride);
            return 0;
        });
        break;
    case QB_SYSINFO_DISPLAY_SOURCES: {
        SplitCaps caps{};
        auto* matrix = static_cast<CMatrixFunMdl*>(m_context->Module(kSlotMatrix));
        result = matrix->GetSplitCaps(device, local.nChannel, &caps);
        // The value is written only on success, but the length is set either way; a failure
        // returns before that length is used.
        if (result == 0) WriteValue(buffer, caps.displaySources);
        returned = sizeof(int32_t);
        break;
    }
    case QB_SYSINFO_PTZ_PROTOCOL_CAPS:
        // A negative channel is refused even when it is flagged valid.
        if (local.nChannel < 0) return QB_ERROR_INVALID_PARAM;
        result = OnPtzInstance(ptz, device, local.nChannel, [&](uint32_t objectId) {
            return ptz->GetProtocolCaps(device, static_cast<PtzProtocolCaps*>(buffer), objectId, kDefaultWait);
        });
        break;
    case QB_SYSINFO_ACCESS_CONTROL_CAPS: result = alarm->GetAccessControlManagerCaps(device, buffer, 0, wait); break;
    case QB_SYSINFO_ALARM_CAPS: result = alarm->GetAlarmCaps(device, buffer, 0, wait); break;
    case QB_SYSINFO_EVENT_MANAGER_CAPS: result = alarm->GetEventManagerCaps(device, buffer, 0, wait); break;
    case QB_SYSINFO_SPEAK_CAPS:
        result = access->GetSpeakCaps(device, buffer, wait);
        // This type reports kSpeakCapsLength whatever the buffer's own size.
        returned = kSpeakCapsLength;
        break;
    case QB_SYSINFO_FILE_MANAGER_CAPS:
        result = static_cast<CFileManagerFunMdl*>(m_context->Module(kSlotFileManager))->GetCaps(device, buffer, 0, wait);
        break;
    case QB_SYSINFO_LOG_CAPS: result = static_cast<CLogFunMdl*>(m_context->Module(kSlotLog))->GetLogCaps(device, buffer, 0, wait); break;
    case QB_SYSINFO_EX_ALARM_BOX_CAPS:
        // Without a channel the first box is asked, and the caller is told so.
        if (!local.bChannelValid) {
            local.nChannel = 0;
            CopyCovered(&local, caller, &QB_SystemInfoCaps::nChannel);
        }
        result = alarm->GetExAlarmBoxCaps(device, buffer, 0, local.nChannel, wait);
        break;
    case QB_SYSINFO_EX_ALARM_CAPS: result = alarm->GetExAlarmCaps(device, buffer, 0, wait); break;
    default: break;
    }
    // On failure nReturnedLength is not written back.
    if (result != 0) return result;
    local.nReturnedLength = returned;
    CopyCovered(&local, caller, &QB_SystemInfoCaps::nReturnedLength);
    return 0;
}

// Sends the method the caller names and copies the device's raw reply into pBuffer, returning the
// send's code.
int32_t CConfigFunMdl::QueryNewSystemInfo(CDevice* device, void* record) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!record) return QB_ERROR_INVALID_PARAM;
    const auto* caller = static_cast<const QB_NewSystemInfoParam*>(record);
    QB_NewSystemInfoParam local{sizeof(QB_NewSystemInfoParam), nullptr, 0, nullptr, 0, 0};
    CopyCovered(caller, &local, &QB_NewSystemInfoParam::szMethod);
    CopyCovered(caller, &local, &QB_NewSystemInfoParam::nChannel);
    CopyCovered(caller, &local, &QB_NewSystemInfoParam::pBuffer);
    CopyCovered(caller, &local, &QB_NewSystemInfoParam::nBufferSize);
    CopyCovered(caller, &local, &QB_NewSystemInfoParam::nWaitMs);
    // A missing or empty method name, or a missing buffer, is refused before the device is asked.
    if (!local.szMethod || local.szMethod[0] == '\0' || !local.pBuffer || local.nBufferSize <= 0)
        return QB_ERROR_INVALID_PARAM;

    std::string method = local.szMethod;
    // The device's method list is loaded for the method, but its answer stops nothing: the host
    // is logged in with the device's own credentials and may ask whatever the device answers.
    if (method == "RecordFinder.getCaps") {
        // RecordFinder.getCaps is sent without an instance of its own, on the given channel.
        Methods()->IsMethodSupported(device, method.c_str(), local.nWaitMs);
        CReqNamedGetCaps caps(method.c_str());
        caps.SetParams(Envelope(device), local.nChannel);
        return Dispatch()->SendRequestAndCopyReply(device, &caps, local.pBuffer, local.nBufferSize, local.nWaitMs);
    }
    // The Ex form is asked for under the plain caps name.
    if (method == "devVideoAnalyse.getCapsEx") method = "devVideoAnalyse.getCaps";
    const size_t dot = method.find('.');
    // The part before the first dot names the service. Example: "mediaFile.getCaps" gives
    // "mediaFile"; "getCaps", ".getCaps" or a service longer than kServiceNameMax gives
    // QB_ERROR_UNKNOWN_TYPE.
    if (dot == std::string::npos || dot == 0 || dot > kServiceNameMax) return QB_ERROR_UNKNOWN_TYPE;
    Methods()->IsMethodSupported(device, method.c_str(), local.nWaitMs);

    CReqNamedGetCaps caps(method.c_str());
    const std::string service = method.substr(0, dot);
    // Example: "mediaFile" is created with "mediaFile.factory.create", and "devVideoAnalyse" with
    // "devVideoAnalyse.factory.instance".
    const std::string factory = service + (CreatesWithFactoryCreate(service) ? ".factory.create" : ".factory.instance");
    CReqChannelFactoryInstance create(factory.c_str());
    create.SetParams(Envelope(device), local.nChannel);
    const int32_t created = Dispatch()->SendRequestAndWait(device, &create, local.nWaitMs);
    // A failed create returns at once, and since no instance exists, no destroy is sent.
    if (created != 0) return created;
    // The caps request goes to the instance just created, through its object id.
    caps.SetParams(Envelope(device, create.ObjectId()), local.nChannel);
    const int32_t result =
        Dispatch()->SendRequestAndCopyReply(device, &caps, local.pBuffer, local.nBufferSize, local.nWaitMs);
    CReqNamedDestroy destroy((service + ".destroy").c_str());
    destroy.SetEnvelope(Envelope(device, create.ObjectId()));
    // The destroy waits kReleaseWaitMs and its result is ignored; the caller gets the caps result.
    Dispatch()->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
    return result;
}
