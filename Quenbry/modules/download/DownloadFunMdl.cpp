/*
 * Downloads recorded files from a device into one local file through a media file reader on the
 * device. Begin creates and attaches the reader, opens a data connection, and sends the reader's
 * authorisation on it. It waits until the first message on that connection answers, then starts
 * the first file. From then on, OnConnectionPacket reassembles stream messages and OnReaderData
 * appends their binary part to the file and updates progress. A download by time holds several
 * files, and AdvanceFile starts each next one. Entries live in m_entries under m_lock; each
 * removal path takes entries out of the list first and releases them outside the lock.
 */
#include "modules/download/DownloadFunMdl.h"

#include <chrono>
#include <cstring>

#include "ParamConvert.h"
#include "SdkLog.h"
#include "client/ReqClientNotifyMediaFileReaderStream.h"
#include "records/RecordCodecs.h"
#include "core/ModuleContext.h"
#include "device/DeviceFunMdl.h"
#include "device/DeviceOperation.h"
#include "mediaFileReader/ReqMediaFileReaderAttach.h"
#include "mediaFileReader/ReqMediaFileReaderAuth.h"
#include "mediaFileReader/ReqMediaFileReaderDestroy.h"
#include "mediaFileReader/ReqMediaFileReaderFactoryCreate.h"
#include "mediaFileReader/ReqMediaFileReaderStart.h"
#include "modules/recordfind/RecordFindFunMdl.h"
#include "Net/TcpSocket.h"

namespace {

// The answer to a chained start is not needed, so this callback ignores it.
int32_t IgnoreAnswer(CDeviceOperation*, const uint8_t*, uint32_t, const RequestSendContext*, void*) { return 0; }


}  // namespace

CDownloadFunMdl::~CDownloadFunMdl() { Stop(); }

// Returns the new reader's object id, or 0 with the failing code left in *result.
uint32_t CDownloadFunMdl::CreateReader(CDevice* device, int32_t* result) {
    CReqMediaFileReaderFactoryCreate create;
    create.SetParams(Envelope(device));
    *result = Dispatch()->SendRequestAndWait(device, &create, kDefaultWait);
    return *result == 0 ? create.ObjectId() : 0;
}

void CDownloadFunMdl::DestroyReader(CDevice* device, uint32_t readerId) {
    CReqMediaFileReaderDestroy destroy;
    destroy.SetParams(Envelope(device, readerId));
    // The destroy waits at most kReleaseWaitMs, and its result is dropped.
    Dispatch()->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
}

CTcpSocket* CDownloadFunMdl::OpenConnection(Entry& entry) {
    // The connection takes its receive buffer size, connect timeout and attempt count from the
    // current network settings.
    QB_NetworkParam network{};
    network.dwSize = sizeof network;
    Network()->Get(&network);
    TcpConnectParam block;
    std::strncpy(block.address, entry.device->Address().c_str(), 63);
    block.port = entry.device->Port();
    block.recvBufferSize = network.nRecvBufSize;
    block.connectTimeout = network.nConnectTime;
    block.connectAttempts = network.nConnectTryNum;
    // The record lives inside the entry, so the socket's user value stays valid while the entry
    // does. Its owner leads OnConnectionPacket back to the entry.
    entry.connectionRecord = DataConnectionRecord{&entry, entry.device};
    block.callbackUserValue = &entry.connectionRecord;
    CTcpSocket* connection = entry.device->CreateDataConnection(&block);
    if (connection == nullptr) return nullptr;
    // The stream's packets come to this download; losses and byte counts go as for any data
    // connection of the device.
    connection->SetCallbacks(OnDataConnectionLost, OnDataConnectionRestored, OnConnectionPacket,
                             OnDataConnectionBytes, &entry.connectionRecord);
    return connection;
}

int32_t CDownloadFunMdl::AuthReader(Entry& entry, const char* authInfo) {
    CReqMediaFileReaderAuth auth;
    auth.SetParams(Envelope(entry.device, entry.readerId), authInfo);
    uint32_t length = 0;
    const auto text = auth.Encode(length);
    if (!text) return QB_ERROR_SEND_FAILED;
    // Sent on the download's connection: the reader streams on whichever connection presented
    // its authorisation, and every packet there belongs to this download.
    if (entry.device->SendRpcMessage(auth.RequestId(), text.get(), length, nullptr, 0, entry.connection) != 1)
        return QB_ERROR_SEND_FAILED;
    // A start that reached the device before the authorisation would find no connection to
    // stream on.
    std::unique_lock lock(entry.streamLock);
    // Waits for OnConnectionPacket to set authorised: 1 for an accepted answer, -1 for a refused
    // one. If neither comes within AnswerWaitMs, the result is TIMEOUT.
    if (!entry.authorisedChanged.wait_for(lock, std::chrono::milliseconds(Network()->AnswerWaitMs()),
                                          [&] { return entry.authorised != 0; }))
        return QB_ERROR_TIMEOUT;
    // A refused authorisation gives kReqOwnDecoderFailure.
    return entry.authorised == 1 ? 0 : kReqOwnDecoderFailure;
}

