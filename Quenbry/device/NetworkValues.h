// The network values of QB_SetNetworkParam: the answer wait of a call that passes none, the
// connection attempts of a login and their time-out, the wait of each capability query after a
// login, and the receive buffer of a new connection. Each value is read and written on its own.
#pragma once

#include <atomic>
#include <cstdint>

#include "quenbry/quenbry.h"

class CNetworkValues {
public:
    static constexpr int32_t kDefaultAnswerWaitMs = 5000;

    // Takes each value the record's dwSize reaches and that is above 0.
    void Set(const QB_NetworkParam* param);
    // Writes all five values whatever the record's dwSize; the same pointer back.
    QB_NetworkParam* Get(QB_NetworkParam* param) const;

    int32_t AnswerWaitMs() const { return m_answerWaitMs.load(); }
    int32_t ConnectTimeoutMs() const { return m_connectTimeoutMs.load(); }
    int32_t ConnectAttempts() const { return m_connectAttempts.load(); }
    int32_t QueryTimeoutMs() const { return m_queryTimeoutMs.load(); }
    int32_t RecvBufferSize() const { return m_recvBufferSize.load(); }

private:
    std::atomic<int32_t> m_answerWaitMs{kDefaultAnswerWaitMs};
    std::atomic<int32_t> m_connectTimeoutMs{1500};
    std::atomic<int32_t> m_connectAttempts{1};
    std::atomic<int32_t> m_queryTimeoutMs{1000};
    std::atomic<int32_t> m_recvBufferSize{256000};
};
