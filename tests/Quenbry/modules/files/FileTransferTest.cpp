// The remote-file family through the exports against the emulated camera's file store over real
// TCP: whole-file upload and download (beyond one 2 MiB piece), listing into a short array,
// removal, the transfer handle's life, and files that arrive incomplete.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Quenbry/modules/ModuleExportsFixture.h"

namespace {

// What the callbacks of one transfer saw.
struct Seen {
    // Holds only the bytes of the last OnData call, because assign replaces the contents. The
    // tests expect a single call carrying the whole file.
    std::vector<uint8_t> data;
    int dataCalls = 0;
    int progressCalls = 0;
    // total and done start at -1 so "never called" can be told apart from a report of zero.
    int64_t total = -1;
    int64_t done = -1;
    // The transfer pointers the callbacks received, compared with the handle the start call
    // returned.
    void* dataHandle = nullptr;
    void* progressHandle = nullptr;
};

// Data callback: copies the delivered block and records which transfer delivered it. The reserved
// word is ignored.
void OnData(void* transfer, const uint8_t* data, uint32_t length, uint32_t /*reserved*/, void* user) {
    auto* seen = static_cast<Seen*>(user);
    seen->data.assign(data, data + length);
    ++seen->dataCalls;
    seen->dataHandle = transfer;
}

void OnProgress(void* transfer, int64_t total, int64_t done, uint32_t /*reserved*/, void* user) {
    auto* seen = static_cast<Seen*>(user);
    ++seen->progressCalls;
    seen->total = total;
    seen->done = done;
    seen->progressHandle = transfer;
}

// The fixed seed 25 gives the same content on every run. Each byte is the low 8 bits of one 32-bit
// draw.
std::vector<uint8_t> RandomBytes(size_t length) {
    std::mt19937 random(25);
    std::vector<uint8_t> bytes(length);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

class FileTransferTest : public ModuleExportsTest {
protected:
    // With seen null, neither a progress callback nor a user pointer is passed, so the upload
    // reports nothing.
    QB_HANDLE Upload(const char* name, const std::vector<uint8_t>& bytes, Seen* seen) {
        QB_FileUploadParam param{};
        param.dwSize = sizeof param;
        std::strcpy(param.szFileName, name);
        // The length is narrowed to int32_t; the 3,000,000-byte test file fits easily.
        param.nFileLength = static_cast<int32_t>(bytes.size());
        param.pData = bytes.data();
        param.pfnProgress = seen ? &OnProgress : nullptr;
        param.pProgressUser = seen;
        return QB_StartUpLoadFile(handle, &param, nullptr, 10000);
    }
    // Both callbacks of the download share one Seen.
    QB_HANDLE Download(const char* name, Seen* seen) {
        QB_FileDownloadParam param{};
        param.dwSize = sizeof param;
        std::strcpy(param.szFileName, name);
        param.pfnProgress = &OnProgress;
        param.pProgressUser = seen;
        param.pfnData = &OnData;
        param.pDataUser = seen;
        return QB_StartDownLoadFile(handle, &param, nullptr, 10000);
    }
    // The names of the directory, into an array of `capacity` items; `returned` gets the count.
    QB_BOOL List(const char* directory, int32_t capacity, std::vector<std::string>& names, int32_t* returned) {
        QB_FileListParam param{};
        param.dwSize = sizeof param;
        std::strcpy(param.szDirectory, directory);
        // One item per unit of capacity, each stamped with its size. nReturned starts at -1 so it
        // shows whether the call wrote it.
        std::vector<QB_FileNameItem> items(static_cast<size_t>(capacity));
        for (QB_FileNameItem& item : items) item.dwSize = sizeof item;
        QB_FileNameList list{sizeof list, items.data(), capacity, -1};
        const QB_BOOL ok = QB_GetFileList(handle, &param, &list, 0);
        *returned = list.nReturned;
        names.clear();
        if (ok)
            for (int32_t i = 0; i < list.nReturned; ++i) names.emplace_back(items[static_cast<size_t>(i)].szFileName);
        return ok;
    }
    // The emulator's file store: stored files with their lengths, and the number of live device
    // instances.
    static Json::Value Store() { return State()["file_store"]; }
};

TEST_F(FileTransferTest, ThreeMegabyteFileGoesUpAndComesBackWhole) {
    // 3,000,000 bytes is more than one 2 MiB piece (2,097,152 bytes) and less than two, so the
    // transfer needs two pieces.
    const std::vector<uint8_t> file = RandomBytes(3 * 1000 * 1000);
    Seen up;
    QB_HANDLE upload = Upload("/mnt/sd/big.bin", file, &up);
    ASSERT_NE(upload, nullptr) << std::hex << QB_GetLastError();
    // The upload reports progress once, at the end, with done equal to total.
    EXPECT_EQ(up.progressCalls, 1);
    EXPECT_EQ(up.total, 3000000);
    EXPECT_EQ(up.done, 3000000);
    EXPECT_EQ(up.progressHandle, upload);
    // The store's length and the fileLength the library sent both equal the buffer size.
    EXPECT_EQ(Store()["files"]["/mnt/sd/big.bin"]["length"], 3000000);
    const Json::Value sent = LastMessage("FileManager.uploadFile")["json"]["params"];
    EXPECT_EQ(sent["fileLength"], 3000000);

    // More than one 2 MiB piece: the whole file, byte for byte, or no success.
    Seen down;
    QB_HANDLE download = Download("/mnt/sd/big.bin", &down);
    ASSERT_NE(download, nullptr) << std::hex << QB_GetLastError();
    // Both pieces reach the caller as one data callback holding the whole file.
    EXPECT_EQ(down.dataCalls, 1);
    EXPECT_TRUE(down.data == file);
    EXPECT_EQ(down.dataHandle, download);
    EXPECT_EQ(down.total, 3000000);
    EXPECT_EQ(down.done, 3000000);

    // Each handle holds one instance on the device until it is stopped, once.
    EXPECT_EQ(Store()["instances"], 2);
    EXPECT_EQ(QB_StopUpLoadFile(upload, nullptr), 1);
    // The second stop fails and marks the handle invalid.
    EXPECT_EQ(QB_StopUpLoadFile(upload, nullptr), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_StopDownLoadFile(download, nullptr), 1);
    // Releases go out without waiting for an answer, so the test waits for both destroy messages
    // before counting instances.
    Json::Value args;
    args["method"] = "FileManager.destroy";
    args["count"] = 2;
    ASSERT_TRUE(Emulator().Call("wait", args)["ok"].asBool());
    EXPECT_EQ(Store()["instances"], 0);
}

TEST_F(FileTransferTest, DownloadThatArrivesIncompleteOrRefusedIsNoSuccess) {
    Seen seen;
    // A name the store does not hold fails with last error -1.
    EXPECT_EQ(Download("/mnt/sd/missing.bin", &seen), nullptr);
    EXPECT_EQ(QB_GetLastError(), -1);

    // The device announces 10 bytes but sends 5.
    Json::Value args;
    args["method"] = "FileManager.downloadFile";
    args["params"]["fileLength"] = 10;
    args["binary"] = "aGVsbG8=";
    // set_answer changes the next downloadFile answer so the announced length is larger than the
    // payload that follows.
    Emulator().Call("set_answer", args);
    EXPECT_EQ(Download("/mnt/sd/docs/a.txt", &seen), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_ANSWER);
    // Neither callback fires, so partial data never reaches the caller.
    EXPECT_EQ(seen.dataCalls, 0);
    EXPECT_EQ(seen.progressCalls, 0);
    Json::Value wait;
    // Two destroys are expected, one for each failed download attempt, after which no instance is
    // left.
    wait["method"] = "FileManager.destroy";
    wait["count"] = 2;
    ASSERT_TRUE(Emulator().Call("wait", wait)["ok"].asBool());
    EXPECT_EQ(Store()["instances"], 0);
}

TEST_F(FileTransferTest, UploadRefusesEmptyInput) {
    const std::vector<uint8_t> bytes(10, 1);
    // An empty name, empty data and a null parameter block are each refused. No instance was
    // requested from the device, which shows the checks happen locally.
    EXPECT_EQ(Upload("", bytes, nullptr), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(Upload("/mnt/sd/x", {}, nullptr), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(QB_StartUpLoadFile(handle, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(Count("FileManager.factory.instance"), 0);
}

TEST_F(FileTransferTest, ListIntoAShortArrayGivesTheCountOnly) {
    std::vector<std::string> names;
    int32_t returned = 0;
    // Two slots for five files: the call fails with QB_ERROR_RESULT_TOO_LARGE but returns 5, the
    // size to retry with, which then succeeds.
    EXPECT_EQ(List("/mnt/sd/docs", 2, names, &returned), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_RESULT_TOO_LARGE);
    EXPECT_EQ(returned, 5);

    ASSERT_EQ(List("/mnt/sd/docs", 5, names, &returned), 1) << std::hex << QB_GetLastError();
    EXPECT_EQ(names, (std::vector<std::string>{"/mnt/sd/docs/a.txt", "/mnt/sd/docs/b.txt", "/mnt/sd/docs/c.txt",
                                               "/mnt/sd/docs/d.txt", "/mnt/sd/docs/e.txt"}));
    // An empty directory name is refused as an invalid parameter.
    EXPECT_EQ(List("", 5, names, &returned), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
}

TEST_F(FileTransferTest, RemoveDeletesTheNamedFiles) {
    const char* names[] = {"/mnt/sd/docs/b.txt", "/mnt/sd/docs/d.txt"};
    const QB_RemoveFilesParam remove{sizeof remove, names, 2};
    // out holds its own size and is passed as the call's output word.
    const uint32_t out = sizeof out;
    ASSERT_EQ(QB_RemoveRemoteFiles(handle, &remove, const_cast<uint32_t*>(&out), 0), 1) << std::hex << QB_GetLastError();
    std::vector<std::string> left;
    int32_t returned = 0;
    ASSERT_EQ(List("/mnt/sd/docs", 5, left, &returned), 1);
    EXPECT_EQ(left, (std::vector<std::string>{"/mnt/sd/docs/a.txt", "/mnt/sd/docs/c.txt", "/mnt/sd/docs/e.txt"}));

    // Gone already: the device refuses.
    EXPECT_EQ(QB_RemoveRemoteFiles(handle, &remove, const_cast<uint32_t*>(&out), 0), 0);
    EXPECT_EQ(QB_GetLastError(), -1);
    const char* withNull[] = {"/mnt/sd/docs/a.txt", nullptr};
    // The count says two but the second entry is null; the whole call is refused as an invalid
    // parameter.
    const QB_RemoveFilesParam bad{sizeof bad, withNull, 2};
    EXPECT_EQ(QB_RemoveRemoteFiles(handle, &bad, const_cast<uint32_t*>(&out), 0), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
}

TEST_F(FileTransferTest, LogoutReleasesOpenTransfersAndCapsComeThroughTheSystemInfo) {
    // The caps come back through the system-info query, written into the caller's buffer given by
    // pBuffer and nBufferSize.
    QB_FileManagerCaps caps{sizeof caps, 0, -1};
    QB_SystemInfoCaps query{};
    query.dwSize = sizeof query;
    query.nType = QB_SYSINFO_FILE_MANAGER_CAPS;
    query.pBuffer = &caps;
    query.nBufferSize = sizeof caps;
    ASSERT_EQ(QB_QuerySystemInfo(handle, &query), 1) << std::hex << QB_GetLastError();
    // 8388608 is 8 × 1024 × 1024, an 8 MiB upload limit.
    EXPECT_EQ(caps.nMaxUploadFileSize, 8388608);

    const std::vector<uint8_t> bytes(100, 7);
    QB_HANDLE upload = Upload("/mnt/sd/small.bin", bytes, nullptr);
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(Store()["instances"], 1);
    // Logout releases the open upload's device instance without a stop from the caller. The upload
    // handle stops being valid, as the last two checks show.
    ASSERT_EQ(QB_Logout(handle), 1);
    // The session is gone, so the handle is cleared.
    handle = nullptr;
    Json::Value args;
    args["method"] = "FileManager.destroy";
    ASSERT_TRUE(Emulator().Call("wait", args)["ok"].asBool());
    EXPECT_EQ(Store()["instances"], 0);
    EXPECT_EQ(QB_StopUpLoadFile(upload, nullptr), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

}  // namespace
