// A unit of work posted to a message loop, with the debug stamp and trace of its road.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace QuivraBase {

// The numbered message loops.
enum { ML_MAIN = 1, ML_HELPER = 2, ML_SDK = 3, ML_LOG = 4 };

// The task trace, off by default: while the switch is 0 no trace line is written and
// SetTaskDebugInfo stamps nothing.
extern std::atomic<int32_t> TaskTraceSwitch;
extern std::atomic<int32_t> TaskTraceLevel;
void SetTaskTraceLevel(int32_t level);

// Monotonic clock in nanoseconds, the time base of the task costs.
int64_t TaskClockNow();

class CTaskBase {
public:
    CTaskBase();
    virtual ~CTaskBase();
    CTaskBase(const CTaskBase&) = delete;
    CTaskBase& operator=(const CTaskBase&) = delete;

    void SetFileName(const std::string& name) { m_fileName = name; }
    void SetLine(int32_t line) { m_line = line; }
    void SetTaskName(const std::string& name) { m_taskName = name; }
    void SetCallerName(const std::string& name) { m_callerName = name; }
    void SetLoopId(int32_t id) { m_loopId = id; }
    void SetTraceLevel(int32_t level) { m_traceLevel = level; }

    std::string GetFileName() const { return m_fileName; }
    int32_t GetLine() const { return m_line; }
    std::string GetTaskName() const { return m_taskName; }
    std::string GetCallerName() const { return m_callerName; }
    int32_t GetLoopId() const { return m_loopId; }
    int64_t GetCreateTime() const { return m_createTime; }
    int32_t GetTraceLevel() const { return m_traceLevel; }
    // "ML_MAIN", "ML_HELPER", "ML_SDK", "ML_LOG", or "UNKNOWN".
    std::string GetLoopName() const;

    void TracePost() const;

protected:
    // The two cost lines after a run that started at `startTime`.
    void TraceExecute(int64_t startTime) const;

private:
    std::string m_fileName;
    int32_t m_line = 0;
    std::string m_taskName;
    std::string m_callerName;
    int32_t m_loopId = 0;
    int64_t m_createTime;
    int32_t m_traceLevel = 1;
};

class CSFTask : public CTaskBase {
public:
    ~CSFTask() override;
    // Runs the task once; returns 1.
    virtual int32_t Execute() = 0;
};

// Stamps the task with where it was posted from, and traces the post; does nothing while the
// trace is switched off.
void SetTaskDebugInfo(const std::shared_ptr<CSFTask>& task, int32_t loopId, const std::string& file, int32_t line,
                      const std::string& taskName, const std::string& callerName, int32_t traceLevel);

}  // namespace QuivraBase
