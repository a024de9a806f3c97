/*
 * Decodes the task list into size-stamped BackupRestoreTaskInfo records: id, device, channel,
 * three times parsed from text, and a state word mapped to a number. ReadTime and ReadState leave
 * defaults for values of the wrong type.
 */
#include "recordBackupRestore/ReqRecordBackupRestoreGetTasks.h"

#include <cstring>
#include <string>

#include "JsonRead.h"
#include "JsonString.h"
#include "vocab/ProtocolConverters.h"

namespace {

void ReadTime(const Json::Value& value, QB_SdkTime& time) {
    if (value.isString()) StringToTime(value.asCString(), reinterpret_cast<DateTimeRecord*>(&time));
}

int32_t ReadState(const Json::Value& value) {
    // A word's position is its state: "Normal" gives 0, "Running" 1 and "Finished" 2.
    static const char* const kWords[] = {"Normal", "Running", "Finished"};
    const std::string word = value.isString() ? value.asString() : std::string();
    for (int32_t i = 0; i < 3; ++i)
        if (word == kWords[i]) return i;
    // An unknown word, or a state that is not text, falls back to E_BACKUP_TASK_NORMAL.
    return E_BACKUP_TASK_NORMAL;
}

}  // namespace

int32_t CReqRecordBackupRestoreGetTasks::DecodeResult(const Json::Value& root) {
    // Cleared before the answer is checked, so a refused answer leaves no tasks.
    m_tasks.clear();
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& tasks = JsonMember(JsonMember(root, "params"), "tasks");
    if (!tasks.isArray()) return 0;
    for (const Json::Value& element : tasks) {
        BackupRestoreTaskInfo task{};
        task.dwSize = sizeof task;
        task.nId = JsonReadUInt32(JsonMember(element, "Id"));
        GetJsonString(JsonMember(element, "Device"), task.szDevice, sizeof task.szDevice, true);
        task.nChannel = JsonReadInt32(JsonMember(element, "Channel"));
        ReadTime(JsonMember(element, "StartTime"), task.stuStartTime);
        ReadTime(JsonMember(element, "EndTime"), task.stuEndTime);
        ReadTime(JsonMember(element, "Progress"), task.stuProgress);
        task.nState = ReadState(JsonMember(element, "State"));
        m_tasks.push_back(task);
    }
    return 0;
}
