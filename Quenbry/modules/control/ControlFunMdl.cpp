// The module's end of life and of a device's: upgrade tasks first, then attachments.
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "modules/control/ControlFunMdl.h"

int32_t CControlFunMdl::Stop() {
    {
        CCriticalSectionLockGuard guard(&m_upgradeLock);
        for (auto& task : m_upgrades.TakeAll()) StopTask(*task, task->device);
    }
    CCriticalSectionLockGuard guard(&m_attachmentLock);
    for (auto& attachment : m_attachments.TakeAll()) EndAttachment(std::move(attachment));
    return 0;
}

int32_t CControlFunMdl::OnDeviceGone(CDevice* device) {
    {
        // The device has left the list, so the sending thread's next piece finds no device and
        // the thread ends; the stop waits for it only so long.
        CCriticalSectionLockGuard guard(&m_upgradeLock);
        for (auto& task : m_upgrades.TakeDevice(device)) StopTask(*task, device);
    }
    CCriticalSectionLockGuard guard(&m_attachmentLock);
    for (auto& attachment : m_attachments.TakeDevice(device)) EndAttachment(std::move(attachment));
    return 0;
}
