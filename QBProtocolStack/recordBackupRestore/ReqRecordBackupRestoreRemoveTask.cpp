/*
 * Writes the caller's task ids into "params"."tasks" as unsigned numbers, so ids {7, 9} with count
 * 2 give [7, 9].
 */
#include "recordBackupRestore/ReqRecordBackupRestoreRemoveTask.h"

void CReqRecordBackupRestoreRemoveTask::SetParams(const CReqEnvelope& envelope, const uint32_t* ids, int32_t count) {
    SetEnvelope(envelope);
    m_ids = ids;
    m_count = count;
}

int32_t CReqRecordBackupRestoreRemoveTask::EncodeParams(Json::Value& root) {
    // Returning 0 leaves root without any params.
    if (!m_ids || m_count <= 0) return 0;
    Json::Value& tasks = root["params"]["tasks"];
    for (int32_t i = 0; i < m_count; ++i) tasks[static_cast<Json::ArrayIndex>(i)] = Json::UInt(m_ids[i]);
    return 1;
}
