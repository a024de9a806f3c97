// The function module for device control commands, firmware upgrade, low-rate wireless
// attachments, lock updates, cabin LEDs and notifications to the device.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/CriticalSectionLock.h"
#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"
#include "core/ModuleHandleList.h"
#include "modules/control/UpgradeTask.h"
#include "quenbry/quenbry.h"

// One attachment to a device's wireless notifications, named by an attachment handle.
struct LowRateWPANAttachment {
    static constexpr uint32_t kBufferCapacity = 10240;

    CDevice* device = nullptr;  // first, as every handle record
    QB_HANDLE loginHandle = nullptr;
    void* handle = nullptr;  // the attachment's handle, as the callback names it
    int32_t sid = 0;
    uint32_t objectId = 0;
    QB_WPANCallback callback = nullptr;
    void* user = nullptr;

    // Reassembly of one notification: touched only by the thread that routes the device's packets.
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t filled = 0;
    int32_t lastIndex = -1;  // -1 while no notification is in progress
    uint32_t jsonTotal = 0;
    uint32_t binaryTotal = 0;
};

class CControlFunMdl : public CFunMdlBase {
public:
    // The longest a stop waits for an upgrade's sending thread; past it the thread is left to
    // end by itself and the stop goes on.
    static constexpr uint32_t kUpgradeStopWaitMs = 30000;

    using CFunMdlBase::CFunMdlBase;
    ~CControlFunMdl() override;

    int32_t Start() override { return Stop(); }
    // Stops and frees every upgrade task, detaches every attachment; both return 0.
    int32_t Stop() override;
    int32_t OnDeviceGone(CDevice* device) override;

    // The control command: input {dwSize, type, parameter record}, optional result record.
    virtual int32_t ControlDevice(CDevice* device, const void* input, void* output, int32_t waitMs);
    // Acknowledges an event (a QB_ConfirmEventParam) on an event-manager instance made for the
    // call; with a password the by-password method, the password sent as a digest.
    int32_t ConfirmEvent(CDevice* device, const void* param, int32_t waitMs);
    // Insert, update, remove and clear (types 12 to 15, 21, 22) on a record updater instance.
    int32_t UpdateRecords(CDevice* device, int32_t type, const void* param, void* output, int32_t waitMs);

    // ---- Firmware upgrade ----
    virtual void* StartUpgrade(CDevice* device, const void* input, void* reserved, int32_t waitMs);
    virtual int32_t ExecuteUpgrade(void* handle);
    virtual int32_t StopUpgrade(void* handle);
    size_t UpgradeTaskCount() { return m_upgrades.Count(); }
    // The clock (ms) that bounds a stop's wait for the sending thread; tests replace it.
    void SetUpgradeClock(std::function<uint32_t()> clock);

    // ---- Wireless peripherals ----
    virtual void* AttachLowRateWPAN(CDevice* device, const void* input, void* output, int32_t waitMs);
    virtual int32_t DetachLowRateWPAN(void* handle);

    // ---- Generic requests ----
    virtual int32_t SelectLockToUpdate(CDevice* device, const void* input, void* output, int32_t waitMs);
    virtual int32_t ControlCabinLED(CDevice* device, int32_t command, const void* input, void* output, int32_t waitMs);
    virtual int32_t SendNotifyToDev(CDevice* device, int32_t type, const void* input, void* output, int32_t waitMs);

private:
    int32_t RebootOrShutdown(CDevice* device, bool shutdown, int32_t waitMs);
    int32_t RestoreConfig(CDevice* device, const void* param, int32_t waitMs);
    int32_t SpeakPlay(CDevice* device, int32_t type, const void* param, void* output, int32_t waitMs);
    int32_t SpeakUpdateFiles(CDevice* device, const void* param, int32_t waitMs);
    int32_t OpenDoor(CDevice* device, const void* param, int32_t waitMs);
    int32_t WirelessDevice(CDevice* device, int32_t type, const void* param, int32_t waitMs);
    int32_t DeliveryFile(CDevice* device, const void* param, int32_t waitMs);

    // Stops one task as QB_StopUpgrade does, on a device the caller holds.
    int32_t StopTask(CUpgradeTask& task, CDevice* device);
    void EndAttachment(std::unique_ptr<LowRateWPANAttachment> attachment);
    static int32_t OnWirelessPacket(void* module, const uint8_t* packet, uint32_t length, uintptr_t reserved,
                                    void* record);

    // Held across a whole stop so that a lookup never races the removal of a task.
    CCriticalSectionLock m_upgradeLock;
    CModuleHandleList<CUpgradeTask> m_upgrades;
    CCriticalSectionLock m_attachmentLock;
    CModuleHandleList<LowRateWPANAttachment> m_attachments;
    std::function<uint32_t()> m_upgradeClock;
};
