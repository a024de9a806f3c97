// Wireless peripherals: the attachment to the device's wireless notifications with their
// reassembly, and the add, modify, remove and remove-all commands.
#include <cstring>
#include <new>

#include "ControlRecords.h"
#include "LowRateWPAN/ReqLowRateWPANAttach.h"
#include "LowRateWPAN/ReqLowRateWPANDevice.h"
#include "LowRateWPAN/ReqLowRateWPANInstance.h"
#include "core/Manager.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "device/RequestSendContext.h"
#include "modules/control/ControlFunMdl.h"
#include "wire/TNIPHeader.h"

namespace {

// Drops the bytes gathered so far. A lastIndex of -1 makes 0 the next index that continues a
// message.
void ResetMessage(LowRateWPANAttachment& attachment) {
    attachment.filled = 0;
    attachment.lastIndex = -1;
}

}  // namespace

// Creates the wireless instance, attaches it with the caller's callback, and routes the device's
// packets for the returned sid to OnWirelessPacket with the attachment as record. Returns the
// attachment's handle, or a refused handle carrying the code.
void* CControlFunMdl::AttachLowRateWPAN(CDevice* device, const void* input, void* output, int32_t waitMs) {
    const QB_HANDLE loginHandle = device ? Devices()->HandleOf(device) : nullptr;
    if (!loginHandle) return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    if (!HasRecord(input) || !HasRecord(output)) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);

    auto attachment = CModuleHandleList<LowRateWPANAttachment>::NewRecord();
    if (attachment)
        attachment->buffer.reset(new (std::nothrow) uint8_t[LowRateWPANAttachment::kBufferCapacity]);
    if (!attachment || !attachment->buffer) return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    LowRateWPANAttachParam local{sizeof(LowRateWPANAttachParam), nullptr, nullptr};
    ParamConvertLowRateWPANAttach(static_cast<const LowRateWPANAttachParam*>(input), &local);
    attachment->device = device;
    attachment->loginHandle = loginHandle;
    attachment->callback = local.pfnCallback;
    attachment->user = local.pUser;

    CReqLowRateWPANFactoryInstance instance;
    instance.SetEnvelope(Envelope(device, 0));
    int32_t result = Devices()->SendRequestAndWait(device, &instance, waitMs);
    // Nothing exists on the device yet, so the attachment record is simply freed as it goes out of
    // scope.
    if (result != 0) return RefuseModuleHandle(result);
    attachment->objectId = instance.ObjectId();

    CReqLowRateWPANAttach attach;
    attach.SetParams(Envelope(device, attachment->objectId), local);
    result = Devices()->SendRequestAndWait(device, &attach, waitMs);
    if (result != 0) {
        // The instance is not kept for an attachment that never was.
        CReqLowRateWPANDestroy destroy;
        destroy.SetEnvelope(Envelope(device, attachment->objectId));
        Devices()->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
        return RefuseModuleHandle(result);
    }
    // The sid is kept both for the detach request and for removing the subscription.
    attachment->sid = attach.Sid();

    std::unique_ptr<SubscriptionCallbackRecord> route(new (std::nothrow) SubscriptionCallbackRecord{});
    if (!route) {
        // The attachment exists on the device by now, so it is detached and destroyed just as
        // DetachLowRateWPAN would do.
        EndAttachment(std::move(attachment));
        return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    }
    route->callback = &CControlFunMdl::OnWirelessPacket;
    // The route points at the attachment record itself, which m_attachments owns after the Add
    // below. EndAttachment removes the subscription before that record is freed.
    route->record = attachment.get();
    route->module = this;
    const uint32_t sid = static_cast<uint32_t>(attachment->sid);
    void* handle = m_attachments.Add(std::move(attachment));
    // The device takes over the route only when AddSubscription accepts it; otherwise the route is
    // freed here. The handle is still returned either way.
    if (device->AddSubscription(sid, route.get())) route.release();
    return handle;
}

// The handle is taken out of the list under m_attachmentLock, so a second detach with the same
// handle finds nothing and sets INVALID_HANDLE.
int32_t CControlFunMdl::DetachLowRateWPAN(void* handle) {
    CCriticalSectionLockGuard guard(&m_attachmentLock);
    std::unique_ptr<LowRateWPANAttachment> attachment = m_attachments.Remove(handle);
    if (!attachment) {
        SetSdkLastError(QB_ERROR_INVALID_HANDLE);
        return -1;
    }
    EndAttachment(std::move(attachment));
    return 0;
}

void CControlFunMdl::EndAttachment(std::unique_ptr<LowRateWPANAttachment> attachment) {
    CDevice* device = attachment->device;
    // Detach and destroy are sent only to a device that is still listed. The subscription is
    // removed in either case.
    if (Devices()->IsListed(device)) {
        CReqLowRateWPANDetach detach;
        detach.SetParams(Envelope(device, attachment->objectId), attachment->sid);
        Devices()->SendRequestAndWait(device, &detach, kDefaultWait);
        CReqLowRateWPANDestroy destroy;
        destroy.SetEnvelope(Envelope(device, attachment->objectId));
        Devices()->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
    }
    // Waits for a packet of this attachment that is being routed right now.
    device->RemoveSubscription(static_cast<uint32_t>(attachment->sid));
}

