// The function module for alarms, event subscription and event logs. A subscription attaches
// an event-manager instance of the device to a list of event codes; the device's notifications
// are reassembled on the socket engine's thread, filtered by the list and queued here, and the
// manager's event thread hands them to the host one at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "core/CriticalSectionLock.h"
#include "client/EventStreamRecord.h"
#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"
#include "core/ModuleHandleList.h"
#include "quenbry/quenbry.h"

// One subscription, named by a subscription handle.
struct EventSubscription {
    static constexpr uint32_t kBufferCapacity = 10240;
    // A notification larger than the buffer gets a buffer of its size, up to this many bytes.
    static constexpr uint32_t kMaxNotificationLength = 4u << 20;

    CDevice* device = nullptr;       // the device it belongs to (first, as every handle record)
    QB_HANDLE loginHandle = nullptr;  // what the host's callback receives
    uint32_t sid = 0;                // the device's subscription id
    uint32_t objectId = 0;           // the event-manager instance, alive as long as the subscription
    QB_EventCallback callback = nullptr;
    void* user = nullptr;
    QB_EventCodeList codeList{};

    // Reassembly of one notification: touched only by the thread that routes the device's packets.
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t capacity = kBufferCapacity;
    uint32_t held = 0;
    int32_t packetIndex = 0;
    int32_t lastIndex = -1;  // -1 while no notification is in progress
    uint32_t jsonTotal = 0;
    uint32_t binaryTotal = 0;
};

// One event waiting for delivery; it owns the record and with it the record's data block.
struct PendingEventEntry {
    CDevice* device = nullptr;
    QB_HANDLE loginHandle = nullptr;
    QB_EventCallback callback = nullptr;
    void* user = nullptr;
    char code[32] = {};
    EventStreamRecordPtr record;
};

class CAlarmFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
    ~CAlarmFunMdl() override;

    // Start ends what a previous run left (Stop); Stop ends every subscription, leaving queued
    // events to be delivered; OnDeviceGone ends the device's subscriptions and drops its queued
    // events. All return 0.
    int32_t Start() override { return Stop(); }
    int32_t Stop() override;
    int32_t OnDeviceGone(CDevice* device) override;

    // A new subscription on the device, or null with the last error stored.
    virtual void* Subscribe(CDevice* device, const QB_SubscribeParam* param, void* reserved, int32_t waitMs);
    // 0, or -1 with QB_ERROR_INVALID_HANDLE stored for a handle that is no subscription.
    virtual int32_t StopSubscribe(void* handle);
    // The stored event's entry into the caller's buffer; the descriptor's event type and
    // returned length are written back on every path.
    virtual int32_t GetEventLog(CDevice* device, const void* query, void* output, int32_t waitMs);
    virtual int32_t TriggerAutoInspection(CDevice* device, const void* input, void* output, int32_t waitMs);

    // The alarm host's operations. Each takes the caller's record and an instance id: 0 makes an
    // instance for the call and ends it afterwards, on success and failure alike; another id is
    // used as it is. Passwords go to the device only as digests and are never logged.
    int32_t StartAlarmBell(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs);
    int32_t StopAlarmBell(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs);
    int32_t SetArmMode(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs);
    // The output (2132 bytes) receives the device's detail lists whatever the result.
    int32_t SetArmModeEx(CDevice* device, const void* input, void* output, uint32_t instanceId, int32_t waitMs);
    int32_t SetBypassMode(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs);
    int32_t SetSubSystemActive(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs);
    int32_t SetAlarmOut(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs);
    int32_t SetSilentAlarm(CDevice* device, uint32_t instanceId, int32_t waitMs);
    int32_t GetChannelsState(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);
    int32_t GetExAlarmChannels(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);
    int32_t GetBypassMode(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);
    int32_t GetCommPortDeviceCount(CDevice* device, void* record, int32_t deviceType, uint32_t instanceId,
                                   int32_t waitMs);
    int32_t GetActivateDefenceArea(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);
    int32_t GetSubSystemActiveStatus(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);
    int32_t GetSubSystem(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);
    int32_t GetFaultState(CDevice* device, const void* query, void* result, uint32_t instanceId, int32_t waitMs);
    int32_t GetDefenceState(CDevice* device, const void* query, void* result, uint32_t instanceId, int32_t waitMs);
    int32_t GetAlarmCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);
    int32_t GetExAlarmBoxCaps(CDevice* device, void* record, uint32_t instanceId, int32_t box, int32_t waitMs);
    int32_t GetExAlarmCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);
    // The peripherals on the host's serial buses and analog inputs, which no export asks for:
    // the number of serial ports, one channel's device-communication capabilities (a
    // DevCommCaps; channel -1 for none) and the analog alarm capabilities (an AnalogAlarmCaps).
    // The record or count is written on success only.
    int32_t GetCommPortNumberOfPorts(CDevice* device, int32_t* ports, uint32_t instanceId, int32_t waitMs);
    int32_t GetDevCommCaps(CDevice* device, void* record, int32_t channel, uint32_t instanceId, int32_t waitMs);
    int32_t GetAnalogAlarmCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);
    // The door channels (a QB_AccessControlCaps) and the event manager's abilities (a
    // QB_EventManagerCaps), each on an instance of its service; the record is written on success.
    int32_t GetAccessControlManagerCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);
    int32_t GetEventManagerCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);

    // Hands one queued event to its subscriber and signals the manager's alarm event again, so
    // that the event thread comes back for the next; nothing when the queue is empty.
    void DispatchEvent();
    size_t PendingEventCount();

    // The device's route for the packets of a subscription (the packet starts with its header).
    static int32_t OnEventStreamPacket(void* module, const uint8_t* packet, uint32_t length, uintptr_t reserved,
                                       void* subscription);

    // The alarm input and output counts, asked on an alarm instance made for the purpose:
    // 0 when no instance could be made; otherwise 1 when the output count was read (or the
    // device gave instance 0 and nothing was asked), 0 when it was not.
    int32_t GetAlarmSlots(CDevice* device, int32_t* inputs, int32_t* outputs);

private:
    void OnNotification(EventSubscription& subscription);
    // Detach and destroy on the device (results ignored), the device's route removed, the record freed.
    void EndSubscription(std::unique_ptr<EventSubscription> subscription);
    void QueueEvent(std::unique_ptr<PendingEventEntry> entry);
    void PurgeDeviceEvents(CDevice* device);

    CModuleHandleList<EventSubscription> m_subscriptions;
    // Held across the ends of subscriptions, so that stop, logout and module stop end each one
    // once and in turn.
    CCriticalSectionLock m_endLock;
    CCriticalSectionLock m_queueLock;
    std::deque<std::unique_ptr<PendingEventEntry>> m_queue;
};
