// The function module for access-record search, anti-passback clearing and card insertion.
// A search runs on a finder instance on the device; its find handle is the address of a record
// in the module's list and stays valid exactly while it is listed.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "core/CriticalSectionLock.h"
#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"
#include "core/ReqEnvelope.h"

struct RecordSetFindHandle {
    CDevice* device;
    uint32_t finderId;
    uint32_t recordType;
};

class CAccessFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
    ~CAccessFunMdl() override;

    int32_t Start() override { return Stop(); }
    // Frees every find handle; nothing is sent (the device drops its finders with the session).
    int32_t Stop() override;
    int32_t OnDeviceGone(CDevice* device) override;

    // The handle, or null with the failure stored in the last error.
    virtual void* FindRecordSet(CDevice* device, const void* input, void* output, int32_t waitMs);
    // input: {dwSize, count wanted}; output: {dwSize, records, capacity, returned}.
    virtual int32_t FindNextRecordSet(void* handle, int32_t* input, void* output, int32_t waitMs);
    // output: {dwSize, total count}.
    virtual int32_t QueryRecordSetSize(void* handle, void* reserved, int32_t* output, int32_t waitMs);
    virtual int32_t FindCloseRecordSet(void* handle);
    // cardNo: the card number text.
    virtual int32_t ClearRepeatEnter(CDevice* device, const void* cardNo, int32_t waitMs);
    // count cards of the card record layout in, count record numbers out.
    virtual int32_t InsertAccessControlCards(CDevice* device, int32_t count, const void* cards, int32_t* recNos,
                                             int32_t waitMs);

    // A finder instance for the record set: its id, or 0 with the failure in *result.
    uint32_t CreateRecordFinder(CDevice* device, int32_t recordType, int32_t waitMs, int32_t* result);
    // "RecordFinder.destroy" with a 1 ms wait; its result is not used.
    void DestroyRecordFinder(CDevice* device, uint32_t finderId);

    size_t HandleCount();

    // ---- Doors and locks. Each takes the caller's record; an instance id of 0 makes a door
    // instance for the call, ended afterwards on every path; another id is used as it is. ----
    int32_t CloseDoor(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs);
    int32_t CaptureFingerprint(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs);
    int32_t GetDoorStatus(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);
    int32_t GetDoorWorkMode(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);
    int32_t SetDoorWorkMode(CDevice* device, const void* record, int32_t waitMs);
    // The output must hold the whole 68-byte lock version record.
    int32_t GetLockVersion(CDevice* device, const void* input, void* output, int32_t waitMs);
    // ---- Cabin LED sign, without an instance ----
    int32_t CabinLedSyncTime(CDevice* device, const void* record, int32_t waitMs);
    int32_t CabinLedPlayControl(CDevice* device, const void* record, int32_t waitMs);
    int32_t CabinLedModifyContent(CDevice* device, const void* record, int32_t waitMs);
    // The speaker's audio formats; the speak instance made for it is kept by the device.
    int32_t GetSpeakCaps(CDevice* device, void* record, int32_t waitMs);

    // Instances for this module and the control module: the id, or 0 with the failure in *result.
    uint32_t CreateAccessControlInstance(CDevice* device, int32_t channel, int32_t* result = nullptr);
    void DestroyAccessControlInstance(CDevice* device, uint32_t instanceId);
    uint32_t CreateSpeakInstance(CDevice* device, int32_t waitMs, int32_t* result = nullptr);
    void DestroySpeakInstance(CDevice* device, uint32_t instanceId);

private:
    // The listed record of the handle, or null; the list lock must be held.
    RecordSetFindHandle* FindHandle(void* handle);
    CReqEnvelope Envelope(CDevice* device, uint32_t objectId);
    template <class Send>
    int32_t OnDoorInstance(CDevice* device, int32_t channel, uint32_t instanceId, Send&& send);

    CCriticalSectionLock m_listLock;
    std::list<std::unique_ptr<RecordSetFindHandle>> m_handles;  // under m_listLock
};
