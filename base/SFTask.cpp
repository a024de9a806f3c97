/*
 * Stamps tasks with where they were posted and writes trace lines for their post, run and
 * destruction to standard error. The global switch turns tracing on. A line is written only when
 * the global level reaches the task's own level, and higher global levels add the queue cost and
 * the destroy line. Times come from TaskClockNow and are measured from construction to the start
 * of a run, and over the run itself.
 */
#include "SFTask.h"

#include <chrono>
#include <cstdio>

namespace QuivraBase {

std::atomic<int32_t> TaskTraceSwitch{0};
std::atomic<int32_t> TaskTraceLevel{1};

namespace {

// Trace lines go to the debug output, which is standard error here, each in one write.
void WriteTrace(const char* line) { std::fputs(line, stderr); }

}  // namespace

void SetTaskTraceLevel(int32_t level) { TaskTraceLevel = level; }

// steady_clock never goes back, so costs are unaffected by changes to the wall clock.
int64_t TaskClockNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The creation time is where the queue cost starts.
CTaskBase::CTaskBase() : m_createTime(TaskClockNow()) {}

CTaskBase::~CTaskBase() = default;

std::string CTaskBase::GetLoopName() const {
    switch (m_loopId) {
        case ML_MAIN: return "ML_MAIN";
        case ML_HELPER: return "ML_HELPER";
        case ML_SDK: return "ML_SDK";
        case ML_LOG: return "ML_LOG";
        default: return "UNKNOWN";
    }
}

void CTaskBase::TracePost() const {
    const int32_t level = TaskTraceLevel;
    // Example: a task of level 2 is traced at global level 2 or higher, but not at level 1.
    if (!TaskTraceSwitch || level <= 0 || level < m_traceLevel) return;
    char line[256] = {};
    // Fields are cut to fit one 256-byte line; the loop and action names are padded or cut to 15
    // characters.
    std::snprintf(line, sizeof line,
                  "[TaskInfo--%p]--|【%-15.15s】|【%-15.15s】|             |<%s> called by <%s> at file %s, line %d.\n",
                  static_cast<const void*>(this), GetLoopName().c_str(), "PostMessage", m_taskName.c_str(),
                  m_callerName.c_str(), m_fileName.c_str(), m_line);
    WriteTrace(line);
}

void CTaskBase::TraceExecute(int64_t startTime) const {
    if (!TaskTraceSwitch) return;
    // Read once, so both cost lines use the same level.
    const int32_t level = TaskTraceLevel;
    if (level < m_traceLevel) return;
    const int64_t endTime = TaskClockNow();
    const auto writeCost = [this](const char* what, int64_t nanoseconds) {
        char cost[64] = {};
        std::snprintf(cost, sizeof cost, "%-.2f ms", static_cast<double>(nanoseconds) / 1e6);
        char line[512] = {};
        std::snprintf(line, sizeof line, "[TaskInfo--%p]--|【%-15.15s】|【%-15.15s】|%13.13s|<%s>.\n",
                      static_cast<const void*>(this), GetLoopName().c_str(), what, cost, m_taskName.c_str());
        WriteTrace(line);
    };
    // Level 1 writes only the run cost; level 2 and up adds the wait. A task created at 0 and
    // started at 3,000,000 ns shows "3.00 ms".
    if (level > 1) writeCost("Queue Cost", startTime - m_createTime);
    if (level > 0) writeCost("Execute Cost", endTime - startTime);
}

CSFTask::~CSFTask() {
    const int32_t level = TaskTraceLevel;
    // The destroy line needs level 2 or more.
    if (!TaskTraceSwitch || level <= 1 || level < GetTraceLevel()) return;
    char line[512] = {};
    std::snprintf(line, sizeof line, "[TaskInfo--%p]--|【%-15.15s】|【%-15.15s】|             |<%s>.\n",
                  static_cast<const void*>(this), GetLoopName().c_str(), "Destroy", GetTaskName().c_str());
    WriteTrace(line);
}

void SetTaskDebugInfo(const std::shared_ptr<CSFTask>& task, int32_t loopId, const std::string& file, int32_t line,
                      const std::string& taskName, const std::string& callerName, int32_t traceLevel) {
    // With the switch off, the task keeps its defaults: loop id 0, shown as "UNKNOWN", and trace
    // level 1.
    if (!TaskTraceSwitch || !task) return;
    task->SetLoopId(loopId);
    task->SetFileName(file);
    task->SetLine(line);
    task->SetTaskName(taskName);
    task->SetCallerName(callerName);
    task->SetTraceLevel(traceLevel);
    task->TracePost();
}

}  // namespace QuivraBase
