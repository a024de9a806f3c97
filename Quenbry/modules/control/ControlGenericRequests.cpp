// Operations sent as generic requests: the locks to upgrade, the cabin LED queries and the
// notification to the device.
#include <algorithm>
#include <cstring>

#include "ControlRecords.h"
#include "SdkLog.h"
#include "core/ModuleContext.h"
#include "core/ReqGeneric.h"
#include "device/DeviceFunMdl.h"
#include "generic/CabinLedConverters.h"
#include "generic/GenericConverters.h"
#include "modules/control/ControlFunMdl.h"

namespace {

// A caller's record copied over a zeroed local one as far as both sizes reach.
template <class R>
R CopyIn(const void* caller) {
    // Only min(caller dwSize, sizeof local) bytes are copied, and the rest stays zero. For
    // example, a caller dwSize of 8 on a 24-byte record copies 8 bytes and leaves 16 zero. dwSize
    // is then reset so the encoders and decoders see a whole record.
    R local{};
    uint32_t size = 0;
    std::memcpy(&size, caller, sizeof size);
    std::memcpy(&local, caller, std::min<size_t>(size, sizeof local));
    local.dwSize = sizeof local;
    return local;
}

}  // namespace

// The output record is ignored. The request goes to object 0, since no instance is made.
int32_t CControlFunMdl::SelectLockToUpdate(CDevice* device, const void* input, void*, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input)) return QB_ERROR_INVALID_PARAM;
    Json::Value params;
    if (!EncodeRemoteUpgraderSelectLockParams(CopyIn<QB_LockUpgradeSelection>(input), params))
        return QB_ERROR_ENCODE_PARAMS;
    CReqGeneric request("RemoteUpgrader.selectLock");
    request.SetEnvelope(Envelope(device, 0));
    request.SetParams(params);
    return Dispatch()->SendRequestAndWait(device, &request, waitMs);
}

int32_t CControlFunMdl::ControlCabinLED(CDevice* device, int32_t command, const void* input, void* output,
                                        int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // Indexed by command - 4: command 4 maps to getContent, 5 to setTimeSchedule, 6 to
    // getTimeSchedule and 7 to getCharacterEncoding.
    static const char* const kMethods[] = {"CabinLed.getContent", "CabinLed.setTimeSchedule",
                                           "CabinLed.getTimeSchedule", "CabinLed.getCharacterEncoding"};
    if (command < 4 || command > 7) return QB_ERROR_UNKNOWN_TYPE;
    // Command 7 sends no input record, and command 5 returns no answer. Only the records a command
    // uses must be present.
    const bool needsInput = command != 7;
    const bool hasOutput = command != 5;
    if ((needsInput && !HasRecord(input)) || (hasOutput && !HasRecord(output))) return QB_ERROR_INVALID_PARAM;

    Json::Value params;
    // Command 7 keeps encoded true and sends empty params.
    bool encoded = true;
    if (command == 4) encoded = EncodeCabinLedGetContentParams(CopyIn<QB_CabinLedContentQuery>(input), params);
    if (command == 5) encoded = EncodeCabinLedSetTimeScheduleParams(CopyIn<QB_CabinLedScheduleSetting>(input), params);
    if (command == 6) encoded = EncodeCabinLedGetTimeScheduleParams(CopyIn<QB_CabinLedIndexQuery>(input), params);
    if (!encoded) return QB_ERROR_ENCODE_PARAMS;
    CReqGeneric request(kMethods[command - 4]);
    request.SetEnvelope(Envelope(device, 0));
    request.SetParams(params);
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, waitMs);
    // A negative result is returned undecoded. Command 5 ends here with the send's result.
    if (result < 0 || !hasOutput) return result;

    // The answer goes into a whole local record first, then as far as the caller's reaches.
    auto copyOut = [output](const auto& local) {
        uint32_t size = 0;
        std::memcpy(&size, output, sizeof size);
        std::memcpy(static_cast<char*>(output) + sizeof size, reinterpret_cast<const char*>(&local) + sizeof size,
                    std::min<size_t>(size, sizeof local) - sizeof size);
    };
    const Json::Value& answer = request.GetResult();
    if (command == 4) {
        // The local record is seeded from the caller's output, so the fields the caller filled in
        // are still there when the answer is decoded into it.
        QB_CabinLedContentInfo local = CopyIn<QB_CabinLedContentInfo>(output);
        if (!DecodeCabinLedGetContentResult(answer, local)) return QB_ERROR_DECODE_ANSWER;
        copyOut(local);
    } else if (command == 6) {
        QB_CabinLedSchedule local = CopyIn<QB_CabinLedSchedule>(output);
        const bool decoded = DecodeCabinLedGetTimeScheduleResult(answer, local);
        // Unlike commands 4 and 7, the schedule is copied out even when decoding fails, and the
        // failure is reported after the copy.
        copyOut(local);
        if (!decoded) return QB_ERROR_DECODE_ANSWER;
    } else {
        QB_CabinLedCharacterEncoding local = CopyIn<QB_CabinLedCharacterEncoding>(output);
        if (!DecodeCabinLedGetCharacterEncodingResult(answer, local)) return QB_ERROR_DECODE_ANSWER;
        copyOut(local);
    }
    return result;
}

int32_t CControlFunMdl::SendNotifyToDev(CDevice* device, int32_t type, const void* input, void* output,
                                        int32_t waitMs) {
    // The device must be on the registry's list. Only type 1 is known.
    if (!device || !Registry()->IsListed(device)) return QB_ERROR_INVALID_HANDLE;
    if (!input) return QB_ERROR_INVALID_PARAM;
    if (type != 1) return QB_ERROR_UNKNOWN_TYPE;
    if (!HasRecord(input) || !HasRecord(output)) return QB_ERROR_INVALID_PARAM;
    QB_DeviceNotifyParam local{sizeof(QB_DeviceNotifyParam), 0};
    const uint32_t size = *static_cast<const uint32_t*>(input);
    // A dwSize below 4 is only logged; the notification still goes out with nStatus 0. A dwSize
    // from 4 up to just under the whole record also leaves nStatus 0.
    if (size < 4) {
        SDK_LOG(kLogError, 0x9000001e, "_ParamConvert: invalid dwSize");
    } else if (size >= sizeof local) {
        local.nStatus = static_cast<const QB_DeviceNotifyParam*>(input)->nStatus;
    }
    Json::Value params;
    if (!EncodeEventManagerNotifyParams(local, params)) return QB_ERROR_ENCODE_PARAMS;
    CReqGeneric request("eventManager.notify");
    request.SetEnvelope(Envelope(device, 0));
    request.SetParams(params);
    // Sent on object 0, with the caller's wait.
    return Dispatch()->SendRequestAndWait(device, &request, waitMs);
}
