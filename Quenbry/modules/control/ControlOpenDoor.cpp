// Opening a door, also on old door stations that open doors without listing the method.
#include <cstring>

#include "ControlRecords.h"
#include "accessControl/ReqAccessControlOpenDoor.h"
#include "core/Manager.h"
#include "device/DeviceFunMdl.h"
#include "modules/access/AccessFunMdl.h"
#include "modules/control/ControlFunMdl.h"

int32_t CControlFunMdl::OpenDoor(CDevice* device, const void* param, int32_t waitMs) {
    if (!device || !HasRecord(param)) return QB_ERROR_INVALID_PARAM;
    // The method check already admits door stations built up to 2015-08-01 that do not list it.
    if (const int32_t check = Devices()->CheckMethod(device, "accessControl.openDoor", waitMs)) return check;
    QB_OpenDoorParam local{};
    local.dwSize = sizeof local;
    ParamConvertOpenDoor(static_cast<const QB_OpenDoorParam*>(param), &local);
    auto* access = static_cast<CAccessFunMdl*>(m_manager->Module(kSlotAccess));
    const uint32_t objectId = access->CreateAccessControlInstance(device, local.nDoorIndex);
    static_assert(sizeof(OpenDoorParam) == sizeof(QB_OpenDoorParam));
    OpenDoorParam request{};
    request.dwSize = sizeof request;
    request.channel = local.nDoorIndex;
    request.reserved = local.nReserved;
    std::memcpy(request.userId, local.szUserID, sizeof request.userId);
    request.openType = local.nOpenType;
    CReqAccessControlOpenDoor open;
    open.SetParams(Envelope(device, objectId), request);
    const int32_t result = Devices()->SendRequestAndWait(device, &open, waitMs);
    access->DestroyAccessControlInstance(device, objectId);
    return result;
}
