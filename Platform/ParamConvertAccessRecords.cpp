/*
 * Copies access-control, intercom, announcement, alarm-log and record-finder structures from a
 * source instance to a destination of the same type, with one function per type. Each function
 * wraps both pointers in a CVersionedCopy and names the type's fields one after another. Text
 * handles the string fields and Value handles the rest. Nested handles embedded records such as
 * times and the fingerprint packet, each through its own converter, so the embedded record is
 * checked against its own dwSize instead of being copied flat.
 */
#include "ParamConvert.h"
#include "VersionedCopy.h"

// Serves as the Nested converter for RecordAccessControlCard::Fingerprint, so it must stay defined
// above that function. The data field goes through Value, so nothing here walks whatever Length
// and Count describe.
void ParamConvertFingerprintPacket(const FingerprintPacket* source, FingerprintPacket* destination) {
    CVersionedCopy<FingerprintPacket> copy(source, destination);
    copy.Value(&FingerprintPacket::Length);
    copy.Value(&FingerprintPacket::Count);
    copy.Value(&FingerprintPacket::data);
}

void ParamConvertRecordAccessControlCard(const RecordAccessControlCard* source, RecordAccessControlCard* destination) {
    using R = RecordAccessControlCard;
    CVersionedCopy<R> copy(source, destination);
    copy.Value(&R::RecNo);
    // CreateTime, ValidDateStart and ValidDateEnd are embedded time records, so each goes through
    // ParamConvertTime and not through Value.
    copy.Nested(&R::CreateTime, &ParamConvertTime);
    copy.Text(&R::CardNo);
    copy.Text(&R::UserID);
    copy.Value(&R::CardStatus);
    copy.Value(&R::CardType);
    copy.Text(&R::Password);
    copy.Value(&R::DoorCount);
    copy.Value(&R::Doors);
    copy.Value(&R::TimeSectionCount);
    copy.Value(&R::TimeSections);
    copy.Value(&R::UseTime);
    copy.Nested(&R::ValidDateStart, &ParamConvertTime);
    copy.Nested(&R::ValidDateEnd, &ParamConvertTime);
    copy.Value(&R::IsValid);
    // The fingerprint packet is converted field by field with its own size rules, not copied as
    // one block inside the card.
    copy.Nested(&R::Fingerprint, &ParamConvertFingerprintPacket);
    copy.Value(&R::FirstEnter);
    copy.Text(&R::CardName);
    copy.Text(&R::VTOPosition);
    copy.Value(&R::Handicap);
    copy.Value(&R::FingerprintExtended);
    copy.Value(&R::Extended);
    copy.Text(&R::Reserved16);
    copy.Text(&R::CitizenIDNo);
}

// Carries only a subset of the card record: record number, creation time, user, the two passwords
// and the door list.
void ParamConvertRecordAccessControlCustomPassword(const RecordAccessControlCustomPassword* source,
                                                   RecordAccessControlCustomPassword* destination) {
    using R = RecordAccessControlCustomPassword;
    CVersionedCopy<R> copy(source, destination);
    copy.Value(&R::RecNo);
    copy.Nested(&R::CreateTime, &ParamConvertTime);
    copy.Text(&R::UserID);
    copy.Text(&R::OpenDoorPassword);
    copy.Text(&R::AlarmPassword);
    copy.Value(&R::DoorCount);
    copy.Value(&R::Doors);
}

void ParamConvertRecordAccessControlCardRec(const RecordAccessControlCardRec* source,
                                            RecordAccessControlCardRec* destination) {
    using R = RecordAccessControlCardRec;
    CVersionedCopy<R> copy(source, destination);
    copy.Value(&R::RecNo);
    copy.Text(&R::CardNo);
    copy.Text(&R::Password);
    copy.Nested(&R::Time, &ParamConvertTime);
    copy.Value(&R::Status);
    copy.Value(&R::Method);
    copy.Value(&R::Door);
    copy.Text(&R::UserID);
    copy.Text(&R::URL);
    copy.Text(&R::ReaderID);
    copy.Value(&R::CardType);
    copy.Value(&R::ErrorCode);
    copy.Value(&R::Type);
}

// The holiday's start and end dates are embedded time records and go through ParamConvertTime,
// like the card's validity dates.
void ParamConvertRecordHoliday(const RecordHoliday* source, RecordHoliday* destination) {
    using R = RecordHoliday;
    CVersionedCopy<R> copy(source, destination);
    copy.Value(&R::RecNo);
    copy.Value(&R::DoorCount);
    copy.Value(&R::Doors);
    copy.Nested(&R::DateStart, &ParamConvertTime);
    copy.Nested(&R::DateEnd, &ParamConvertTime);
    copy.Value(&R::Enable);
    copy.Text(&R::HolidayNo);
}

