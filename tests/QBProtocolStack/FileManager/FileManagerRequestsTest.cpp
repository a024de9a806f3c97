// Bodies and answers of the file-manager requests: names cut to the request's room, the remove
// list in order, answers read in spite of a false result, skipped list elements, the upload
// size limit's range, and the capability copier's size rule.
#include <gtest/gtest.h>

#include <string>

#include "FileManager/ReqFileManagerDownloadFile.h"
#include "FileManager/ReqFileManagerGetCaps.h"
#include "FileManager/ReqFileManagerGetFileNames.h"
#include "FileManager/ReqFileManagerRemoveFiles.h"
#include "FileManager/ReqFileManagerUploadFile.h"
#include "FileManagerRecords.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using FileManagerRequestsTest = ReqTest;

// The 200-character name comes back as exactly 127 'n' characters, so the upload request copies at
// most 127 characters of the name into its body. The length 1000 travels as a plain number. The
// expected bodies list their keys alphabetically, so fileLength comes before fileName.
TEST_F(FileManagerRequestsTest, UploadAndDownloadSendTheFirst127CharactersOfTheName) {
    const std::string longName(200, 'n');
    CReqFileManagerUploadFile upload;
    upload.SetParams(kEnvelope, longName.c_str(), 1000);
    EXPECT_EQ(EncodeBody(upload),
              EnvelopeBody("FileManager.uploadFile",
                           "{ \"fileLength\" : 1000, \"fileName\" : \"" + std::string(127, 'n') + "\" }"));
    // The download body carries only the name. A short name such as "a.txt" is sent unchanged.
    CReqFileManagerDownloadFile download;
    download.SetParams(kEnvelope, "a.txt");
    EXPECT_EQ(EncodeBody(download), EnvelopeBody("FileManager.downloadFile", "{ \"fileName\" : \"a.txt\" }"));
}

// A refused answer still fills the file length from params: the call returns -1, yet FileLength()
// reads 10. A later accepted answer overwrites the value with 300 and returns 0.
TEST_F(FileManagerRequestsTest, DownloadReadsTheLengthEvenWhenRefused) {
    CReqFileManagerDownloadFile download;
    EXPECT_EQ(ParseAnswer(download, R"({"result": false, "params": {"fileLength": 10}})"), -1);
    EXPECT_EQ(download.FileLength(), 10);
    EXPECT_EQ(ParseAnswer(download, R"({"result": true, "params": {"fileLength": 300}})"), 0);
    EXPECT_EQ(download.FileLength(), 300);
}

// The two names go out as a JSON array in the order given. A count of 0 ignores the array and
// sends fileName as null rather than as an empty array.
TEST_F(FileManagerRequestsTest, RemoveSendsTheNamesInOrderAndNullForNone) {
    const char* names[] = {"a.txt", "b.txt"};
    CReqFileManagerRemoveFiles two;
    two.SetParams(kEnvelope, names, 2);
    EXPECT_EQ(EncodeBody(two), EnvelopeBody("FileManager.removeFiles", "{ \"fileName\" : [ \"a.txt\", \"b.txt\" ] }"));
    CReqFileManagerRemoveFiles none;
    none.SetParams(kEnvelope, names, 0);
    EXPECT_EQ(EncodeBody(none), EnvelopeBody("FileManager.removeFiles", "{ \"fileName\" : null }"));
}

// A null directory makes Encode give no text and a length of 0, so this request cannot be sent
// without a directory.
TEST_F(FileManagerRequestsTest, FileNamesSkipNullElementsAndNeedADirectory) {
    CReqFileManagerGetFileNames names;
    names.SetParams(kEnvelope, nullptr);
    EXPECT_EQ(EncodeBody(names), "<none>");
    names.SetParams(kEnvelope, "records");
    EXPECT_EQ(EncodeBody(names), EnvelopeBody("FileManager.getFileNames", "{ \"directory\" : \"records\" }"));
    // The null first element of fileInfo is dropped, which leaves one record. The parser sets that
    // record's size field to 264; the answer carries no size of its own.
    ASSERT_EQ(ParseAnswer(names, R"({"result": true, "params": {"fileInfo": [null, {"fileName": "x.bin"}]}})"), 0);
    ASSERT_EQ(names.Names().size(), 1u);
    EXPECT_STREQ(names.Names()[0].szFileName, "x.bin");
    EXPECT_EQ(names.Names()[0].dwSize, 264u);
    // A false result returns -1 and empties Names(), so the x.bin record from the earlier answer
    // does not outlive a refused one.
    EXPECT_EQ(ParseAnswer(names, R"({"result": false, "params": {"fileInfo": [{"fileName": "y"}]}})"), -1);
    EXPECT_TRUE(names.Names().empty());
}

// Each case gives an answer, the return code and the expected limit. A value inside the signed
// 32-bit range is kept, including -5. 4294967296 lies outside that range and leaves 0. A missing
// params block still succeeds with 0. A false result returns -1 and reads nothing.
TEST_F(FileManagerRequestsTest, CapsReadTheUploadLimitWithinTheSigned32BitRange) {
    struct Case {
        const char* answer;
        int32_t result;
        int64_t size;
    };
    const Case cases[] = {
        {R"({"result": true, "params": {"caps": {"MaxUploadFileSize": 1048576}}})", 0, 1048576},
        {R"({"result": true, "params": {"caps": {"MaxUploadFileSize": 4294967296}}})", 0, 0},
        {R"({"result": true, "params": {"caps": {"MaxUploadFileSize": -5}}})", 0, -5},
        {R"({"result": true})", 0, 0},
        {R"({"result": false, "params": {"caps": {"MaxUploadFileSize": 7}}})", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CReqFileManagerGetCaps caps;
        EXPECT_EQ(ParseAnswer(caps, c.answer), c.result);
        EXPECT_EQ(caps.GetResult().nMaxUploadFileSize, c.size);
    }
}

// The destination that declares 12 bytes keeps its old 9. Only the one that declares 16 bytes
// receives 1048576, so the copier writes the limit only when the declared size covers it whole.
TEST_F(FileManagerRequestsTest, CapsCopierNeedsBothRecordsToHoldTheWholeSize) {
    const FileManagerCaps source{16, 0, 1048576};
    FileManagerCaps shortRecord{12, 0, 9};
    ParamConvertFileManagerCaps(&source, &shortRecord);
    EXPECT_EQ(shortRecord.nMaxUploadFileSize, 9);
    FileManagerCaps full{16, 0, 9};
    ParamConvertFileManagerCaps(&source, &full);
    EXPECT_EQ(full.nMaxUploadFileSize, 1048576);
}

}  // namespace