int32_t CDownloadFunMdl::StartReader(CDevice* device, uint32_t readerId, const char* fileName) {
    CReqMediaFileReaderStart start;
    // Starts the named file with every other option at 0.
    start.SetParams(Envelope(device, readerId), MediaFileReaderStartOptions{fileName, 0, 0, 0, 0, 0, 0});
    return Dispatch()->SendRequestAndWait(device, &start, kDefaultWait);
}

// Runs on the connection's thread. Each packet is added to the assembler under the entry's stream
// lock, which AuthReader also waits on. Returns 1 for every packet it takes, whether or not a
// message completes.
int32_t CDownloadFunMdl::OnConnectionPacket(const uint8_t* packet, uint32_t length, void* record) {
    auto* entry = static_cast<Entry*>(static_cast<DataConnectionRecord*>(record)->owner);
    if (entry == nullptr || packet == nullptr) return -1;
    std::lock_guard lock(entry->streamLock);
    using Status = CTnipAnswerAssembler::Status;
    const Status status = entry->assembler.Add(packet, length);
    if (status == Status::Incomplete) return 1;
    if (status != Status::Complete) {
        SDK_LOG(kLogError, 0, "download: broken stream message dropped");
        // A broken message is dropped and the assembler expects a new first packet, so the next
        // message can still be read.
        entry->assembler.ExpectFirstPacket();
        return 1;
    }
    entry->assembler.ExpectFirstPacket();
    if (entry->authorised == 0) {
        // The first message on the connection answers the authorisation.
        Json::Value root;
        CReqBase::ReadJson(reinterpret_cast<const char*>(entry->assembler.Answer()), entry->assembler.JsonLength(),
                           root);
        // An OwnDecoderRule result of 0 means accepted. This answer only sets authorised and is
        // never written to the file.
        entry->authorised = OwnDecoderRule(root) == 0 ? 1 : -1;
        entry->authorisedChanged.notify_all();
        return 1;
    }
    // Later messages reach the module by reader id, and OnReaderData finds the entry again under
    // m_lock.
    entry->module->OnReaderData(entry->assembler.Answer(), entry->assembler.AnswerLength(),
                                entry->assembler.JsonLength(), entry->readerId);
    return 1;
}

// Finds the entry by reader id; if two entries share an id, the last one in the list is used.
// Bytes past jsonLength are appended to the file and counted, and the JSON part gives position and
// type.
int32_t CDownloadFunMdl::OnReaderData(const uint8_t* buffer, uint32_t totalLength, uint32_t jsonLength,
                                      uint32_t key) {
    std::lock_guard lock(m_lock);
    Entry* entry = nullptr;
    for (auto& e : m_entries)
        if (e->readerId == key) entry = e.get();
    if (entry == nullptr || buffer == nullptr || jsonLength > totalLength) return -1;
    // For example, totalLength 5000 with jsonLength 200 writes 4800 bytes.
    const uint32_t binary = totalLength - jsonLength;
    if (entry->file != nullptr && binary > 0) {
        std::fwrite(buffer + jsonLength, 1, binary, entry->file);
        // Each piece is flushed right away, so the file holds every byte counted in written.
        std::fflush(entry->file);
        entry->written += binary;
        entry->currentWritten += binary;
    }
    CReqClientNotifyMediaFileReaderStream notification;
    const int32_t result = notification.Parse(reinterpret_cast<const char*>(buffer), jsonLength);
    if (result == 0) {
        entry->position = notification.GetPosition();
        entry->type = notification.GetType();
        entry->lastResult = 0;
        // Only a single-file download reports here, with its total and the device's position. A
        // download by time gets no callback from this path.
        if (!entry->byTime && entry->callback)
            entry->callback(entry, entry->total, entry->position, 0, 0, entry->user);
    }
    // Called for any message with binary data, including one whose JSON did not parse.
    if (entry->byTime && binary > 0) AdvanceFile(*entry);
    return result;
}

