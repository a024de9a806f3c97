// The audio broadcast: every member device is invited to the same RTP destination, and the
// locally captured audio goes out once, through the one transmitter the members share.
#include <new>

#include "SdkLog.h"
#include "device/Device.h"
#include "exports/LastError.h"
#include "modules/talk/TalkFunMdl.h"

namespace {
// How long, in ms, each step of a member's join waits for the device.
constexpr int32_t kBroadcastWaitMs = 1000;
}

int32_t CTalkFunMdl::AudioBroadcastAddDev(CDevice* device) {
    if (device == nullptr) return QB_ERROR_INVALID_HANDLE;
    const auto isMember = [&] {
        for (const BroadcastPtr& member : m_broadcast)
            if (member->device == device) return true;
        return false;
    };
    {
        CCriticalSectionLockGuard guard(&m_broadcastLock);
        if (isMember()) return QB_ERROR_ALREADY_IN_BROADCAST;
    }
    if (const int32_t refused = CheckMethod(device, "VideoTalkPeer.invite", kDefaultWait)) return refused;
    ReadTalkFormat(device);

    BroadcastRecord* record = nullptr;
    BroadcastAddr address{};
    {
        // Checked again with the append: two joins of one device at once must not both get in.
        CCriticalSectionLockGuard guard(&m_broadcastLock);
        if (isMember()) return QB_ERROR_ALREADY_IN_BROADCAST;
        address = m_broadcastAddr;
        // The shared transmitter is created only with the first member, and its ports and peer
        // come from m_broadcastAddr at that moment. A later SetDeviceMode address change reaches
        // only a transmitter created after the last member has left. The video port is 0 because
        // the video direction is off.
        if (!m_broadcastTransmiter) {
            auto* transmitter = new (std::nothrow) CRTPUdpMediaTransmiter(true, false);
            if (transmitter == nullptr) return QB_ERROR_CREATE_FAILED;
            m_broadcastTransmiter.reset(transmitter);
            transmitter->SetPorts(static_cast<uint16_t>(address.nLocalPort), 0);
            transmitter->SetPeer(address.szMediaAddr, address.nMediaPort, 0);
        }
        BroadcastPtr owned(new (std::nothrow) BroadcastRecord{device, {}});
        if (!owned) {
            // A failed allocation leaves no transmitter behind when no member holds it.
            if (m_broadcast.empty()) m_broadcastTransmiter.reset();
            return QB_ERROR_CREATE_FAILED;
        }
        record = owned.get();
        m_broadcast.push_back(std::move(owned));
    }

    // Each step runs only when every earlier one returned 0, and the first failure becomes the
    // result.
    int32_t result = CreatePeerInstance(device, 0, kBroadcastWaitMs, &record->link.instanceId) != 0
                         ? QB_ERROR_NO_INSTANCE
                         : CheckMethod(device, "VideoTalkPeer.attachState", kDefaultWait);
    if (result == 0) result = AttachState(device, record->link, kBroadcastWaitMs);
    if (result == 0) result = RegisterNotify(device, record->link, record, false);
    if (result == 0) result = Invite(device, record->link, 0, address.nMediaPort, 1, address.szMediaAddr, kBroadcastWaitMs);

    CCriticalSectionLockGuard guard(&m_broadcastLock);
    if (result == 0) {
        // Only the first successful join starts the shared transmitter. A start failure is logged,
        // but the join still returns 0 and the member stays listed.
        if (m_broadcastTransmiter && !m_broadcastTransmiter->Started() && m_broadcastTransmiter->Start() != 0)
            SDK_LOG(kLogError, 0, "broadcast media to %s:%d could not start", address.szMediaAddr, address.nMediaPort);
        return 0;
    }
    // On failure the device side is abandoned and the record is dropped from the list. The
    // transmitter goes when no member is left.
    AbandonPeer(device, record->link);
    for (auto it = m_broadcast.begin(); it != m_broadcast.end(); ++it) {
        if (it->get() != record) continue;
        m_broadcast.erase(it);
        break;
    }
    if (m_broadcast.empty()) m_broadcastTransmiter.reset();
    return result;
}

int32_t CTalkFunMdl::AudioBroadcastDelDev(CDevice* device) {
    // Held across the member's release, so that a join meanwhile cannot bind the local port
    // before the shared transmitter has let it go.
    CCriticalSectionLockGuard guard(&m_broadcastLock);
    // Only the first member with this device is removed. A device that is not a member gives
    // QB_ERROR_INVALID_HANDLE, which OnDeviceGone ignores.
    for (auto it = m_broadcast.begin(); it != m_broadcast.end(); ++it) {
        if ((*it)->device != device) continue;
        BroadcastPtr member = std::move(*it);
        m_broadcast.erase(it);
        ReleaseBroadcastMember(*member);
        return 0;
    }
    return QB_ERROR_INVALID_HANDLE;
}

void CTalkFunMdl::ReleaseBroadcastMember(BroadcastRecord& record) {
    // The device side is torn down first: detach, hang up, destroy the instance, stop
    // notifications. Only then is the shared transmitter considered.
    Detach(record.device, record.link);
    Hangup(record.device, record.link.instanceId, kReleaseWaitMs);
    DestroyInstance(record.device, record.link.instanceId);
    record.link.instanceId = 0;
    StopNotify(record.link);
    CCriticalSectionLockGuard guard(&m_broadcastLock);
    // The caller has already taken the record out of m_broadcast, so releasing the last member
    // frees the transmitter here.
    if (m_broadcast.empty()) m_broadcastTransmiter.reset();
}
