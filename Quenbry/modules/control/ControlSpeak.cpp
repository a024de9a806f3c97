// Speak commands: play a file stored on the device, stop playing, update its list of files.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ControlDeviceRecords.h"
#include "ControlRecords.h"
#include "core/Manager.h"
#include "device/DeviceFunMdl.h"
#include "modules/access/AccessFunMdl.h"
#include "modules/control/ControlFunMdl.h"
#include "speak/ReqSpeak.h"

// Starts or stops playing on the device's speaker through a speaker instance. Only a start needs
// param, but output is required for both, although only a failed start writes to it.
int32_t CControlFunMdl::SpeakPlay(CDevice* device, int32_t type, const void* param, void* output, int32_t waitMs) {
    const bool start = type == QB_CTRL_SPEAK_START_PLAY;
    if (!device || !output || (start && !param)) return QB_ERROR_INVALID_PARAM;
    auto* access = static_cast<CAccessFunMdl*>(m_manager->Module(kSlotAccess));
    // The speaker instance of a command that succeeded lives on with the device, as it always
    // has; one whose command failed is ended. A failed creation leaves object id 0.
    int32_t created = 0;
    const uint32_t objectId = access->CreateSpeakInstance(device, waitMs, &created);
    const char* method = start ? "speak.startPlay" : "speak.stopPlay";
    // A device that lacks the method ends the call here, and the speaker instance just created is
    // ended along with it.
    if (const int32_t check = Devices()->CheckMethod(device, method, waitMs)) {
        access->DestroySpeakInstance(device, objectId);
        return check;
    }
    if (!start) {
        CReqSpeakStopPlay stop;
        stop.SetEnvelope(Envelope(device, objectId));
        const int32_t result = Devices()->SendRequestAndWait(device, &stop, waitMs);
        if (result != 0) access->DestroySpeakInstance(device, objectId);
        return result;
    }
    SpeakPlayParam local{};
    local.dwSize = sizeof local;
    ParamConvertSpeakPlay(static_cast<const SpeakPlayParam*>(param), &local);
    CReqSpeakStartPlay play;
    play.SetParams(Envelope(device, objectId), local.szPath);
    const int32_t result = Devices()->SendRequestAndWait(device, &play, waitMs);
    // On a failed start, the device's status text goes into a local record, which is then
    // converted into the caller's output. On success, output is left untouched.
    if (result != 0) {
        access->DestroySpeakInstance(device, objectId);
        ControlDeviceOutput source{};
        source.dwSize = sizeof source;
        source.Detail.dwSize = sizeof source.Detail;
        // The "%s" format cuts the status to fit Description, always ends it with a NUL, and reads
        // the status as text rather than as a format.
        std::snprintf(source.Description, sizeof source.Description, "%s", play.Status());
        ParamConvertControlDeviceOutput(&source, static_cast<ControlDeviceOutput*>(output));
    }
    return result;
}

// Checks run in this order: handle (INVALID_HANDLE), param (INVALID_PARAM), list, then method. No
// instance is created until all of them pass.
int32_t CControlFunMdl::SpeakUpdateFiles(CDevice* device, const void* param, int32_t waitMs) {
    if (!device || !Devices()->IsListed(device)) return QB_ERROR_INVALID_HANDLE;
    if (!param) return QB_ERROR_INVALID_PARAM;
    const auto* list = static_cast<const SpeakFileList*>(param);
    // dwSize is read as signed, so both 0 and a value with its top bit set count as an empty list.
    if (static_cast<int32_t>(list->dwSize) <= 0) return QB_ERROR_EMPTY_LIST;
    // The items are checked where the caller's record holds them, at its first item's stride.
    const uint32_t checked = std::min<uint32_t>(list->nCount, 32);
    // Each item is reached at the caller's own item size, not at sizeof(SpeakFileItem). For
    // example, a stride of 24 puts item 2 at byte 48.
    const uint32_t stride = list->stuItems[0].dwSize;
    for (uint32_t i = 0; i < checked; ++i) {
        const auto* item = reinterpret_cast<const SpeakFileItem*>(reinterpret_cast<const char*>(list->stuItems) +
                                                                  size_t{i} * stride);
        if (static_cast<int32_t>(item->dwSize) < 1) return QB_ERROR_EMPTY_LIST;
    }
    if (const int32_t check = Devices()->CheckMethod(device, "speak.updateFiles", waitMs)) return check;

    SpeakFileList local{};
    local.dwSize = sizeof local;
    for (SpeakFileItem& item : local.stuItems) item.dwSize = sizeof item;
    ParamConvertSpeakUpdateFiles(list, &local);
    auto* access = static_cast<CAccessFunMdl*>(m_manager->Module(kSlotAccess));
    int32_t created = 0;
    const uint32_t objectId = access->CreateSpeakInstance(device, waitMs, &created);
    // Unlike SpeakPlay, a failed creation stops here with its code, and there is no instance to
    // end.
    if (created != 0) return created;
    CReqSpeakUpdateFiles update;
    update.SetParams(Envelope(device, objectId), local);
    const int32_t result = Devices()->SendRequestAndWait(device, &update, waitMs);
    // The instance is ended whatever the request's result.
    access->DestroySpeakInstance(device, objectId);
    return result;
}