// Almost every field here is a string. VTSlaveBindMode, Type, RegisterType, VTSlaveId and
// VTSlavePort are the only ones that go through Value.
void ParamConvertRecordVideoTalkContact(const RecordVideoTalkContact* source, RecordVideoTalkContact* destination) {
    using R = RecordVideoTalkContact;
    CVersionedCopy<R> copy(source, destination);
    copy.Value(&R::RecNo);
    copy.Nested(&R::CreateTime, &ParamConvertTime);
    copy.Text(&R::FirstName);
    copy.Text(&R::FamilyName);
    copy.Text(&R::VTShortNumber);
    copy.Text(&R::VTMiddleNumber);
    copy.Text(&R::VTLongNumber);
    copy.Text(&R::VTNetAddress);
    copy.Text(&R::VTOPosition);
    copy.Value(&R::VTSlaveBindMode);
    copy.Text(&R::Unnamed1);
    copy.Text(&R::Unnamed2);
    copy.Text(&R::VTSlaveAddress);
    copy.Text(&R::NickName);
    copy.Text(&R::Notes);
    copy.Value(&R::Type);
    copy.Value(&R::RegisterType);
    copy.Text(&R::VTHPassword);
    copy.Text(&R::VTOBuilding);
    copy.Text(&R::VTOUnit);
    copy.Text(&R::GroupNumber);
    copy.Value(&R::VTSlaveId);
    copy.Value(&R::VTSlavePort);
}

void ParamConvertRecordVideoTalkLog(const RecordVideoTalkLog* source, RecordVideoTalkLog* destination) {
    using R = RecordVideoTalkLog;
    CVersionedCopy<R> copy(source, destination);
    copy.Value(&R::RecNo);
    copy.Nested(&R::CreateTime, &ParamConvertTime);
    copy.Value(&R::CallType);
    copy.Value(&R::EndState);
    copy.Text(&R::PeerNumber);
    copy.Value(&R::PeerType);
    copy.Text(&R::LocalNumber);
    copy.Value(&R::TalkTime);
    copy.Value(&R::MessageTime);
    copy.Text(&R::PicturePath);
}

// Holds three embedded time records (creation, online and offline), each converted through
// ParamConvertTime.
void ParamConvertRecordRegistarUserState(const RecordRegistarUserState* source, RecordRegistarUserState* destination) {
    using R = RecordRegistarUserState;
    CVersionedCopy<R> copy(source, destination);
    copy.Value(&R::RecNo);
    copy.Nested(&R::CreateTime, &ParamConvertTime);
    copy.Text(&R::UserID);
    copy.Value(&R::Online);
    copy.Text(&R::Address);
    copy.Value(&R::Port);
    copy.Value(&R::VideoTalkState);
    copy.Nested(&R::OnlineTime, &ParamConvertTime);
    copy.Nested(&R::OfflineTime, &ParamConvertTime);
    copy.Value(&R::DevType);
    copy.Value(&R::SupportLock);
    copy.Value(&R::MonitorState);
}

// Unlike the access-control records, CreateTime, IssueTime and ExpirTime go through Value and not
// Nested, so no time converter runs on them.
void ParamConvertRecordAnnouncement(const RecordAnnouncement* source, RecordAnnouncement* destination) {
    using R = RecordAnnouncement;
    CVersionedCopy<R> copy(source, destination);
    copy.Value(&R::RecNo);
    copy.Value(&R::CreateTime);
    copy.Value(&R::IssueTime);
    copy.Text(&R::Title);
    copy.Text(&R::Content);
    copy.Text(&R::User);
    copy.Value(&R::ExpirTime);
    copy.Value(&R::State);
    copy.Value(&R::ReadFlag);
}

// CreateTime is again passed through Value, as in the announcement record, not through
// ParamConvertTime.
void ParamConvertRecordAlarmRecord(const RecordAlarmRecord* source, RecordAlarmRecord* destination) {
    using R = RecordAlarmRecord;
    CVersionedCopy<R> copy(source, destination);
    copy.Value(&R::RecNo);
    copy.Value(&R::CreateTime);
    copy.Value(&R::Channel);
    copy.Value(&R::SenseMethod);
    copy.Text(&R::RoomNumber);
    copy.Value(&R::ReadFlag);
}

// Condition goes through Value, so no type-specific converter runs on it, whatever RecordType
// says.
void ParamConvertRecordFinderStartFind(const RecordFinderStartParam* source, RecordFinderStartParam* destination) {
    CVersionedCopy<RecordFinderStartParam> copy(source, destination);
    copy.Value(&RecordFinderStartParam::RecordType);
    copy.Value(&RecordFinderStartParam::Condition);
}

void ParamConvertRecordFinderDoFind(const RecordFinderNextParam* source, RecordFinderNextParam* destination) {
    CVersionedCopy<RecordFinderNextParam> copy(source, destination);
    copy.Value(&RecordFinderNextParam::Count);
}

// Records goes through Value like MaxCount and Returned, so no per-record converter runs on the
// found records here.
void ParamConvertRecordFinderDoFindResult(const RecordFinderNextResult* source, RecordFinderNextResult* destination) {
    CVersionedCopy<RecordFinderNextResult> copy(source, destination);
    copy.Value(&RecordFinderNextResult::Records);
    copy.Value(&RecordFinderNextResult::MaxCount);
    copy.Value(&RecordFinderNextResult::Returned);
}

void ParamConvertRecordFinderQuerySize(const RecordFinderQuerySizeResult* source,
                                       RecordFinderQuerySizeResult* destination) {
    CVersionedCopy<RecordFinderQuerySizeResult> copy(source, destination);
    copy.Value(&RecordFinderQuerySizeResult::Count);
}

// Record and RecordSize are both copied as plain values. The record they describe is not converted
// by type here, even though RecordType is available.
void ParamConvertRecordOperation(const RecordOperationParam* source, RecordOperationParam* destination) {
    CVersionedCopy<RecordOperationParam> copy(source, destination);
    copy.Value(&RecordOperationParam::RecordType);
    copy.Value(&RecordOperationParam::Record);
    copy.Value(&RecordOperationParam::RecordSize);
}
