/*
 * Writes one backup task into "params"."task": the device, the start and end times as text, and
 * the channel numbers as an array.
 */
#include "recordBackupRestore/ReqRecordBackupRestoreAddTask.h"

#include "vocab/ProtocolConverters.h"

void CReqRecordBackupRestoreAddTask::SetParams(const CReqEnvelope& envelope, const BackupTaskBlock& task) {
    SetEnvelope(envelope);
    m_task = task;
}

int32_t CReqRecordBackupRestoreAddTask::EncodeParams(Json::Value& root) {
    // When this returns 0, nothing has been added to root.
    if (!m_task.device || m_task.device[0] == '\0' || !m_task.startTime || !m_task.endTime || !m_task.channels ||
        m_task.channelCount <= 0)
        return 0;
    Json::Value& task = root["params"]["task"];
    task["Device"] = m_task.device;
    task["StartTime"] = TimeToString(m_task.startTime);
    task["EndTime"] = TimeToString(m_task.endTime);
    Json::Value& channels = task["Channels"];
    // Indexing a null Json value by position turns it into an array, so channels {3, 5} become [3,
    // 5].
    for (int32_t i = 0; i < m_task.channelCount; ++i) channels[static_cast<Json::ArrayIndex>(i)] = Json::Int(m_task.channels[i]);
    return 1;
}
