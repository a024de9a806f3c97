/*
 * Copies the recording search, file, download and playback records through CVersionedCopy. Time
 * members go through ParamConvertTime under Nested and the file name goes through
 * ParamConvertRecordFileName, so each inner record is copied by its own converter.
 * EmptyRecordFileInfo builds a ready destination for ParamConvertRecordFileInfo, and the OSD time
 * record reuses the seek converter.
 */
#include "ParamConvert.h"
#include "VersionedCopy.h"

// Zeroes the whole record, then sets dwSize on it and on each of its three nested records to their
// full sizes. A nested record left at zero would declare no size of its own.
RecordFileInfo EmptyRecordFileInfo() {
    RecordFileInfo record{};
    record.dwSize = sizeof(RecordFileInfo);
    record.fileName.dwSize = sizeof(RecordFileName);
    record.startTime.dwSize = sizeof(SdkTimeRecord);
    record.endTime.dwSize = sizeof(SdkTimeRecord);
    return record;
}

void ParamConvertFindRecordCondition(const RecordFindCondition* source, RecordFindCondition* destination) {
    CVersionedCopy<RecordFindCondition> copy(source, destination);
    copy.Value(&RecordFindCondition::channel);
    copy.Nested(&RecordFindCondition::startTime, ParamConvertTime);
    copy.Nested(&RecordFindCondition::endTime, ParamConvertTime);
    copy.Value(&RecordFindCondition::eventType);
}

void ParamConvertRecordFileName(const RecordFileName* source, RecordFileName* destination) {
    CVersionedCopy<RecordFileName> copy(source, destination);
    copy.Text(&RecordFileName::name);
}

void ParamConvertRecordFileInfo(const RecordFileInfo* source, RecordFileInfo* destination) {
    CVersionedCopy<RecordFileInfo> copy(source, destination);
    copy.Value(&RecordFileInfo::channel);
    copy.Nested(&RecordFileInfo::fileName, ParamConvertRecordFileName);
    copy.Value(&RecordFileInfo::length);
    copy.Nested(&RecordFileInfo::startTime, ParamConvertTime);
    copy.Nested(&RecordFileInfo::endTime, ParamConvertTime);
}

void ParamConvertDownloadRecordIn(const DownloadRecordParam* source, DownloadRecordParam* destination) {
    CVersionedCopy<DownloadRecordParam> copy(source, destination);
    // recordFile is passed to Value, not Nested, so it is copied as one member and has no
    // converter of its own.
    copy.Value(&DownloadRecordParam::recordFile);
    copy.Value(&DownloadRecordParam::localFileName);
    copy.Value(&DownloadRecordParam::progressCallback);
    copy.Value(&DownloadRecordParam::userData);
}

// Download by time carries a channel, an event type and a start-to-end window instead of a record
// file, and both times are nested records copied by ParamConvertTime.
void ParamConvertDownloadByTimeIn(const DownloadByTimeParam* source, DownloadByTimeParam* destination) {
    CVersionedCopy<DownloadByTimeParam> copy(source, destination);
    copy.Value(&DownloadByTimeParam::channel);
    copy.Value(&DownloadByTimeParam::eventType);
    copy.Nested(&DownloadByTimeParam::startTime, ParamConvertTime);
    copy.Nested(&DownloadByTimeParam::endTime, ParamConvertTime);
    copy.Value(&DownloadByTimeParam::localFileName);
    copy.Value(&DownloadByTimeParam::progressCallback);
    copy.Value(&DownloadByTimeParam::userData);
}

void ParamConvertPlayBackUrlQuery(const PlayBackUrlQuery* source, PlayBackUrlQuery* destination) {
    CVersionedCopy<PlayBackUrlQuery> copy(source, destination);
    copy.Value(&PlayBackUrlQuery::recordFile);
}

void ParamConvertPlayBackUrl(const PlayBackUrl* source, PlayBackUrl* destination) {
    CVersionedCopy<PlayBackUrl> copy(source, destination);
    copy.Text(&PlayBackUrl::url);
}

void ParamConvertPlayBackParam(const PlayBackParam* source, PlayBackParam* destination) {
    CVersionedCopy<PlayBackParam> copy(source, destination);
    copy.Value(&PlayBackParam::url);
    copy.Value(&PlayBackParam::dataCallback);
    copy.Value(&PlayBackParam::dataUser);
    copy.Value(&PlayBackParam::stateCallback);
    copy.Value(&PlayBackParam::stateUser);
    copy.Value(&PlayBackParam::window);
    copy.Value(&PlayBackParam::disconnectCallback);
    copy.Value(&PlayBackParam::disconnectUser);
}

void ParamConvertPlayBackByTimeParam(const PlayBackByTimeParam* source, PlayBackByTimeParam* destination) {
    CVersionedCopy<PlayBackByTimeParam> copy(source, destination);
    copy.Value(&PlayBackByTimeParam::channel);
    copy.Value(&PlayBackByTimeParam::eventType);
    copy.Nested(&PlayBackByTimeParam::startTime, ParamConvertTime);
    copy.Nested(&PlayBackByTimeParam::endTime, ParamConvertTime);
    copy.Value(&PlayBackByTimeParam::reserved);
    copy.Value(&PlayBackByTimeParam::dataCallback);
    copy.Value(&PlayBackByTimeParam::dataUser);
    copy.Value(&PlayBackByTimeParam::positionCallback);
    copy.Value(&PlayBackByTimeParam::positionUser);
}

void ParamConvertSeekPlayBackTime(const SeekPlayBackTime* source, SeekPlayBackTime* destination) {
    // The copier is typed on PlayBackTimeRecord, so the SeekPlayBackTime pointers are taken as
    // that record type, and only its time member is copied, through ParamConvertTime.
    CVersionedCopy<PlayBackTimeRecord> copy(source, destination);
    copy.Nested(&PlayBackTimeRecord::time, ParamConvertTime);
}

void ParamConvertPlayBackOsdTime(const PlayBackOsdTime* source, PlayBackOsdTime* destination) {
    // The seek converter accepts PlayBackOsdTime pointers, so the OSD record is copied the same
    // way, time member only.
    ParamConvertSeekPlayBackTime(source, destination);
}
