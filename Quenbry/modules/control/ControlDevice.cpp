#include <cstring>

#include "AccessRecords.h"
#include "ControlDeviceRecords.h"
#include "modules/alarm/AlarmFunMdl.h"
#include "modules/control/ControlFunMdl.h"
#include "modules/log/LogFunMdl.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "core/Manager.h"
#include "ParamConvert.h"
#include "records/RecordTypeTable.h"
#include "recordUpdater/ReqRecordUpdater.h"
#include "recordUpdater/ReqRecordUpdaterFactoryInstance.h"

namespace {

constexpr int32_t kLastControlType = 35;
constexpr int32_t kConfirmEventCommand = 8;
constexpr int32_t kReleaseWaitMs = 1;

bool IsRecordCommand(int32_t type) {
    return (type >= RECORD_OPERATION_INSERT && type <= RECORD_OPERATION_CLEAR) || type == RECORD_OPERATION_INSERT_EX ||
           type == RECORD_OPERATION_UPDATE_EX;
}

// The record sets of which the module sends its own complete copy of the caller's record.
bool CopiesRecord(int32_t recordType) {
    return (recordType >= RECORD_TYPE_ACCESS_CONTROL_CARD && recordType <= RECORD_TYPE_HOLIDAY) ||
           recordType == RECORD_TYPE_ANNOUNCEMENT;
}

}  // namespace

int32_t CControlFunMdl::ControlDevice(CDevice* device, const void* input, void* output, int32_t waitMs) {
    if (!device || !m_manager->DeviceModule()->IsListed(device)) return QB_ERROR_INVALID_HANDLE;
    if (!input || static_cast<int32_t>(*static_cast<const uint32_t*>(input)) <= 0) return QB_ERROR_INVALID_PARAM;
    ControlDeviceInput local{sizeof(ControlDeviceInput), 0, nullptr};
    ParamConvertControlDeviceInput(static_cast<const ControlDeviceInput*>(input), &local);
    if (local.type < 0 || local.type > kLastControlType) return QB_ERROR_UNKNOWN_TYPE;
    if (IsRecordCommand(local.type)) return UpdateRecords(device, local.type, local.param, output, waitMs);
    CAlarmFunMdl* alarm = m_manager->AlarmModule();
    switch (local.type) {
    case QB_CTRL_START_ALARM_BELL: return alarm->StartAlarmBell(device, local.param, 0, waitMs);
    case QB_CTRL_STOP_ALARM_BELL: return alarm->StopAlarmBell(device, local.param, 0, waitMs);
    case kConfirmEventCommand: return ConfirmEvent(device, local.param, waitMs);
    case QB_CTRL_SET_ARM_MODE: return alarm->SetArmMode(device, local.param, 0, waitMs);
    case QB_CTRL_SET_BYPASS_MODE: return alarm->SetBypassMode(device, local.param, 0, waitMs);
    case QB_CTRL_SET_SUBSYSTEM_ACTIVE: return alarm->SetSubSystemActive(device, local.param, 0, waitMs);
    case QB_CTRL_SET_ALARM_OUT: return alarm->SetAlarmOut(device, local.param, 0, waitMs);
    case QB_CTRL_CLEAR_LOG: return m_manager->LogModule()->ClearLog(device, 0, waitMs);
    case QB_CTRL_SET_SILENT_ALARM: return alarm->SetSilentAlarm(device, 0, waitMs);
    case QB_CTRL_SET_ARM_MODE_EX: return alarm->SetArmModeEx(device, local.param, output, 0, waitMs);
    default: return kModuleNotBuilt;
    }
}

int32_t CControlFunMdl::UpdateRecords(CDevice* device, int32_t type, const void* param, void* output, int32_t waitMs) {
    const bool insert = type == RECORD_OPERATION_INSERT || type == RECORD_OPERATION_INSERT_EX;
    const bool carriesRecord = insert || type == RECORD_OPERATION_UPDATE || type == RECORD_OPERATION_UPDATE_EX;
    const auto* caller = static_cast<const RecordOperationParam*>(param);
    if (!caller || caller->dwSize == 0) return QB_ERROR_INVALID_PARAM;
    if (type == RECORD_OPERATION_INSERT &&
        (!output || static_cast<int32_t>(*static_cast<const uint32_t*>(output)) <= 0))
        return QB_ERROR_INVALID_PARAM;
    RecordOperationParam operation{sizeof(RecordOperationParam), 0, nullptr, 0};
    ParamConvertRecordOperation(caller, &operation);
    if ((type == RECORD_OPERATION_INSERT || type == RECORD_OPERATION_UPDATE) && !operation.Record)
        return QB_ERROR_INVALID_PARAM;

    CDeviceFunMdl* devices = m_manager->DeviceModule();
    CReqRecordUpdaterFactoryInstance instance;
    instance.SetParams(CReqEnvelope{device->SessionId(), m_manager->NextRequestId(), 0}, operation.RecordType);
    const int32_t created = devices->SendRequestAndWait(device, &instance, 0);
    if (created != 0) return created;
    const uint32_t updaterId = instance.ObjectId();

    // The device gets the module's own complete copy of the record, whatever version the
    // caller's record is.
    std::unique_ptr<AnyRecord> copy;
    if (carriesRecord && operation.Record && CopiesRecord(operation.RecordType)) {
        copy = NewRecord(operation.RecordType);
        if (!copy) {
            CReqRecordUpdaterDestroy destroy;
            destroy.SetEnvelope(CReqEnvelope{device->SessionId(), m_manager->NextRequestId(), updaterId});
            devices->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
            return QB_ERROR_RESULT_TOO_LARGE;
        }
        FindRecordType(operation.RecordType)->copy(operation.Record, copy.get());
        operation.Record = copy.get();
    }
    const uint8_t* attachment = nullptr;
    uint32_t attachmentLength = 0;
    if ((type == RECORD_OPERATION_INSERT_EX || type == RECORD_OPERATION_UPDATE_EX) &&
        operation.RecordType == RECORD_TYPE_ACCESS_CONTROL_CARD && operation.Record)
        attachment = CReqRecordUpdater::FingerprintAttachment(*static_cast<const RecordAccessControlCard*>(operation.Record),
                                                              attachmentLength);

    CReqRecordUpdater update;
    update.SetParams(CReqEnvelope{device->SessionId(), m_manager->NextRequestId(), updaterId}, operation, type);
    int32_t result = QB_ERROR_NOT_SUPPORTED;
    if (update.GetMethodName() && devices->IsMethodSupported(device, update.GetMethodName(), waitMs)) {
        result = devices->SendRequestAndWait(device, &update, waitMs, attachment, attachmentLength);
        if (result == 0 && insert && output) {
            ControlDeviceOutput source{};
            source.dwSize = sizeof(ControlDeviceOutput);
            source.RecNo = update.InsertedRecNo();
            source.Detail.dwSize = sizeof(ControlDeviceDetail);
            ParamConvertControlDeviceOutput(&source, static_cast<ControlDeviceOutput*>(output));
        }
    }
    CReqRecordUpdaterDestroy destroy;
    destroy.SetEnvelope(CReqEnvelope{device->SessionId(), m_manager->NextRequestId(), updaterId});
    devices->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
    return result;
}
