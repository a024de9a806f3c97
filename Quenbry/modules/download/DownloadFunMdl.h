// The function module for downloading recorded files: a media-file reader on the device streams
// each file over a connection of the download's own, packet by packet (progress in the JSON
// part, file bytes in the binary part), into one local file. A download by time reads every
// file of its span, one after the other.
#pragma once

#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "RecordFileRecords.h"
#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"
#include "device/Device.h"
#include "quenbry/quenbry.h"
#include "wire/TnipAnswerAssembler.h"

class CDeviceOperation;
class CTcpSocket;

class CDownloadFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
    ~CDownloadFunMdl() override;

    virtual void* DownloadRecord(CDevice* device, const void* input, void*);
    virtual void* DownloadRecordByTime(CDevice* device, const void* input, void*);
    virtual int32_t StopDowndloadRecord(void* handle);
    // Fills a QB_DownloadPos: 0, or QB_ERROR_INVALID_HANDLE / QB_ERROR_INVALID_PARAM.
    virtual int32_t GetDownloadPos(void* handle, void* position);

    // One whole message of a reader's stream (JSON part, then file bytes), for the download
    // whose reader is `key`: the notification's parse result, or -1 for no such download.
    int32_t OnReaderData(const uint8_t* buffer, uint32_t totalLength, uint32_t jsonLength, uint32_t key);

    int32_t Stop() override;
    int32_t OnDeviceGone(CDevice* device) override;

private:
    struct Entry {
        CDevice* device = nullptr;  // first: the login the handle belongs to
        uint32_t readerId = 0;
        FILE* file = nullptr;
        int32_t byTime = 0;
        uint64_t total = 0;
        uint32_t position = 0;
        int32_t lastResult = 0;
        int32_t type = 0;
        uint64_t written = 0;
        std::vector<RecordFileInfo> files;  // the span's files (by time), or the one file
        size_t current = 0;                 // the file being read
        uint64_t currentWritten = 0;
        QB_DownloadPosCallback callback = nullptr;
        void* user = nullptr;
        // The download's own connection to the device, and the record its callbacks receive.
        CTcpSocket* connection = nullptr;
        DataConnectionRecord connectionRecord{};
        CDownloadFunMdl* module = nullptr;
        std::mutex streamLock;  // the assembler and the authorisation state
        CTnipAnswerAssembler assembler{0};
        // The answer to the authorisation on the download's connection: 0 awaited, 1 accepted,
        // -1 refused. The reader is started only once its connection is accepted.
        int32_t authorised = 0;
        std::condition_variable authorisedChanged;
        CDeviceOperation* pendingStart = nullptr;  // the start of the next file, not waited for
    };

    struct NewDownload {
        CDevice* device;
        const char* path;
        std::vector<RecordFileInfo> files;
        int32_t byTime;
        QB_DownloadPosCallback callback;
        void* user;
    };
    void* Begin(NewDownload&& request);
    uint32_t CreateReader(CDevice* device, int32_t* result);
    void DestroyReader(CDevice* device, uint32_t readerId);
    CTcpSocket* OpenConnection(Entry& entry);
    // Sends the authorisation on the download's connection and waits for its answer there.
    int32_t AuthReader(Entry& entry, const char* authInfo);
    int32_t StartReader(CDevice* device, uint32_t readerId, const char* fileName);
    // The bytes of the file being read are all there: the next file of a span is started.
    void AdvanceFile(Entry& entry);
    // Closes everything the entry holds, the reader on the device included.
    void Release(std::unique_ptr<Entry> entry);
    static int32_t OnConnectionPacket(const uint8_t* packet, uint32_t length, void* record);

    std::mutex m_lock;
    std::list<std::unique_ptr<Entry>> m_entries;
};
