/*
 * Dispatches the control command. The caller's input is converted to a local record and its type
 * is checked against the known range. Record operations go to UpdateRecords, which runs on a
 * record updater instance. Device actions either run here or go to the alarm, access, talk, log or
 * config modules. The reboot, shutdown and record paths each create a device-side object, send on
 * it and destroy it. The destroy is sent whatever the command's outcome, and the command's own
 * result is returned.
 */
#include <cstddef>
#include <cstring>

#include "AccessRecords.h"
#include "ControlDeviceRecords.h"
#include "modules/access/AccessFunMdl.h"
#include "modules/alarm/AlarmFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "modules/log/LogFunMdl.h"
#include "modules/talk/TalkFunMdl.h"
#include "core/ReqGeneric.h"
#include "generic/GenericConverters.h"
#include "magicBox/ReqMagicBoxMaintenance.h"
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

// Types above this are refused before dispatch. Types in range with no case fall to the switch's
// default, so they get the same error.
constexpr int32_t kLastControlType = 35;

// These types go to UpdateRecords before the switch, so the switch never sees them.
bool IsRecordCommand(int32_t type) {
    return (type >= RECORD_OPERATION_INSERT && type <= RECORD_OPERATION_CLEAR) || type == RECORD_OPERATION_INSERT_EX ||
           type == RECORD_OPERATION_UPDATE_EX;
}

// The record sets of which the module sends its own complete copy of the caller's record.
bool CopiesRecord(int32_t recordType) {
    // The card to holiday types are taken as one contiguous range, plus the announcement type.
    return (recordType >= RECORD_TYPE_ACCESS_CONTROL_CARD && recordType <= RECORD_TYPE_HOLIDAY) ||
           recordType == RECORD_TYPE_ANNOUNCEMENT;
}

}  // namespace

int32_t CControlFunMdl::ControlDevice(CDevice* device, const void* input, void* output, int32_t waitMs) {
    if (!device || !Devices()->IsListed(device)) return QB_ERROR_INVALID_HANDLE;
    // The first word is the caller's dwSize, read as signed. A value of 0x80000000 or above is
    // therefore refused: 0xFFFFFFFF reads as -1.
    if (!input || static_cast<int32_t>(*static_cast<const uint32_t*>(input)) <= 0) return QB_ERROR_INVALID_PARAM;
    ControlDeviceInput local{sizeof(ControlDeviceInput), 0, nullptr};
    // The conversion fills the local record only as far as the caller's reaches. If it stops
    // short, the type stays 0 and the param stays null.
    ParamConvertControlDeviceInput(static_cast<const ControlDeviceInput*>(input), &local);
    if (local.type < 0 || local.type > kLastControlType) return QB_ERROR_UNKNOWN_TYPE;
    if (IsRecordCommand(local.type)) return UpdateRecords(device, local.type, local.param, output, waitMs);
    CAlarmFunMdl* alarm = m_manager->AlarmModule();
    auto* access = static_cast<CAccessFunMdl*>(m_manager->Module(kSlotAccess));
    auto* talk = static_cast<CTalkFunMdl*>(m_manager->Module(kSlotTalk));
    void* param = local.param;
    switch (local.type) {
    case QB_CTRL_REBOOT: return RebootOrShutdown(device, false, waitMs);
    case QB_CTRL_SHUTDOWN: return RebootOrShutdown(device, true, waitMs);
    case QB_CTRL_RESTORE_CONFIG: return RestoreConfig(device, param, waitMs);
    case QB_CTRL_SPEAK_START_PLAY:
    // Start and stop share one handler, which tells them apart by the type. Only this pair and the
    // extended arm mode receive the output record.
    case QB_CTRL_SPEAK_STOP_PLAY: return SpeakPlay(device, local.type, param, output, waitMs);
    case QB_CTRL_START_ALARM_BELL: return alarm->StartAlarmBell(device, param, 0, waitMs);
    case QB_CTRL_STOP_ALARM_BELL: return alarm->StopAlarmBell(device, param, 0, waitMs);
    case QB_CTRL_OPEN_DOOR: return OpenDoor(device, param, waitMs);
    case QB_CTRL_CONFIRM_EVENT: return ConfirmEvent(device, param, waitMs);
    case QB_CTRL_CLEAR_LOG: return static_cast<CLogFunMdl*>(m_manager->Module(kSlotLog))->ClearLog(device, 0, waitMs);
    case QB_CTRL_SET_ARM_MODE: return alarm->SetArmMode(device, param, 0, waitMs);
    case QB_CTRL_SET_BYPASS_MODE: return alarm->SetBypassMode(device, param, 0, waitMs);
    case QB_CTRL_CLOSE_DOOR: return access->CloseDoor(device, param, 0, waitMs);
    case QB_CTRL_SET_SUBSYSTEM_ACTIVE: return alarm->SetSubSystemActive(device, param, 0, waitMs);
    case QB_CTRL_SET_ALARM_OUT: return alarm->SetAlarmOut(device, param, 0, waitMs);
    case QB_CTRL_REFUSE_CALL: return talk->RefuseCall(device, param, waitMs);
    case QB_CTRL_SET_SILENT_ALARM: return alarm->SetSilentAlarm(device, 0, waitMs);
    case QB_CTRL_CAPTURE_FINGERPRINT: return access->CaptureFingerprint(device, param, 0, waitMs);
    case QB_CTRL_SET_ARM_MODE_EX: return alarm->SetArmModeEx(device, param, output, 0, waitMs);
    case QB_CTRL_WPAN_REMOVE:
    case QB_CTRL_WPAN_MODIFY:
    case QB_CTRL_WPAN_ADD:
    // All four wireless commands share one handler and pass it the type to tell them apart.
    case QB_CTRL_WPAN_REMOVE_ALL: return WirelessDevice(device, local.type, param, waitMs);
    case QB_CTRL_SPEAK_UPDATE_FILES: return SpeakUpdateFiles(device, param, waitMs);
    case QB_CTRL_SET_DOOR_WORK_MODE: return access->SetDoorWorkMode(device, param, waitMs);
    case QB_CTRL_CABIN_LED_SYNC_TIME: return access->CabinLedSyncTime(device, param, waitMs);
    case QB_CTRL_CABIN_LED_PLAY: return access->CabinLedPlayControl(device, param, waitMs);
    case QB_CTRL_CABIN_LED_CONTENT: return access->CabinLedModifyContent(device, param, waitMs);
    case QB_CTRL_REMOTE_TALK_CONTROL: return talk->RemoteTalkControl(device, param, waitMs);
    case QB_CTRL_DELIVERY_FILE: return DeliveryFile(device, param, waitMs);
    default: return QB_ERROR_UNKNOWN_TYPE;
    }
}