// Rebuilds one message from indexed packets, each a TNIPHeader followed by body bytes. Bodies are
// appended in index order, and once the JSON and binary totals are filled, the JSON part is parsed
// and passed to the callback. Returns 0 only when a message completes; any other packet gives -1.
int32_t CControlFunMdl::OnWirelessPacket(void*, const uint8_t* packet, uint32_t length, uintptr_t, void* record) {
    auto* attachment = static_cast<LowRateWPANAttachment*>(record);
    if (!attachment || !packet || length < sizeof(TNIPHeader)) return -1;
    TNIPHeader header;
    // Copied into a local header so its fields are read without relying on the packet's alignment.
    std::memcpy(&header, packet, sizeof header);
    const int32_t index = static_cast<int32_t>(header.packetIndex);
    // headerLength comes from the packet, so any bytes past TNIPHeader are skipped. A header
    // shorter than the struct or longer than the packet drops the message.
    if (header.headerLength < sizeof(TNIPHeader) || header.headerLength > length) {
        ResetMessage(*attachment);
        return -1;
    }
    // A message goes on only with the next index. A packet 0 always starts a new one: the
    // broken message before it is dropped, not the new one with it.
    if (index != attachment->lastIndex + 1) {
        ResetMessage(*attachment);
        if (index != 0) return -1;
    }
    // The totals of the latest packet apply. For example, jsonTotal 300 with binaryTotal 700
    // completes the message once 1000 body bytes are filled.
    attachment->jsonTotal = header.totalJsonLength;
    attachment->binaryTotal = header.totalBinaryLength;
    // This cannot wrap, since headerLength was checked to be at most length.
    const uint32_t body = length - header.headerLength;
    // The sum is taken in 64 bits so that filled plus body cannot wrap below the capacity.
    if (uint64_t{attachment->filled} + body > LowRateWPANAttachment::kBufferCapacity) {
        ResetMessage(*attachment);
        return -1;
    }
    std::memcpy(attachment->buffer.get() + attachment->filled, packet + header.headerLength, body);
    attachment->filled += body;
    attachment->lastIndex = index;
    // Until the message is complete, the gathered bytes are kept and the next index is awaited.
    if (uint64_t{attachment->filled} < uint64_t{attachment->jsonTotal} + attachment->binaryTotal) return -1;

    CReqLowRateWPANAttach notification;
    // Only the JSON part, the first jsonTotal bytes, is parsed. The binary bytes after it are not
    // passed on.
    const uint32_t jsonLength = attachment->jsonTotal < attachment->filled ? attachment->jsonTotal : attachment->filled;
    if (notification.Parse(reinterpret_cast<const char*>(attachment->buffer.get()), jsonLength) >= 0 &&
        attachment->callback)
        attachment->callback(attachment->loginHandle, attachment, &notification.Info(), notification.Error(),
                             attachment->user);
    // Resetting after delivery means the next message must begin at index 0.
    ResetMessage(*attachment);
    return 0;
}

// The method is picked by type counted from QB_CTRL_WPAN_REMOVE: remove, modify, an empty slot,
// add, removeAll. A null device or param both give INVALID_HANDLE.
int32_t CControlFunMdl::WirelessDevice(CDevice* device, int32_t type, const void* param, int32_t waitMs) {
    if (!device || !param) return QB_ERROR_INVALID_HANDLE;
    static const char* const kMethods[] = {"LowRateWPAN.remove", "LowRateWPAN.modify", nullptr, "LowRateWPAN.add",
                                           "LowRateWPAN.removeAll"};
    const char* method = kMethods[type - QB_CTRL_WPAN_REMOVE];
    if (const int32_t check = Devices()->CheckMethod(device, method, waitMs)) return check;

    LowRateWPANRemoveParam remove{sizeof(LowRateWPANRemoveParam), 0, 0, {}};
    LowRateWPANDeviceParam info{};
    info.dwSize = sizeof info;
    info.stuInfo.dwSize = sizeof info.stuInfo;
    LowRateWPANRemoveAllParam all{sizeof(LowRateWPANRemoveAllParam)};
    std::unique_ptr<CReqBase> request;
    if (type == QB_CTRL_WPAN_REMOVE) {
        ParamConvertLowRateWPANRemove(static_cast<const LowRateWPANRemoveParam*>(param), &remove);
        auto r = std::make_unique<CReqLowRateWPANRemove>();
        // The request gets an empty envelope here; the real one is set once the instance exists.
        r->SetParams({}, remove);
        request = std::move(r);
    } else if (type == QB_CTRL_WPAN_MODIFY) {
        ParamConvertLowRateWPANModify(static_cast<const LowRateWPANDeviceParam*>(param), &info);
        auto r = std::make_unique<CReqLowRateWPANModify>();
        r->SetParams({}, info);
        request = std::move(r);
    } else if (type == QB_CTRL_WPAN_ADD) {
        ParamConvertLowRateWPANAdd(static_cast<const LowRateWPANDeviceParam*>(param), &info);
        auto r = std::make_unique<CReqLowRateWPANAdd>();
        r->SetParams({}, info);
        request = std::move(r);
    } else {
        auto r = std::make_unique<CReqLowRateWPANRemoveAll>();
        r->SetParams({}, all);
        request = std::move(r);
    }

    // The method is checked and the request built before any instance is created, so a refused
    // method leaves nothing to destroy.
    CReqLowRateWPANFactoryInstance instance;
    instance.SetEnvelope(Envelope(device, 0));
    const int32_t created = Devices()->SendRequestAndWait(device, &instance, waitMs);
    if (created != 0) return created;
    request->SetEnvelope(Envelope(device, instance.ObjectId()));
    const int32_t result = Devices()->SendRequestAndWait(device, request.get(), waitMs);
    CReqLowRateWPANDestroy destroy;
    destroy.SetEnvelope(Envelope(device, instance.ObjectId()));
    // The instance is destroyed whatever the request's result, and the destroy's own result is
    // dropped.
    Devices()->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
    return result;
}
