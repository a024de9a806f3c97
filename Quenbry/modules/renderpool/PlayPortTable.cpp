/*
 * Hands out play ports 32 to 63 from one table of taken flags under a single mutex; a port is free
 * again once FreePlayPort clears its flag.
 */
#include "modules/renderpool/PlayPortTable.h"

#include <array>
#include <mutex>

namespace {

struct Table {
    std::mutex mutex;
    std::array<uint8_t, 64> taken{};
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

int32_t AllocPlayPort() {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    // The lowest free port wins.
    for (int32_t port = 32; port < 64; ++port) {
        if (t.taken[port] == 0) {
            t.taken[port] = 1;
            return port;
        }
    }
    return -1;
}

void FreePlayPort(int32_t port) {
    // Values outside the table, such as the talk ports 99 and 100, are ignored.
    if (port < 0 || port >= 64) return;
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    t.taken[port] = 0;
}
