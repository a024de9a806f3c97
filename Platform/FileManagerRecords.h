// The records of the remote-file family, under the names the request layer and the file module
// use; their layouts are the public ones. The records with pointers take their natural 64-bit
// layout, the others keep their 32-bit sizes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quenbry/quenbry.h"

using UploadFileParam = QB_FileUploadParam;
using DownloadFileParam = QB_FileDownloadParam;
using FileListQuery = QB_FileListParam;
using FileListResult = QB_FileNameList;
using FileNameItem = QB_FileNameItem;
using FileManagerCaps = QB_FileManagerCaps;
using RemoveFilesParam = QB_RemoveFilesParam;

static_assert(sizeof(FileListQuery) == 264 && sizeof(FileNameItem) == 264);
static_assert(sizeof(FileManagerCaps) == 16 && offsetof(FileManagerCaps, nMaxUploadFileSize) == 8);
static_assert(offsetof(UploadFileParam, nFileLength) == 264 && offsetof(DownloadFileParam, pfnProgress) == 264);
static_assert(offsetof(FileListResult, nReturned) + sizeof(int32_t) <= sizeof(FileListResult));

// The file name travels as its whole 260-byte array when both records cover it.
void ParamConvertUploadFileIn(const UploadFileParam* source, UploadFileParam* destination);
void ParamConvertDownloadFileIn(const DownloadFileParam* source, DownloadFileParam* destination);
void ParamConvertFileListIn(const FileListQuery* source, FileListQuery* destination);
// Both ways: the array, its length and the count of names.
void ParamConvertFileListOut(const FileListResult* source, FileListResult* destination);
void ParamConvertFileNameItem(const FileNameItem* source, FileNameItem* destination);
void ParamConvertFileManagerCaps(const FileManagerCaps* source, FileManagerCaps* destination);
void ParamConvertRemoveFilesIn(const RemoveFilesParam* source, RemoveFilesParam* destination);
