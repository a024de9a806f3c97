// Counting the process's threads for tests that check a component starts and ends its own.
#pragma once

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

inline int CountThreads() {
    int count = 0;
    DIR* dir = opendir("/proc/self/task");
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    return count;
}

// Threads that end leave the task list a moment after they are joined; wait for the count to
// settle.
inline int WaitForThreadCount(int expected) {
    for (int i = 0; i < 200 && CountThreads() != expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return CountThreads();
}

// The count before the component starts a thread. A sanitizer's runtime may start a helper
// thread of its own when the process makes its first thread (ThreadSanitizer does), and keeps
// it: one thread is made, joined and waited for until it has left the task list, so that such
// a helper is in the count and the thread itself is not.
inline int BaselineThreadCount() {
    pid_t tid = 0;
    std::thread([&tid] { tid = static_cast<pid_t>(syscall(SYS_gettid)); }).join();
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    for (int i = 0; i < 200 && access(task.c_str(), F_OK) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return CountThreads();
}

}  // namespace testsupport
