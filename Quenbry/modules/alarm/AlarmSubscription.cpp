// Event subscription and delivery of the alarm module: subscribe and stop, the reassembly of a
// subscription's notifications, the queue of device events and its delivery to the host.
#include <cstring>
#include <new>
#include <vector>

#include "modules/alarm/AlarmFunMdl.h"
#include "SdkLog.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "client/EventData.h"
#include "exports/LastError.h"
#include "core/ModuleContext.h"
#include "eventManager/ReqEventManagerAttach.h"
#include "eventManager/ReqEventManagerDestroy.h"
#include "eventManager/ReqEventManagerDetach.h"
#include "eventManager/ReqEventManagerFactoryInstance.h"
#include "client/ReqEventNotifyServerToClient.h"
#include "modules/alarm/SubscribeParamConvert.h"
#include "wire/TNIPHeader.h"

namespace {

EventCodeList ToRequestCodeList(const QB_EventCodeList& list) {
    static_assert(sizeof(EventCodeList) == sizeof(QB_EventCodeList));
    EventCodeList copy{};
    copy.dwSize = sizeof copy;
    std::memcpy(copy.codes, list.szCodes, sizeof copy.codes);
    copy.codes[sizeof copy.codes - 1] = '\0';
    return copy;
}

bool EqualsAllIgnoringCase(const char* text) {
    return (text[0] == 'A' || text[0] == 'a') && (text[1] == 'L' || text[1] == 'l') &&
           (text[2] == 'L' || text[2] == 'l') && text[3] == '\0';
}

// "All" takes every event; otherwise an event is taken when its code occurs anywhere in the
// list, as the devices' own clients have always matched it.
bool Accepts(const QB_EventCodeList& list, const char* code) {
    return EqualsAllIgnoringCase(list.szCodes) || std::strstr(list.szCodes, code) != nullptr;
}

void ResetReassembly(EventSubscription& subscription) {
    subscription.lastIndex = -1;
    subscription.held = 0;
}

}  // namespace

CAlarmFunMdl::~CAlarmFunMdl() = default;

void* CAlarmFunMdl::Subscribe(CDevice* device, const QB_SubscribeParam* param, void* /*reserved*/, int32_t waitMs) {
    const QB_HANDLE loginHandle = device ? Registry()->HandleOf(device) : nullptr;
    if (!loginHandle || !param || param->dwSize == 0) return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);

    auto subscription = CModuleHandleList<EventSubscription>::NewRecord();
    if (subscription) subscription->buffer.reset(new (std::nothrow) uint8_t[EventSubscription::kBufferCapacity]);
    if (!subscription || !subscription->buffer) return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);

    QB_SubscribeParam local{};
    local.dwSize = sizeof local;
    local.codeList.dwSize = sizeof local.codeList;
    ParamConvertSubscribeParam(param, &local);
    subscription->device = device;
    subscription->loginHandle = loginHandle;
    subscription->callback = local.pfnCallback;
    subscription->user = local.pUser;
    subscription->codeList = local.codeList;
    subscription->codeList.dwSize = sizeof subscription->codeList;

    CReqEventManagerFactoryInstance instance;
    instance.SetEnvelope(Envelope(device, 0));
    int32_t result = Dispatch()->SendRequestAndWait(device, &instance, waitMs);
    if (result != 0) return RefuseModuleHandle(result);
    subscription->objectId = instance.ObjectId();

    // The instance stays alive for the life of the subscription (and is left to the device when
    // the attach fails).
    CReqEventManagerAttach attach;
    attach.SetParams(Envelope(device, subscription->objectId),
                     EventAttachParam{ToRequestCodeList(subscription->codeList), 0, 0});
    result = Dispatch()->SendRequestAndWait(device, &attach, waitMs);
    if (result != 0) return RefuseModuleHandle(result);
    if (attach.Sid() == 0) return RefuseModuleHandle(QB_ERROR_NOT_SUPPORTED);

    std::unique_ptr<SubscriptionCallbackRecord> route(new (std::nothrow) SubscriptionCallbackRecord{});
    if (!route) return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    subscription->sid = attach.Sid();
    route->callback = &CAlarmFunMdl::OnEventStreamPacket;
    route->record = subscription.get();
    route->module = this;

    const uint32_t sid = subscription->sid;
    void* handle = m_subscriptions.Add(std::move(subscription));
    // The device owns the route from here on; a SID the device already routes elsewhere leaves
    // this subscription without notifications, but it is still a subscription to stop.
    if (device->AddSubscription(sid, route.get())) route.release();
    return handle;
}

int32_t CAlarmFunMdl::StopSubscribe(void* handle) {
    CCriticalSectionLockGuard guard(&m_endLock);
    std::unique_ptr<EventSubscription> subscription = m_subscriptions.Remove(handle);
    if (!subscription) {
        SetSdkLastError(QB_ERROR_INVALID_HANDLE);
        return -1;
    }
    // Its events already queued carry their own callback and are still delivered.
    EndSubscription(std::move(subscription));
    return 0;
}

int32_t CAlarmFunMdl::Stop() {
    CCriticalSectionLockGuard guard(&m_endLock);
    for (auto& subscription : m_subscriptions.TakeAll()) EndSubscription(std::move(subscription));
    return 0;
}

int32_t CAlarmFunMdl::OnDeviceGone(CDevice* device) {
    CCriticalSectionLockGuard guard(&m_endLock);
    for (auto& subscription : m_subscriptions.TakeDevice(device)) EndSubscription(std::move(subscription));
    // Every route of the device is gone, so nothing of it can be queued after this.
    PurgeDeviceEvents(device);
    return 0;
}

