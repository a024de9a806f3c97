/*
 * Acknowledges an event on the device. The caller's record is first converted into a local one,
 * and the method is chosen by whether that record carries a password. The method is checked
 * against the device before any instance is made, and the request then goes out on an
 * event-manager instance that a CServiceInstance holds for the length of the call.
 */
#include "AlarmRecords.h"
#include "core/Manager.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "device/ServiceInstance.h"
#include "eventManager/ReqEventManagerConfirmEvent.h"
#include "modules/control/ControlFunMdl.h"

int32_t CControlFunMdl::ConfirmEvent(CDevice* device, const void* param, int32_t waitMs) {
    const auto* caller = static_cast<const ConfirmEventParam*>(param);
    if (!caller || caller->dwSize == 0) return QB_ERROR_INVALID_PARAM;
    ConfirmEventParam local{};
    local.dwSize = sizeof local;
    ParamConvertConfirmEvent(caller, &local);
    // A record without an event code is refused before the device is asked anything.
    if (!local.szCode) return QB_ERROR_INVALID_PARAM;
    CDeviceFunMdl* devices = m_manager->DeviceModule();
    const char* method = local.szPassword ? "eventManager.confirmEventByPassword" : "eventManager.confirmEvent";
    if (const int32_t check = devices->CheckMethod(device, method, waitMs)) return check;
    // The instance is ended on every path, a refused confirmation included.
    CServiceInstance instance(m_manager, device, "eventManager");
    if (instance.Result() != 0) return instance.Result();
    CReqEventManagerConfirmEvent request;
    const CReqEnvelope envelope{device->SessionId(), m_manager->NextRequestId(), instance.Id()};
    // The password path signs with the device's current login challenge and user name, so it needs
    // a logged-in session.
    if (local.szPassword) {
        const LoginDigestContext context = device->LoginChallenge();
        request.SetParamsWithPassword(envelope, local, context, device->UserName().c_str());
    } else {
        request.SetParams(envelope, local);
    }
    return devices->SendRequestAndWait(device, &request, waitMs);
}
