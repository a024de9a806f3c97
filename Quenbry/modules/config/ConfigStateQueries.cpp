// The state and system-information dispatchers: each type selects one operation and the
// caller's buffer receives its record. The alarm host's types are the alarm module's.
#include <cstddef>
#include <cstring>

#include "ControlRecords.h"
#include "core/Manager.h"
#include "device/DeviceFunMdl.h"
#include "modules/access/AccessFunMdl.h"
#include "modules/alarm/AlarmFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "modules/files/FileManagerFunMdl.h"
#include "modules/log/LogFunMdl.h"

namespace {

// Copies one field only when both records' dwSize reach past its end, so neither record is read or
// written beyond its declared size. Example: a 4-byte field at offset 8 ends at 12; a record with
// dwSize 8 takes no part.
template <class R, class F>
void CopyCovered(const R* source, R* destination, F R::*field) {
    const size_t end = reinterpret_cast<const char*>(&(destination->*field)) - reinterpret_cast<const char*>(destination) + sizeof(F);
    if (source->dwSize >= end && destination->dwSize >= end) destination->*field = source->*field;
}

// A record buffer: its dwSize at least 1 and not beyond the buffer.
bool RecordFits(const void* buffer, int32_t size) {
    // A buffer smaller than the size word cannot hold a header. Example: size 16 with a claimed
    // dwSize of 24 fails, and so does a claimed dwSize of 0.
    if (size < static_cast<int32_t>(sizeof(uint32_t))) return false;
    uint32_t claimed = 0;
    std::memcpy(&claimed, buffer, sizeof claimed);
    return claimed >= 1 && claimed <= static_cast<uint32_t>(size);
}

// The wireless peripherals' count and list go through local records of the current layout.
int32_t QueryCodeIDCount(CConfigFunMdl* config, CDevice* device, void* buffer, int32_t size, int32_t timeout) {
    if (!RecordFits(buffer, size)) return QB_ERROR_INVALID_PARAM;
    int32_t total = 0;
    if (const int32_t result = config->GetCodeIDCount(device, 0, total, timeout)) return result;
    // total comes from the device into a current-layout record, which is then converted into
    // whatever layout the caller's dwSize declares.
    const LowRateWPANCodeIDNum local{sizeof(LowRateWPANCodeIDNum), total};
    ParamConvertLowRateWPANCodeIDNum(&local, static_cast<LowRateWPANCodeIDNum*>(buffer));
    return 0;
}

int32_t QueryCodeIDList(CConfigFunMdl* config, CDevice* device, void* buffer, int32_t size, int32_t timeout) {
    if (!RecordFits(buffer, size)) return QB_ERROR_INVALID_PARAM;
    auto* caller = static_cast<LowRateWPANCodeIDListQuery*>(buffer);
    LowRateWPANCodeIDListQuery local{sizeof(LowRateWPANCodeIDListQuery), 0, 0, 0, nullptr};
    // This first conversion reads the caller's list pointer and bounds into the current layout;
    // the second one copies the answer back.
    ParamConvertLowRateWPANCodeIDList(caller, &local);
    // The list is written into the caller's pInfos, so without it there is nowhere to put the
    // answer.
    if (!local.pInfos) return QB_ERROR_INVALID_PARAM;
    if (const int32_t result = config->GetCodeIDList(device, 0, local, timeout)) return result;
    ParamConvertLowRateWPANCodeIDList(&local, caller);
    return 0;
}

}  // namespace

