/*
 * Runs file-store requests against a device: uploads, downloads, directory listings, removals and
 * capability queries. Each call checks its method on the device, then works through a file-manager
 * instance created on the device for that call, or, for capabilities, one the caller passes in.
 * Listing, removal and capability calls release their own instance before returning. An upload or
 * download finishes inside its start call and lists a FileTransfer record in m_transfers, whose
 * address becomes the handle; the device instance stays alive until StopTransfer, Stop or
 * OnDeviceGone takes the record out and destroys it. Caller records are read into local records
 * sized by this build, and only those are used.
 */
#include "modules/files/FileManagerFunMdl.h"

#include <cstring>
#include <vector>

#include "FileManager/ReqFileManagerDownloadFile.h"
#include "FileManager/ReqFileManagerGetCaps.h"
#include "FileManager/ReqFileManagerGetFileNames.h"
#include "FileManager/ReqFileManagerInstance.h"
#include "FileManager/ReqFileManagerRemoveFiles.h"
#include "FileManager/ReqFileManagerUploadFile.h"
#include "FileManagerRecords.h"
#include "VersionedCopy.h"
#include "core/ModuleDefaults.h"
#include "device/DeviceFunMdl.h"
#include "quenbry/quenbry.h"

namespace {

// Reads a caller record's leading size field. A stored size of 0x80000000 or more comes out
// negative here, so the callers' `<= 0` checks refuse it along with 0.
int32_t SizeOf(const void* record) {
    uint32_t size = 0;
    std::memcpy(&size, record, sizeof size);
    return static_cast<int32_t>(size);
}

// A name whose first four bytes are zero is no name.
bool HasName(const char (&name)[260]) {
    static constexpr char kNone[4] = {};
    return std::memcmp(name, kNone, sizeof kNone) != 0;
}

}  // namespace

// Every record is taken out of the list first, so a later stop finds none of them. Instances are
// destroyed only for devices the device module still lists.
int32_t CFileManagerFunMdl::Stop() {
    for (const auto& transfer : m_transfers.TakeAll())
        if (Devices()->IsListed(transfer->device)) DestroyInstance(transfer->device, transfer->instanceId);
    return 0;
}

// Unlike Stop, there is no listing check here, and only this device's transfers are taken out.
int32_t CFileManagerFunMdl::OnDeviceGone(CDevice* device) {
    for (const auto& transfer : m_transfers.TakeDevice(device)) DestroyInstance(device, transfer->instanceId);
    return 0;
}

int32_t CFileManagerFunMdl::CreateInstance(CDevice* device, uint32_t& instanceId) {
    CReqFileManagerFactoryInstance request;
    request.SetEnvelope(Envelope(device));
    const int32_t result = Devices()->SendRequestAndWait(device, &request, kDefaultWait);
    // A failed creation leaves 0, which DestroyInstance ignores, so a caller may release without
    // checking the result.
    instanceId = result == 0 ? request.ObjectId() : 0;
    return result;
}

void CFileManagerFunMdl::DestroyInstance(CDevice* device, uint32_t instanceId) {
    // A null device or id 0 means there is nothing on the device to release.
    if (!device || instanceId == 0) return;
    CReqFileManagerDestroy request;
    request.SetEnvelope(Envelope(device, instanceId));
    Devices()->SendRequestAndWait(device, &request, kReleaseWaitMs);
}

void* CFileManagerFunMdl::ListTransfer(CModuleHandleList<FileTransfer>::Owned transfer) {
    return m_transfers.Add(std::move(transfer));
}

