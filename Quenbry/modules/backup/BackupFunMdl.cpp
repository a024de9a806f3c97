/*
 * Runs record backup and restore sessions on a device. Starting a session creates a factory
 * instance and starts it, and the session record (device and instance id) kept in m_sessions
 * becomes the handle. Adding, removing and querying tasks look the session up by handle and copy
 * the caller's versioned record into a complete local one. They then check it and send one request
 * on the instance. Ending a session sends stop, then destroy only when stop answered 0. Stop,
 * OnDeviceGone and StopRecordBackupRestore take sessions out of the list before ending them.
 */
#include "modules/backup/BackupFunMdl.h"

#include <cstring>

#include "BackupRecords.h"
#include "VersionedCopy.h"
#include "core/ModuleDefaults.h"
#include "device/DeviceFunMdl.h"
#include "exports/LastError.h"
#include "quenbry/quenbry.h"
#include "recordBackupRestore/ReqRecordBackupRestoreAddTask.h"
#include "recordBackupRestore/ReqRecordBackupRestoreGetTasks.h"
#include "recordBackupRestore/ReqRecordBackupRestoreInstance.h"
#include "recordBackupRestore/ReqRecordBackupRestoreRemoveTask.h"

namespace {

// Sends a request without parameters of its own on the instance, with the given wait.
template <class Request>
int32_t SendOnInstance(CDeviceFunMdl* devices, CDevice* device, const CReqEnvelope& envelope, int32_t waitMs) {
    Request request;
    request.SetEnvelope(envelope);
    return devices->SendRequestAndWait(device, &request, waitMs);
}

}  // namespace

// The destroy waits kReleaseWaitMs rather than kDefaultWait, and its result is not looked at: a
// session whose stop answered 0 counts as ended even if the destroy fails.
int32_t CBackupFunMdl::EndSession(const BackupSession& session) {
    const int32_t stopped = SendOnInstance<CReqRecordBackupRestoreStop>(
        Devices(), session.device, Envelope(session.device, session.instanceId), kDefaultWait);
    if (stopped == 0)
        SendOnInstance<CReqRecordBackupRestoreDestroy>(Devices(), session.device,
                                                       Envelope(session.device, session.instanceId), kReleaseWaitMs);
    return stopped;
}

// Sessions whose device is no longer listed are dropped without sending anything. The result holds
// only the last ended session's answer: for two sessions answering 5 and then 0, Stop returns 0.
int32_t CBackupFunMdl::Stop() {
    int32_t result = 0;
    for (const auto& session : m_sessions.TakeAll())
        if (Devices()->IsListed(session->device)) result = EndSession(*session);
    return result;
}

// Always returns 0, whatever EndSession answered for each session.
int32_t CBackupFunMdl::OnDeviceGone(CDevice* device) {
    // The device goes whatever its sessions answer, so their records go with it.
    for (const auto& session : m_sessions.TakeDevice(device)) EndSession(*session);
    return 0;
}

// The record is copied out by value, so the caller keeps the device and instance id rather than a
// pointer into m_sessions.
bool CBackupFunMdl::Lookup(void* handle, BackupSession& found) {
    const BackupSession* session = m_sessions.Find(handle);
    if (!session) return false;
    found = *session;
    return true;
}

void* CBackupFunMdl::StartRecordBackupRestore(CDevice* device) {
    if (!device) return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    CReqRecordBackupRestoreFactoryInstance create;
    create.SetEnvelope(Envelope(device));
    // A nonzero creation result becomes the refused handle's error, and nothing is destroyed on
    // this path.
    if (const int32_t created = Devices()->SendRequestAndWait(device, &create, kDefaultWait))
        return RefuseModuleHandle(created);
    const uint32_t instanceId = create.ObjectId();
    const int32_t started =
        SendOnInstance<CReqRecordBackupRestoreStart>(Devices(), device, Envelope(device, instanceId), kDefaultWait);
    // A record is made only when start answered 0. If NewRecord still gives null, the error
    // becomes QB_ERROR_CREATE_FAILED rather than 0.
    auto session = started == 0 ? CModuleHandleList<BackupSession>::NewRecord(device, instanceId) : nullptr;
    if (!session) {
        // An instance that will have no session is not left behind on the device.
        SendOnInstance<CReqRecordBackupRestoreDestroy>(Devices(), device, Envelope(device, instanceId), kReleaseWaitMs);
        return RefuseModuleHandle(started != 0 ? started : QB_ERROR_CREATE_FAILED);
    }
    return m_sessions.Add(std::move(session));
}

