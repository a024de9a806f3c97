/*
 * Copies a caller's network record into atomic values and back, taking a field only when the
 * record's dwSize covers it.
 */
#include "device/NetworkValues.h"

#include <cstddef>

void CNetworkValues::Set(const QB_NetworkParam* param) {
    if (!param) return;
    const int32_t size = static_cast<int32_t>(param->dwSize);
    auto take = [size](std::atomic<int32_t>& value, int32_t given, size_t end) {
        // A field counts only if dwSize reaches its end, so a field at offset 8 needs a dwSize of
        // 12 or more; zero or negative values keep the current one.
        if (size >= static_cast<int32_t>(end) && given > 0) value.store(given);
    };
    take(m_answerWaitMs, param->nWaitTime, offsetof(QB_NetworkParam, nWaitTime) + sizeof(int32_t));
    take(m_connectTimeoutMs, param->nConnectTime, offsetof(QB_NetworkParam, nConnectTime) + sizeof(int32_t));
    take(m_connectAttempts, param->nConnectTryNum, offsetof(QB_NetworkParam, nConnectTryNum) + sizeof(int32_t));
    take(m_queryTimeoutMs, param->nQueryTime, offsetof(QB_NetworkParam, nQueryTime) + sizeof(int32_t));
    take(m_recvBufferSize, param->nRecvBufSize, offsetof(QB_NetworkParam, nRecvBufSize) + sizeof(int32_t));
}

QB_NetworkParam* CNetworkValues::Get(QB_NetworkParam* param) const {
    if (!param) return nullptr;
    // dwSize is not checked here, so the record must have room for all five fields.
    param->nWaitTime = m_answerWaitMs.load();
    param->nConnectTime = m_connectTimeoutMs.load();
    param->nConnectTryNum = m_connectAttempts.load();
    param->nQueryTime = m_queryTimeoutMs.load();
    param->nRecvBufSize = m_recvBufferSize.load();
    return param;
}