void* CFileManagerFunMdl::StartUpLoadFile(CDevice* device, const void* input, void* /*reserved*/, int32_t waitMs) {
    if (!device) return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    // The method check comes before the input is looked at, so an unsupported device reports its
    // check error even for a null input.
    if (const int32_t checked = CheckMethod(device, "FileManager.uploadFile", kDefaultWait))
        return RefuseModuleHandle(checked);
    if (!input || SizeOf(input) <= 0) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    UploadFileParam local{};
    local.dwSize = sizeof local;
    ParamConvertUploadFileIn(static_cast<const UploadFileParam*>(input), &local);
    if (local.nFileLength <= 0 || !local.pData || !HasName(local.szFileName))
        return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);

    auto transfer = CModuleHandleList<FileTransfer>::NewRecord(device);
    if (!transfer) return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    // If the instance cannot be created, the record is dropped and nothing is listed.
    if (const int32_t created = CreateInstance(device, transfer->instanceId)) return RefuseModuleHandle(created);
    CReqFileManagerUploadFile upload;
    upload.SetParams(Envelope(device, transfer->instanceId), local.szFileName, local.nFileLength);
    // The file's bytes go out as the binary part of the upload request, with the caller's wait, so
    // the whole upload is done when this returns.
    const int32_t sent = Devices()->SendRequestAndWait(device, &upload, waitMs, static_cast<const uint8_t*>(local.pData),
                                                       static_cast<uint32_t>(local.nFileLength));
    if (sent != 0) {
        // On failure the instance is released, so an unlisted transfer leaves nothing behind on
        // the device.
        DestroyInstance(device, transfer->instanceId);
        return RefuseModuleHandle(sent);
    }
    transfer->fileLength = local.nFileLength;
    void* handle = ListTransfer(std::move(transfer));
    // Progress is reported once, already complete (done equals total, e.g. 5000 of 5000), since
    // the bytes were sent before this point.
    if (local.pfnProgress) local.pfnProgress(handle, local.nFileLength, local.nFileLength, 0, local.pProgressUser);
    return handle;
}

void* CFileManagerFunMdl::StartDownLoadFile(CDevice* device, const void* input, void* /*reserved*/, int32_t waitMs) {
    if (!device) return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    if (const int32_t checked = CheckMethod(device, "FileManager.downloadFile", kDefaultWait))
        return RefuseModuleHandle(checked);
    if (!input || SizeOf(input) <= 0) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    DownloadFileParam local{};
    local.dwSize = sizeof local;
    ParamConvertDownloadFileIn(static_cast<const DownloadFileParam*>(input), &local);
    if (!HasName(local.szFileName)) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);

    auto transfer = CModuleHandleList<FileTransfer>::NewRecord(device);
    if (!transfer) return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    if (const int32_t created = CreateInstance(device, transfer->instanceId)) return RefuseModuleHandle(created);
    CReqFileManagerDownloadFile download;
    download.SetParams(Envelope(device, transfer->instanceId), local.szFileName);
    // The file is taken whole, however many packets its answer spans: a file handed over is
    // never a cut one.
    std::vector<uint8_t> data;
    int32_t received = Devices()->SendRequestAndTakeBinary(device, &download, data, waitMs);
    // The device names the file's length: bytes missing from the answer make the file unusable.
    if (received == 0 && download.FileLength() > 0 && data.size() != static_cast<size_t>(download.FileLength()))
        received = QB_ERROR_INVALID_ANSWER;
    if (received != 0) {
        DestroyInstance(device, transfer->instanceId);
        return RefuseModuleHandle(received);
    }
    const auto length = static_cast<int64_t>(data.size());
    transfer->fileLength = length;
    void* handle = ListTransfer(std::move(transfer));
    // The data callback gets the whole file in one call, before the progress callback reports it
    // complete. Both run before the handle is returned to the caller.
    if (local.pfnData) local.pfnData(handle, data.data(), static_cast<uint32_t>(data.size()), 0, local.pDataUser);
    if (local.pfnProgress) local.pfnProgress(handle, length, length, 0, local.pProgressUser);
    return handle;
}

int32_t CFileManagerFunMdl::StopTransfer(void* handle) {
    // The record is removed from the list first, so a second stop of the same handle gets
    // QB_ERROR_INVALID_HANDLE and the instance is destroyed only once.
    const auto transfer = m_transfers.Remove(handle);
    if (!transfer) return QB_ERROR_INVALID_HANDLE;
    DestroyInstance(transfer->device, transfer->instanceId);
    return 0;
}

int32_t CFileManagerFunMdl::StopUpLoadFile(void* transfer, void* /*reserved*/) { return StopTransfer(transfer); }

int32_t CFileManagerFunMdl::StopDownLoadFile(void* transfer, void* /*reserved*/) { return StopTransfer(transfer); }