void CDownloadFunMdl::AdvanceFile(Entry& entry) {
    // Moves on only once the current file's length is reached. For example, with lengths 1000 and
    // 2000, the second file starts when currentWritten reaches 1000, and its count begins at 0.
    // After the last file nothing more is started.
    if (entry.current >= entry.files.size() || entry.currentWritten < entry.files[entry.current].length) return;
    if (++entry.current >= entry.files.size()) return;
    entry.currentWritten = 0;
    // This runs on the connection's thread: the next start is sent without waiting for its answer.
    CReqMediaFileReaderStart start;
    start.SetParams(Envelope(entry.device, entry.readerId),
                    MediaFileReaderStartOptions{entry.files[entry.current].fileName.name, 0, 0, 0, 0, 0, 0});
    // A start still pending is stopped before the new one takes its place in pendingStart.
    if (entry.pendingStart != nullptr) entry.pendingStart->Stop();
    entry.pendingStart = Dispatch()->SendRequestWithCallbackEx(entry.device, &start, nullptr, 0, IgnoreAnswer, nullptr);
    if (entry.pendingStart == nullptr) SDK_LOG(kLogError, 0, "download: the next file could not be started");
}

// Builds one entry from the request, with total as the sum of the file lengths. The entry's
// address becomes the handle for stop and position queries.
void* CDownloadFunMdl::Begin(NewDownload&& request) {
    auto entry = std::make_unique<Entry>();
    entry->device = request.device;
    entry->module = this;
    entry->byTime = request.byTime;
    entry->callback = request.callback;
    entry->user = request.user;
    entry->files = std::move(request.files);
    for (const auto& f : entry->files) entry->total += f.length;

    entry->file = std::fopen(request.path, "wb");
    // Nothing exists on the device yet, so the entry is simply dropped.
    if (entry->file == nullptr) return RefuseModuleHandle(QB_ERROR_DOWNLOAD_FILE_CREATE);
    int32_t result = 0;
    entry->readerId = CreateReader(entry->device, &result);
    // When a reader id of 0 comes with result 0, kReqOwnDecoderFailure is used so the caller still
    // gets a code.
    if (entry->readerId == 0) {
        Release(std::move(entry));
        return RefuseModuleHandle(result != 0 ? result : kReqOwnDecoderFailure);
    }
    CReqMediaFileReaderAttach attach;
    attach.SetParams(Envelope(entry->device, entry->readerId));
    result = Dispatch()->SendRequestAndWait(entry->device, &attach, kDefaultWait);
    // A failed attach or connection still lists the entry, so its cleanup goes through
    // StopDowndloadRecord below.
    if (result == 0) {
        entry->connection = OpenConnection(*entry);
        if (entry->connection == nullptr) result = QB_ERROR_CONNECT_FAILED;
    }
    // Listed before the reader starts, so that the first packet finds its download.
    Entry* raw = entry.get();
    {
        std::lock_guard lock(m_lock);
        m_entries.push_back(std::move(entry));
    }
    // The authorisation text comes from the attach answer.
    if (result == 0) result = AuthReader(*raw, attach.AuthInfo().c_str());
    if (result == 0) result = StartReader(raw->device, raw->readerId, raw->files[0].fileName.name);
    if (result == 0) return raw;
    SDK_LOG(kLogError, 0, "download could not start: 0x%x", static_cast<unsigned>(result));
    StopDowndloadRecord(raw);
    return RefuseModuleHandle(result);
}

void* CDownloadFunMdl::DownloadRecord(CDevice* device, const void* input, void*) {
    if (device == nullptr) return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    if (!HasRecord(input)) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    DownloadRecordParam params{};
    params.dwSize = sizeof params;
    ParamConvertDownloadRecordIn(static_cast<const DownloadRecordParam*>(input), &params);
    // Both the record file and a non-empty local name are required. The record file becomes a
    // single-file download.
    if (params.recordFile == nullptr || params.localFileName == nullptr || params.localFileName[0] == '\0')
        return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    RecordFileInfo file = EmptyRecordFileInfo();
    ParamConvertRecordFileInfo(params.recordFile, &file);
    return Begin({device, params.localFileName, {file}, 0,
                  reinterpret_cast<QB_DownloadPosCallback>(params.progressCallback), params.userData});
}