// The magic box instance is created with the default wait, not the caller's. Only the reboot or
// shutdown itself uses waitMs.
int32_t CControlFunMdl::RebootOrShutdown(CDevice* device, bool shutdown, int32_t waitMs) {
    CReqMagicBoxFactoryInstance2 instance;
    instance.SetEnvelope(Envelope(device, 0));
    // A send that succeeds but yields object id 0 also counts as no instance. Nothing was made in
    // that case, so nothing is destroyed.
    if (Devices()->SendRequestAndWait(device, &instance, kDefaultWait) != 0 || instance.ObjectId() == 0)
        return QB_ERROR_NO_INSTANCE;
    const uint32_t objectId = instance.ObjectId();
    int32_t result = 0;
    if (shutdown) {
        CReqMagicBoxShutdown request;
        request.SetEnvelope(Envelope(device, objectId));
        result = Devices()->SendRequestAndWait(device, &request, waitMs);
    } else {
        CReqMagicBoxReboot request;
        request.SetEnvelope(Envelope(device, objectId));
        result = Devices()->SendRequestAndWait(device, &request, waitMs);
    }
    // The instance is destroyed after either command, whether it succeeded or not. The destroy's
    // own result is dropped, so the caller sees the command's result.
    CReqMagicBoxDestroy2 destroy;
    destroy.SetEnvelope(Envelope(device, objectId));
    Devices()->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
    return result;
}

int32_t CControlFunMdl::RestoreConfig(CDevice* device, const void* param, int32_t waitMs) {
    if (!param) return QB_ERROR_INVALID_PARAM;
    auto* config = static_cast<CConfigFunMdl*>(m_manager->Module(kSlotConfig));
    QB_RestoreConfigParam names{sizeof(QB_RestoreConfigParam), nullptr};
    const auto* caller = static_cast<const QB_RestoreConfigParam*>(param);
    // The names pointer is taken only when the caller's dwSize covers the whole szNames field. A
    // record that stops at or inside that field counts as having no names.
    if (caller->dwSize >= offsetof(QB_RestoreConfigParam, szNames) + sizeof(names.szNames)) names.szNames = caller->szNames;
    // With no names, the whole config file is deleted. With names, the caller's original record,
    // not the local copy, goes to the config module.
    if (!names.szNames) return config->DeleteConfigFile(device, 0, waitMs);
    return config->RestoreConfig(device, 0, param, waitMs);
}

int32_t CControlFunMdl::DeliveryFile(CDevice* device, const void* param, int32_t waitMs) {
    if (!param) return QB_ERROR_INVALID_PARAM;
    Json::Value params;
    // A record that fails to encode is never sent.
    if (!EncodeVideoOutputDeliveryFileParams(*static_cast<const QB_DeliveryFileParam*>(param), params))
        return QB_ERROR_ENCODE_PARAMS;
    CReqGeneric request("VideoOutput.deliveryFile");
    request.SetEnvelope(Envelope(device, 0));
    request.SetParams(params);
    return Devices()->SendRequestAndWait(device, &request, waitMs);
}