void CAlarmFunMdl::EndSubscription(std::unique_ptr<EventSubscription> subscription) {
    CDevice* device = subscription->device;
    // Nothing is sent to a device that is no longer listed; its route is removed all the same.
    if (Registry()->IsListed(device)) {
        EventDetachParam block{};
        block.codeList = ToRequestCodeList(subscription->codeList);
        block.sid = subscription->sid;
        block.objectId = subscription->objectId;
        CReqEventManagerDetach detach;
        detach.SetParams(Envelope(device, subscription->objectId), block);
        if (Dispatch()->SendRequestAndWait(device, &detach, kDefaultWait) == 0) {
            CReqEventManagerDestroy destroy;
            destroy.SetEnvelope(Envelope(device, subscription->objectId));
            Dispatch()->SendRequestAndWait(device, &destroy, kDefaultWait);
        }
    }
    // Waits for a packet of this subscription that is being routed right now.
    device->RemoveSubscription(subscription->sid);
}

int32_t CAlarmFunMdl::OnEventStreamPacket(void* module, const uint8_t* packet, uint32_t length, uintptr_t,
                                          void* record) {
    auto* self = static_cast<CAlarmFunMdl*>(module);
    auto* subscription = static_cast<EventSubscription*>(record);
    if (!self || !subscription || !packet || length < sizeof(TNIPHeader)) return -1;
    TNIPHeader header;
    std::memcpy(&header, packet, sizeof header);
    subscription->packetIndex = static_cast<int32_t>(header.packetIndex);
    subscription->jsonTotal = header.totalJsonLength;
    subscription->binaryTotal = header.totalBinaryLength;

    // A packet out of sequence, a header that claims more than the packet, or a notification
    // beyond the buffer drops the notification in progress and the packet with it.
    if (subscription->packetIndex != subscription->lastIndex + 1 || header.headerLength > length ||
        header.headerLength < sizeof(TNIPHeader)) {
        ResetReassembly(*subscription);
        return -1;
    }
    const uint32_t body = length - header.headerLength;
    const uint64_t total = static_cast<uint64_t>(subscription->jsonTotal) + subscription->binaryTotal;
    // A notification cut into several packets may well be larger than the usual buffer, up to
    // a limit; beyond it the notification is refused, and said so, rather than lost silently.
    if (subscription->packetIndex == 0 && total > EventSubscription::kMaxNotificationLength) {
        SDK_LOG(kLogWarning, 0, "Event notification of %llu bytes for subscription %u refused: more than %u bytes",
                static_cast<unsigned long long>(total), subscription->sid, EventSubscription::kMaxNotificationLength);
        ResetReassembly(*subscription);
        return -1;
    }
    if (subscription->packetIndex == 0 && total > subscription->capacity &&
        total <= EventSubscription::kMaxNotificationLength) {
        std::unique_ptr<uint8_t[]> larger(new (std::nothrow) uint8_t[total]);
        if (!larger) {
            ResetReassembly(*subscription);
            return -1;
        }
        subscription->buffer = std::move(larger);
        subscription->capacity = static_cast<uint32_t>(total);
    }
    if (static_cast<uint64_t>(subscription->held) + body > subscription->capacity) {
        ResetReassembly(*subscription);
        return -1;
    }
    subscription->lastIndex = subscription->packetIndex;
    std::memcpy(subscription->buffer.get() + subscription->held, packet + header.headerLength, body);
    subscription->held += body;
    if (subscription->held < total) return -1;

    self->OnNotification(*subscription);
    ResetReassembly(*subscription);
    return 0;
}

void CAlarmFunMdl::OnNotification(EventSubscription& subscription) {
    CReqEventNotifyServerToClient notification;
    if (notification.ParseEx(reinterpret_cast<const char*>(subscription.buffer.get()), subscription.jsonTotal,
                             subscription.binaryTotal) != 0)
        return;
    for (EventStreamItemPtr& item : notification.TakeEvents()) {
        if (!item->record || !IsSupportedEventCode(item->code) || !Accepts(subscription.codeList, item->code))
            continue;  // the item and its record are freed here
        std::unique_ptr<PendingEventEntry> entry(new (std::nothrow) PendingEventEntry{});
        if (!entry) continue;
        entry->device = subscription.device;
        entry->loginHandle = subscription.loginHandle;
        entry->callback = subscription.callback;
        entry->user = subscription.user;
        std::memcpy(entry->code, item->code, sizeof entry->code - 1);
        entry->record.reset(item->record);
        item->record = nullptr;
        QueueEvent(std::move(entry));
    }
}

void CAlarmFunMdl::QueueEvent(std::unique_ptr<PendingEventEntry> entry) {
    {
        CCriticalSectionLockGuard guard(&m_queueLock);
        m_queue.push_back(std::move(entry));
    }
    OsSetEvent(m_context->AlarmEvent());
}

void CAlarmFunMdl::DispatchEvent() {
    std::unique_ptr<PendingEventEntry> entry;
    {
        CCriticalSectionLockGuard guard(&m_queueLock);
        if (m_queue.empty()) return;
        entry = std::move(m_queue.front());
        m_queue.pop_front();
    }
    if (entry->device && entry->callback)
        entry->callback(entry->loginHandle, entry->code, entry->record.get(), entry->user);
    entry.reset();  // the record and its data block go with the entry
    OsSetEvent(m_context->AlarmEvent());
}

void CAlarmFunMdl::PurgeDeviceEvents(CDevice* device) {
    std::vector<std::unique_ptr<PendingEventEntry>> purged;
    CCriticalSectionLockGuard guard(&m_queueLock);
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if ((*it)->device == device) {
            purged.push_back(std::move(*it));
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
}

size_t CAlarmFunMdl::PendingEventCount() {
    CCriticalSectionLockGuard guard(&m_queueLock);
    return m_queue.size();
}