void* CDownloadFunMdl::DownloadRecordByTime(CDevice* device, const void* input, void*) {
    if (device == nullptr) return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    if (!HasRecord(input)) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    DownloadByTimeParam params{};
    params.dwSize = sizeof params;
    params.startTime.dwSize = sizeof(SdkTimeRecord);
    params.endTime.dwSize = sizeof(SdkTimeRecord);
    ParamConvertDownloadByTimeIn(static_cast<const DownloadByTimeParam*>(input), &params);
    // The end must be at least one second after the start.
    if (LocalTimeToSeconds(params.endTime) - LocalTimeToSeconds(params.startTime) <= 0 || params.localFileName == nullptr ||
        params.localFileName[0] == '\0')
        return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    const RecordFindCondition condition{sizeof(RecordFindCondition), params.channel, params.startTime,
                                        params.endTime, params.eventType};
    CRecordFindFunMdl::RecordList found;
    // All matching files in the window are found up front. A negative count is passed on as the
    // code, and zero gives NOTHING_FOUND.
    const int32_t count =
        static_cast<CRecordFindFunMdl*>(m_context->Module(kSlotRecordFind))->FindAll(device, &condition, found);
    if (count < 0) return RefuseModuleHandle(count);
    if (count == 0) return RefuseModuleHandle(QB_ERROR_NOTHING_FOUND);
    std::vector<RecordFileInfo> files;
    files.reserve(found.size());
    for (const auto& f : found) files.push_back(*f);
    // The files are downloaded in the order found, one after another, into the same local file.
    return Begin({device, params.localFileName, std::move(files), 1,
                  reinterpret_cast<QB_DownloadPosCallback>(params.progressCallback), params.userData});
}

// Order: unhook and close the connection, stop any pending start, close the local file, then
// destroy the reader on the device.
void CDownloadFunMdl::Release(std::unique_ptr<Entry> entry) {
    if (entry->connection != nullptr) {
        // Once the callbacks are unhooked no packet of this download is being handled.
        entry->connection->SetCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
        entry->connection->Close();
        // The module owns the connection that CreateDataConnection returned, so it deletes it
        // here.
        delete entry->connection;
        entry->connection = nullptr;
    }
    if (entry->pendingStart != nullptr) entry->pendingStart->Stop();
    entry->pendingStart = nullptr;
    if (entry->file != nullptr) std::fclose(entry->file);
    entry->file = nullptr;
    // A readerId of 0 means no reader was created, so nothing is sent.
    if (entry->readerId != 0) DestroyReader(entry->device, entry->readerId);
}

int32_t CDownloadFunMdl::StopDowndloadRecord(void* handle) {
    std::unique_ptr<Entry> entry;
    {
        std::lock_guard lock(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            // A null handle matches no entry.
            if (it->get() != handle || handle == nullptr) continue;
            entry = std::move(*it);
            m_entries.erase(it);
            break;
        }
    }
    if (!entry) return QB_ERROR_INVALID_HANDLE;
    // Outside the module lock: a packet being handled may be waiting for it.
    Release(std::move(entry));
    return 0;
}

int32_t CDownloadFunMdl::GetDownloadPos(void* handle, void* output) {
    if (output == nullptr) return QB_ERROR_INVALID_PARAM;
    auto* pos = static_cast<QB_DownloadPos*>(output);
    // The caller sets dwSize, and a smaller record is refused.
    if (pos->dwSize < sizeof(QB_DownloadPos)) return QB_ERROR_INVALID_PARAM;
    std::lock_guard lock(m_lock);
    for (auto& e : m_entries) {
        if (e.get() != handle) continue;
        // These values are read under m_lock, the same lock OnReaderData holds while it updates
        // them.
        pos->nPosition = e->position;
        pos->nTotal = e->total;
        pos->nWritten = e->written;
        return 0;
    }
    return QB_ERROR_INVALID_HANDLE;
}

int32_t CDownloadFunMdl::Stop() {
    std::list<std::unique_ptr<Entry>> taken;
    {
        std::lock_guard lock(m_lock);
        // Swapping takes every entry at once. They are released after the lock is dropped, as in
        // StopDowndloadRecord.
        taken.swap(m_entries);
    }
    for (auto& e : taken) Release(std::move(e));
    return 0;
}

int32_t CDownloadFunMdl::OnDeviceGone(CDevice* device) {
    std::list<std::unique_ptr<Entry>> taken;
    {
        std::lock_guard lock(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            // Only the entries of the given device are taken; the others stay listed.
            if ((*it)->device == device) {
                taken.push_back(std::move(*it));
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& e : taken) Release(std::move(e));
    return 0;
}
