/*
 * Quenbry's remote-file family: files in the device's own file store.
 *
 * QB_StartUpLoadFile sends a whole file from the host's memory to the device and
 * QB_StartDownLoadFile fetches a whole file from it; each transfer is complete when the start
 * returns (the callbacks have run by then), and its handle only keeps the device's file-manager
 * instance until QB_StopUpLoadFile / QB_StopDownLoadFile. QB_GetFileList lists a directory and
 * QB_RemoveRemoteFiles deletes files. QB_QuerySystemInfo with QB_SYSINFO_FILE_MANAGER_CAPS reads
 * a QB_FileManagerCaps. Every record starts with its byte size dwSize; a field is read or
 * written only when dwSize covers it. Included by quenbry.h.
 */
#ifndef QUENBRY_FILES_H
#define QUENBRY_FILES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QB_SYSINFO_FILE_MANAGER_CAPS 9

/* Called once when a transfer is done: the transfer handle, the file's bytes, the bytes moved
 * (both the same here), 0, and the user value. */
typedef void (*QB_FileProgressCallback)(void* hTransfer, int64_t nTotal, int64_t nDone, uint32_t nReserved,
                                        void* pUser);
/* The downloaded file: valid during the call only. */
typedef void (*QB_FileDataCallback)(void* hTransfer, const uint8_t* pData, uint32_t nLength, uint32_t nReserved,
                                    void* pUser);

/* QB_StartUpLoadFile's record. */
struct QB_FileUploadParam {
    uint32_t dwSize;
    char szFileName[260];                  /* the name on the device; at most 127 characters are sent */
    int32_t nFileLength;                   /* bytes at pData, above 0 */
    const void* pData;
    QB_FileProgressCallback pfnProgress;   /* may be null */
    void* pProgressUser;
    uint32_t dwReserved;
};

/* QB_StartDownLoadFile's record. */
struct QB_FileDownloadParam {
    uint32_t dwSize;
    char szFileName[260];
    QB_FileProgressCallback pfnProgress;   /* may be null */
    void* pProgressUser;
    QB_FileDataCallback pfnData;           /* receives the whole file; may be null */
    void* pDataUser;
    uint32_t dwReserved;
};

/* QB_GetFileList's directory: 264 bytes. */
struct QB_FileListParam {
    uint32_t dwSize;
    char szDirectory[260];
};

/* One name of a listing: 264 bytes. */
typedef struct QB_FileNameItem {
    uint32_t dwSize;
    char szFileName[260];
} QB_FileNameItem;

/* QB_GetFileList's output: the host's array (each item's dwSize set; the first one's is the
 * stride), its length, and the number of names the directory holds, written even when the array
 * is too short (QB_ERROR_RESULT_TOO_LARGE). */
struct QB_FileNameList {
    uint32_t dwSize;
    QB_FileNameItem* pItems;
    int32_t nCapacity;
    int32_t nReturned;
};

/* QB_RemoveRemoteFiles' record: nCount names, none null. */
struct QB_RemoveFilesParam {
    uint32_t dwSize;
    const char* const* ppNames;
    int32_t nCount;
};

/* The file manager's capabilities: 16 bytes. */
typedef struct QB_FileManagerCaps {
    uint32_t dwSize;
    uint32_t dwReserved;
    int64_t nMaxUploadFileSize;
} QB_FileManagerCaps;

#ifdef __cplusplus
}
#endif

#endif
