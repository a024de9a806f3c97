/*
 * Copies the file manager's parameter records: upload and download requests, the file-list query
 * and result, single file-name items, capabilities and the remove request. Each function opens one
 * CVersionedCopy per record and moves fields in declaration order. Pointer, callback and
 * user-value fields go through Value, and this file never touches the memory they point at.
 */
#include "FileManagerRecords.h"
#include "VersionedCopy.h"

// The file name, data pointer, progress callback and its user value move as values, together with
// the length and the reserved word.
void ParamConvertUploadFileIn(const UploadFileParam* source, UploadFileParam* destination) {
    CVersionedCopy<UploadFileParam> copy(source, destination);
    copy.Value(&UploadFileParam::szFileName);
    copy.Value(&UploadFileParam::nFileLength);
    copy.Value(&UploadFileParam::pData);
    copy.Value(&UploadFileParam::pfnProgress);
    copy.Value(&UploadFileParam::pProgressUser);
    copy.Value(&UploadFileParam::dwReserved);
}

// Download has two callback pairs: one for progress and one for data, each with its own user
// value.
void ParamConvertDownloadFileIn(const DownloadFileParam* source, DownloadFileParam* destination) {
    CVersionedCopy<DownloadFileParam> copy(source, destination);
    copy.Value(&DownloadFileParam::szFileName);
    copy.Value(&DownloadFileParam::pfnProgress);
    copy.Value(&DownloadFileParam::pProgressUser);
    copy.Value(&DownloadFileParam::pfnData);
    copy.Value(&DownloadFileParam::pDataUser);
    copy.Value(&DownloadFileParam::dwReserved);
}

void ParamConvertFileListIn(const FileListQuery* source, FileListQuery* destination) {
    CVersionedCopy<FileListQuery> copy(source, destination);
    copy.Text(&FileListQuery::szDirectory);
}

// Copies the item pointer, capacity and returned count as plain values. The items behind pItems
// are not converted here.
void ParamConvertFileListOut(const FileListResult* source, FileListResult* destination) {
    CVersionedCopy<FileListResult> copy(source, destination);
    copy.Value(&FileListResult::pItems);
    copy.Value(&FileListResult::nCapacity);
    copy.Value(&FileListResult::nReturned);
}

// Per-item copier for a single file name, which goes through Text.
void ParamConvertFileNameItem(const FileNameItem* source, FileNameItem* destination) {
    CVersionedCopy<FileNameItem> copy(source, destination);
    copy.Text(&FileNameItem::szFileName);
}

void ParamConvertFileManagerCaps(const FileManagerCaps* source, FileManagerCaps* destination) {
    CVersionedCopy<FileManagerCaps> copy(source, destination);
    copy.Value(&FileManagerCaps::nMaxUploadFileSize);
}

// ppNames is copied as a pointer value; the names it leads to are left as they are.
void ParamConvertRemoveFilesIn(const RemoveFilesParam* source, RemoveFilesParam* destination) {
    CVersionedCopy<RemoveFilesParam> copy(source, destination);
    copy.Value(&RemoveFilesParam::ppNames);
    copy.Value(&RemoveFilesParam::nCount);
}