int32_t CFileManagerFunMdl::GetFileList(CDevice* device, const void* input, void* output, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t checked = CheckMethod(device, "FileManager.getFileNames", waitMs)) return checked;
    if (!input || !output || SizeOf(input) <= 0 || SizeOf(output) <= 0) return QB_ERROR_INVALID_PARAM;
    FileListQuery query{};
    query.dwSize = sizeof query;
    ParamConvertFileListIn(static_cast<const FileListQuery*>(input), &query);
    auto* callerList = static_cast<FileListResult*>(output);
    FileListResult list{};
    list.dwSize = sizeof list;
    // Reads the caller's capacity and item array into the local result, so they can be checked
    // before any request.
    ParamConvertFileListOut(callerList, &list);
    if (query.szDirectory[0] == '\0' || !list.pItems || list.nCapacity <= 0) return QB_ERROR_INVALID_PARAM;

    uint32_t instanceId = 0;
    // Any creation error is reported as QB_ERROR_NO_INSTANCE.
    if (CreateInstance(device, instanceId) != 0) return QB_ERROR_NO_INSTANCE;
    CReqFileManagerGetFileNames names;
    names.SetParams(Envelope(device, instanceId), query.szDirectory);
    // The listing itself waits kDefaultWait; the caller's waitMs only bounds the method check.
    int32_t result = Devices()->SendRequestAndWait(device, &names, kDefaultWait);
    if (result == 0) {
        list.nReturned = static_cast<int32_t>(names.Names().size());
        // For example, a capacity of 10 against 12 names sends back only nReturned = 12 and leaves
        // the items untouched. The call then fails with QB_ERROR_RESULT_TOO_LARGE, so the caller
        // can retry with room for 12.
        if (list.nCapacity < list.nReturned) {
            // The caller learns how many there are, and nothing else.
            CVersionedCopy<FileListResult>(&list, callerList).Value(&FileListResult::nReturned);
            result = QB_ERROR_RESULT_TOO_LARGE;
        } else {
            // Each name is written into the caller's array through HostListElement; the count then
            // goes back with the rest of the record.
            for (uint32_t i = 0; i < names.Names().size(); ++i)
                ParamConvertFileNameItem(&names.Names()[i], HostListElement<FileNameItem>(list.pItems, i));
            ParamConvertFileListOut(&list, callerList);
        }
    }
    // Reached on every path once the instance exists, whether the listing succeeded or not.
    DestroyInstance(device, instanceId);
    return result;
}

int32_t CFileManagerFunMdl::RemoveRemoteFiles(CDevice* device, const void* input, void* output, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || SizeOf(input) <= 0 || !output || SizeOf(output) <= 0) return QB_ERROR_INVALID_PARAM;
    RemoveFilesParam local{};
    local.dwSize = sizeof local;
    ParamConvertRemoveFilesIn(static_cast<const RemoveFilesParam*>(input), &local);
    if (!local.ppNames) return QB_ERROR_INVALID_PARAM;
    // Every one of the nCount name pointers must be set. A count of 0 or below checks none, and
    // the request is still sent.
    for (int32_t i = 0; i < local.nCount; ++i)
        if (!local.ppNames[i]) return QB_ERROR_INVALID_PARAM;
    // Here, unlike the other calls, the parameters are checked before the method.
    if (const int32_t checked = CheckMethod(device, "FileManager.removeFiles", waitMs)) return checked;

    uint32_t instanceId = 0;
    if (const int32_t created = CreateInstance(device, instanceId)) return created;
    CReqFileManagerRemoveFiles remove;
    remove.SetParams(Envelope(device, instanceId), local.ppNames, local.nCount);
    const int32_t result = Devices()->SendRequestAndWait(device, &remove, waitMs);
    DestroyInstance(device, instanceId);
    return result;
}

int32_t CFileManagerFunMdl::GetCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!record) return QB_ERROR_INVALID_PARAM;
    if (const int32_t checked = CheckMethod(device, "FileManager.getCaps", waitMs)) return checked;
    // Id 0 means the caller has no instance: one is created for this query and destroyed after it.
    // A given id is used and left alive.
    const bool ownInstance = instanceId == 0;
    if (ownInstance)
        if (const int32_t created = CreateInstance(device, instanceId)) return created;
    CReqFileManagerGetCaps caps;
    caps.SetEnvelope(Envelope(device, instanceId));
    const int32_t result = Devices()->SendRequestAndWait(device, &caps, waitMs);
    // The caller's record is written only on success.
    if (result == 0) ParamConvertFileManagerCaps(&caps.GetResult(), static_cast<FileManagerCaps*>(record));
    if (ownInstance) DestroyInstance(device, instanceId);
    return result;
}