int32_t CControlFunMdl::UpdateRecords(CDevice* device, int32_t type, const void* param, void* output, int32_t waitMs) {
    // Insert covers both insert types, and carriesRecord adds both update types. Remove and clear
    // carry no record.
    const bool insert = type == RECORD_OPERATION_INSERT || type == RECORD_OPERATION_INSERT_EX;
    const bool carriesRecord = insert || type == RECORD_OPERATION_UPDATE || type == RECORD_OPERATION_UPDATE_EX;
    const auto* caller = static_cast<const RecordOperationParam*>(param);
    if (!caller || caller->dwSize == 0) return QB_ERROR_INVALID_PARAM;
    // Only the plain insert demands an output record with a positive dwSize. For the extended
    // insert the output is optional and is written only when given.
    if (type == RECORD_OPERATION_INSERT &&
        (!output || static_cast<int32_t>(*static_cast<const uint32_t*>(output)) <= 0))
        return QB_ERROR_INVALID_PARAM;
    RecordOperationParam operation{sizeof(RecordOperationParam), 0, nullptr, 0};
    ParamConvertRecordOperation(caller, &operation);
    // The extended insert and update may reach the device without a record; the plain ones may
    // not.
    if ((type == RECORD_OPERATION_INSERT || type == RECORD_OPERATION_UPDATE) && !operation.Record)
        return QB_ERROR_INVALID_PARAM;

    CDeviceFunMdl* devices = m_manager->DeviceModule();
    CReqRecordUpdaterFactoryInstance instance;
    instance.SetParams(CReqEnvelope{device->SessionId(), m_manager->NextRequestId(), 0}, operation.RecordType);
    const int32_t created = devices->SendRequestAndWait(device, &instance, 0);
    // If the updater could not be made, there is nothing to destroy, so the send's code is
    // returned as it stands.
    if (created != 0) return created;
    const uint32_t updaterId = instance.ObjectId();

    // The device gets the module's own complete copy of the record, whatever version the
    // caller's record is.
    std::unique_ptr<AnyRecord> copy;
    // Record types outside CopiesRecord go out as the conversion left them. The copy lives until
    // return, so it outlives the send that points at it.
    if (carriesRecord && operation.Record && CopiesRecord(operation.RecordType)) {
        copy = NewRecord(operation.RecordType);
        // The updater already exists at this point, so it is destroyed before the failure is
        // returned.
        if (!copy) {
            CReqRecordUpdaterDestroy destroy;
            destroy.SetEnvelope(CReqEnvelope{device->SessionId(), m_manager->NextRequestId(), updaterId});
            devices->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
            return QB_ERROR_RESULT_TOO_LARGE;
        }
        // The type table's copier fills the module's full-size record from the caller's record of
        // whatever size.
        FindRecordType(operation.RecordType)->copy(operation.Record, copy.get());
        operation.Record = copy.get();
    }
    const uint8_t* attachment = nullptr;
    uint32_t attachmentLength = 0;
    // The fingerprint attachment is sent only with the extended insert and update of an access
    // control card. Every other operation sends a null attachment of length 0.
    if ((type == RECORD_OPERATION_INSERT_EX || type == RECORD_OPERATION_UPDATE_EX) &&
        operation.RecordType == RECORD_TYPE_ACCESS_CONTROL_CARD && operation.Record)
        attachment = CReqRecordUpdater::FingerprintAttachment(*static_cast<const RecordAccessControlCard*>(operation.Record),
                                                              attachmentLength);

    CReqRecordUpdater update;
    update.SetParams(CReqEnvelope{device->SessionId(), m_manager->NextRequestId(), updaterId}, operation, type);
    // If the request has no method name for this type, nothing is sent, but the updater below is
    // still destroyed.
    int32_t result = update.GetMethodName() ? devices->CheckMethod(device, update.GetMethodName(), waitMs)
                                            : QB_ERROR_NOT_SUPPORTED;
    if (result == 0) {
        result = devices->SendRequestAndWait(device, &update, waitMs, attachment, attachmentLength);
        // The record number is passed to the caller's output through the converter, so it lands at
        // the caller's record version. Detail's dwSize is set so the converter sees a valid nested
        // record.
        if (result == 0 && insert && output) {
            ControlDeviceOutput source{};
            source.dwSize = sizeof(ControlDeviceOutput);
            source.RecNo = update.InsertedRecNo();
            source.Detail.dwSize = sizeof(ControlDeviceDetail);
            ParamConvertControlDeviceOutput(&source, static_cast<ControlDeviceOutput*>(output));
        }
    }
    // Every path past the updater's creation reaches this destroy, except the allocation failure
    // above, which does its own.
    CReqRecordUpdaterDestroy destroy;
    destroy.SetEnvelope(CReqEnvelope{device->SessionId(), m_manager->NextRequestId(), updaterId});
    devices->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
    return result;
}
