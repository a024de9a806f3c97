// A receiver of the network framework's messages. Messages posted to a handler's id are delivered
// in order, one at a time, on the thread pool. After Close no message is delivered any more and
// the framework calls the close notice once, on the pool, after which the handler may free itself.
#pragma once

#include <cstdint>

namespace Tornil::Wirelace {

class CNetHandler {
public:
    CNetHandler();
    virtual ~CNetHandler();
    CNetHandler(const CNetHandler&) = delete;
    CNetHandler& operator=(const CNetHandler&) = delete;

    int32_t GetID() const { return m_id; }
    // Waits for a message being delivered to this handler unless it is the caller's own thread.
    void Close();

    // Queues a message for the handler with that id; dropped when there is none.
    static void PostMessage(int32_t id, uint32_t message, uintptr_t parameter);

protected:
    virtual int32_t OnMessage(int32_t /*id*/, uint32_t /*message*/, uintptr_t /*parameter*/) { return -1; }
    virtual int32_t OnClose() { return -1; }

private:
    friend struct HandlerDispatch;
    int32_t m_id;
};

}  // namespace Tornil::Wirelace