// Picks one state operation by nType, reading the caller's input and output records field by field
// through their dwSize and writing the returned length back the same way.
int32_t CConfigFunMdl::QueryState(CDevice* device, const void* input, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return QB_ERROR_INVALID_PARAM;
    // The local records carry this build's sizes and zeroed fields, so a field the caller's record
    // is too short to hold stays 0 or null.
    QB_QueryStateParam in{sizeof(QB_QueryStateParam), 0, nullptr};
    const auto* callerIn = static_cast<const QB_QueryStateParam*>(input);
    CopyCovered(callerIn, &in, &QB_QueryStateParam::nType);
    CopyCovered(callerIn, &in, &QB_QueryStateParam::pParam);
    QB_QueryStateResult out{sizeof(QB_QueryStateResult), nullptr, 0, 0};
    auto* callerOut = static_cast<QB_QueryStateResult*>(output);
    CopyCovered(callerOut, &out, &QB_QueryStateResult::pBuffer);
    CopyCovered(callerOut, &out, &QB_QueryStateResult::nBufferSize);
    if (!out.pBuffer || out.nBufferSize <= 0) return QB_ERROR_INVALID_PARAM;
    // Types 1 to 36 pass except 5.
    if (in.nType <= 0 || in.nType == 5 || in.nType > 36) return QB_ERROR_UNKNOWN_TYPE;

    CAlarmFunMdl* alarm = m_manager->AlarmModule();
    auto* access = static_cast<CAccessFunMdl*>(m_manager->Module(kSlotAccess));
    // Any passing type without a case below ends with kModuleNotBuilt.
    int32_t result = kModuleNotBuilt;
    switch (in.nType) {
    // Only the two wireless types below also receive nBufferSize; the access and alarm handlers
    // get just the buffer.
    case QB_STATE_DOOR_STATUS: result = access->GetDoorStatus(device, out.pBuffer, 0, timeout); break;
    case QB_STATE_LOCK_VERSION: result = access->GetLockVersion(device, in.pParam, out.pBuffer, timeout); break;
    case QB_STATE_DOOR_WORK_MODE: result = access->GetDoorWorkMode(device, out.pBuffer, 0, timeout); break;
    case QB_STATE_WPAN_COUNT: result = QueryCodeIDCount(this, device, out.pBuffer, out.nBufferSize, timeout); break;
    case QB_STATE_WPAN_LIST: result = QueryCodeIDList(this, device, out.pBuffer, out.nBufferSize, timeout); break;
    case QB_STATE_ALARM_CHANNELS: result = alarm->GetChannelsState(device, out.pBuffer, 0, timeout); break;
    case QB_STATE_EX_ALARM_CHANNELS: result = alarm->GetExAlarmChannels(device, out.pBuffer, 0, timeout); break;
    case QB_STATE_BYPASS_MODE: result = alarm->GetBypassMode(device, out.pBuffer, 0, timeout); break;
    case QB_STATE_ALARM_KEYBOARDS:
        result = alarm->GetCommPortDeviceCount(device, out.pBuffer, 22, 0, timeout);
        break;
    case QB_STATE_ACTIVATED_AREAS: result = alarm->GetActivateDefenceArea(device, out.pBuffer, 0, timeout); break;
    case QB_STATE_SUBSYSTEM_ACTIVE: result = alarm->GetSubSystemActiveStatus(device, out.pBuffer, 0, timeout); break;
    case QB_STATE_SUBSYSTEMS: result = alarm->GetSubSystem(device, out.pBuffer, 0, timeout); break;
    case QB_STATE_FAULTS: result = alarm->GetFaultState(device, in.pParam, out.pBuffer, 0, timeout); break;
    case QB_STATE_DEFENCE: result = alarm->GetDefenceState(device, in.pParam, out.pBuffer, 0, timeout); break;
    default: break;
    }
    // On failure the caller's output record is left as it was.
    if (result != 0) return result;
    out.nReturnedLength = 0;
    // nReturnedLength reaches the caller only if its output record is long enough to carry it.
    CopyCovered(&out, callerOut, &QB_QueryStateResult::nReturnedLength);
    return 0;
}

// One record carries both the request and the answer, and the wait comes from the caller's
// nWaitMs.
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
    // Types 0 to 12 pass; one without a case below ends with kModuleNotBuilt.
    if (local.nType < 0 || local.nType > 12) return QB_ERROR_INVALID_PARAM;

    CAlarmFunMdl* alarm = m_manager->AlarmModule();
    // The buffer's own leading size word, which must lie from 1 to nBufferSize, is the length
    // reported on success. Example: dwSize 200 in a 256-byte buffer reports 200.
    const int32_t size = static_cast<int32_t>(*static_cast<const uint32_t*>(local.pBuffer));
    if (size < 1 || size > local.nBufferSize) return QB_ERROR_INVALID_PARAM;
    int32_t result = kModuleNotBuilt;
    auto* access = static_cast<CAccessFunMdl*>(m_manager->Module(kSlotAccess));
    switch (local.nType) {
    case QB_SYSINFO_SPEAK_CAPS: result = access->GetSpeakCaps(device, local.pBuffer, local.nWaitMs); break;
    case QB_SYSINFO_ALARM_CAPS: result = alarm->GetAlarmCaps(device, local.pBuffer, 0, local.nWaitMs); break;
    case QB_SYSINFO_EX_ALARM_BOX_CAPS:
        // Without a valid channel, channel 0 is asked, and the caller's nChannel is set to 0 so it
        // can see which one.
        if (!local.bChannelValid) {
            local.nChannel = 0;
            CopyCovered(&local, caller, &QB_SystemInfoCaps::nChannel);
        }
        result = alarm->GetExAlarmBoxCaps(device, local.pBuffer, 0, local.nChannel, local.nWaitMs);
        break;
    case QB_SYSINFO_EX_ALARM_CAPS: result = alarm->GetExAlarmCaps(device, local.pBuffer, 0, local.nWaitMs); break;
    case QB_SYSINFO_FILE_MANAGER_CAPS:
        result = static_cast<CFileManagerFunMdl*>(m_manager->Module(kSlotFileManager))
                     ->GetCaps(device, local.pBuffer, 0, local.nWaitMs);
        break;
    case QB_SYSINFO_LOG_CAPS:
        result = m_manager->LogModule()->GetLogCaps(device, local.pBuffer, 0, local.nWaitMs);
        break;
    default: break;
    }
    if (result != 0) return result;
    local.nReturnedLength = size;
    CopyCovered(&local, caller, &QB_SystemInfoCaps::nReturnedLength);
    return 0;
}