int32_t CBackupFunMdl::StopRecordBackupRestore(void* handle) {
    // Unlisted while its requests run, so that no second stop sends them again; listed again
    // when the device refuses to stop.
    auto session = m_sessions.Remove(handle);
    int32_t result = QB_ERROR_INVALID_HANDLE;
    if (session) {
        result = EndSession(*session);
        if (result != 0) m_sessions.Add(std::move(session));
    }
    SetSdkLastError(result);
    return result;
}

int32_t CBackupFunMdl::AddRecordBackupRestoreTask(void* handle, const void* task) {
    if (!task) return QB_ERROR_INVALID_PARAM;
    BackupSession session;
    if (!Lookup(handle, session)) return QB_ERROR_INVALID_HANDLE;
    // The local record is zeroed and sized as a complete record, nested times included, before the
    // caller's record is converted into it. The checks below then read only the local copy.
    AddBackupRestoreTask local{};
    local.dwSize = sizeof local;
    local.stuStartTime.dwSize = local.stuEndTime.dwSize = sizeof(QB_SdkTime);
    ParamConvertAddBackupRestoreTask(static_cast<const AddBackupRestoreTask*>(task), &local);
    if (!local.szDevice || local.szDevice[0] == '\0' || !local.pChannels || local.nChannelCount <= 0 ||
        session.instanceId == 0)
        return QB_ERROR_INVALID_PARAM;
    BackupTaskBlock block;
    block.device = local.szDevice;
    block.channels = local.pChannels;
    block.channelCount = local.nChannelCount;
    // The block points into local's times and name, so the request must be sent while local is in
    // scope, as it is here.
    block.startTime = reinterpret_cast<const SdkTimeRecord*>(&local.stuStartTime);
    block.endTime = reinterpret_cast<const SdkTimeRecord*>(&local.stuEndTime);
    CReqRecordBackupRestoreAddTask add;
    add.SetParams(Envelope(session.device, session.instanceId), block);
    return Devices()->SendRequestAndWait(session.device, &add, kDefaultWait);
}

int32_t CBackupFunMdl::RemoveRecordBackupRestoreTask(void* handle, const void* ids) {
    if (!ids) return QB_ERROR_INVALID_PARAM;
    BackupSession session;
    if (!Lookup(handle, session)) return QB_ERROR_INVALID_HANDLE;
    RemoveBackupRestoreTask local{};
    local.dwSize = sizeof local;
    ParamConvertRemoveBackupRestoreTask(static_cast<const RemoveBackupRestoreTask*>(ids), &local);
    // A null id array, a count of 0 or less, or instance id 0 is refused before any request is
    // sent.
    if (!local.pIds || local.nCount <= 0 || session.instanceId == 0) return QB_ERROR_INVALID_PARAM;
    CReqRecordBackupRestoreRemoveTask remove;
    remove.SetParams(Envelope(session.device, session.instanceId), local.pIds, local.nCount);
    return Devices()->SendRequestAndWait(session.device, &remove, kDefaultWait);
}

int32_t CBackupFunMdl::QueryRecordBackupRestoreTask(void* handle, const void* query, void* list) {
    if (!query || !list) return QB_ERROR_INVALID_PARAM;
    BackupSession session;
    if (!Lookup(handle, session)) return QB_ERROR_INVALID_HANDLE;
    auto* callerList = static_cast<BackupRestoreTaskList*>(list);
    BackupRestoreTaskList local{};
    local.dwSize = sizeof local;
    // The caller's list is converted in for its buffer and capacity, and local is converted back
    // at the end to carry nReturned.
    ParamConvertBackupRestoreTaskList(callerList, &local);
    if (!local.pTasks || local.nCapacity < 1) return QB_ERROR_INVALID_PARAM;
    CReqRecordBackupRestoreGetTasks tasks;
    tasks.SetEnvelope(Envelope(session.device, session.instanceId));
    const int32_t result = Devices()->SendRequestAndWait(session.device, &tasks, kDefaultWait);
    if (result != 0) return result;
    uint32_t copied = 0;
    // Tasks beyond the capacity are dropped and the result is still 0. With 10 tasks on the device
    // and nCapacity 4, four are converted and nReturned is 4.
    for (const BackupRestoreTaskInfo& task : tasks.Tasks()) {
        if (copied >= static_cast<uint32_t>(local.nCapacity)) break;
        ParamConvertBackupRestoreTaskInfo(&task, HostListElement<BackupRestoreTaskInfo>(local.pTasks, copied));
        ++copied;
    }
    local.nReturned = static_cast<int32_t>(copied);
    ParamConvertBackupRestoreTaskList(&local, callerList);
    return 0;
}
