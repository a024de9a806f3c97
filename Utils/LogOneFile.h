// The SDK's file logger: one text line per record into a size-bounded, rotated log file
// and/or standard output, each record stamped with the calling thread's stored location.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "LogOneMutex.h"

using E_LOG_LEVEL = int32_t;

// Bits of the print strategy.
constexpr int32_t kLogOneToFile = 1;
constexpr int32_t kLogOneToStdout = 2;

// The operations every logger offers; the exported functions reach the logger only through them.
class ILogOneFile {
public:
    virtual void TraceHex(uint32_t code, const void* data, int32_t length) = 0;
    virtual void TraceOutAllWV(E_LOG_LEVEL level, uint32_t code, const char* sourceFile, int32_t line,
                               const wchar_t* format, va_list args) = 0;
    virtual void TraceOutAllV(E_LOG_LEVEL level, uint32_t code, const char* sourceFile, int32_t line,
                              const char* format, va_list args) = 0;
    virtual void TraceOutAllW(E_LOG_LEVEL level, uint32_t code, const char* sourceFile, int32_t line,
                              const wchar_t* format, ...) = 0;
    virtual void TraceOutAll(E_LOG_LEVEL level, uint32_t code, const char* sourceFile, int32_t line,
                             const char* format, ...) __attribute__((format(printf, 6, 7))) = 0;
    virtual void TraceOutWV(uint32_t ignored, uint32_t code, const wchar_t* format, va_list args) = 0;
    virtual void TraceOutW(uint32_t code, const wchar_t* format, ...) = 0;
    virtual void TraceOutV(uint32_t ignored, uint32_t code, const char* format, va_list args) = 0;
    virtual void TraceOut(uint32_t code, const char* format, ...) __attribute__((format(printf, 3, 4))) = 0;
    virtual void TraceEnterLeave(uint32_t code, bool enter) = 0;
    virtual void TraceEnterLeaveAt(uint32_t code, const char* sourceFile, int32_t line, bool enter) = 0;
    virtual ~ILogOneFile() = default;
    virtual void Disable() = 0;
    virtual void Enable() = 0;
    virtual void SetMaxSizeKB(int32_t kilobytes) = 0;
    virtual void SetFileCount(int32_t count) = 0;
    virtual void SetPrintLevel(E_LOG_LEVEL level) = 0;
    virtual void SetName(const char* name) = 0;
    virtual void SetPrintStrategy(int32_t strategy) = 0;
    virtual void SetLocation(const char* sourceFile, int32_t line, E_LOG_LEVEL level) = 0;
};

class CLogOneFile : public ILogOneFile {
public:
    explicit CLogOneFile(int32_t strategy);
    // Resolves the path at once (creating its folder); the file itself is opened by the first record.
    CLogOneFile(const char* path, int32_t strategy);
    ~CLogOneFile() override;
    CLogOneFile(const CLogOneFile&) = delete;
    CLogOneFile& operator=(const CLogOneFile&) = delete;

    void TraceHex(uint32_t code, const void* data, int32_t length) override;
    void TraceOutAllWV(E_LOG_LEVEL level, uint32_t code, const char* sourceFile, int32_t line,
                       const wchar_t* format, va_list args) override;
    void TraceOutAllV(E_LOG_LEVEL level, uint32_t code, const char* sourceFile, int32_t line,
                      const char* format, va_list args) override;
    void TraceOutAllW(E_LOG_LEVEL level, uint32_t code, const char* sourceFile, int32_t line,
                      const wchar_t* format, ...) override;
    void TraceOutAll(E_LOG_LEVEL level, uint32_t code, const char* sourceFile, int32_t line,
                     const char* format, ...) override __attribute__((format(printf, 6, 7)));
    void TraceOutWV(uint32_t ignored, uint32_t code, const wchar_t* format, va_list args) override;
    void TraceOutW(uint32_t code, const wchar_t* format, ...) override;
    void TraceOutV(uint32_t ignored, uint32_t code, const char* format, va_list args) override;
    void TraceOut(uint32_t code, const char* format, ...) override __attribute__((format(printf, 3, 4)));
    void TraceEnterLeave(uint32_t code, bool enter) override;
    void TraceEnterLeaveAt(uint32_t code, const char* sourceFile, int32_t line, bool enter) override;
    void Disable() override;
    void Enable() override;
    void SetMaxSizeKB(int32_t kilobytes) override;
    void SetFileCount(int32_t count) override;
    void SetPrintLevel(E_LOG_LEVEL level) override;
    void SetName(const char* name) override;
    void SetPrintStrategy(int32_t strategy) override;
    // The text is kept, not copied: pass texts that outlive the logger (source file names).
    void SetLocation(const char* sourceFile, int32_t line, E_LOG_LEVEL level) override;

    // Where the file goes: the folder (ending with '/') and the file name.
    const std::string& Directory() const { return m_directory; }
    const std::string& FileName() const { return m_fileName; }

private:
    struct ThreadLocation {
        int32_t line = 0;
        E_LOG_LEVEL level = 2;
        const char* sourceFile = nullptr;
    };

    void SetPath(const char* path);
    void PrepareFile();
    void OpenFile();
    void CheckRotate();
    ThreadLocation* GetThreadRecord();
    void WriteNarrow(const ThreadLocation& where, uint32_t code, const char* format, va_list args);
    void WriteWide(const ThreadLocation& where, uint32_t code, const wchar_t* format, va_list args);
    void WriteEnterLeave(const ThreadLocation& where, uint32_t code, bool enter);
    // Empty when the record would go nowhere.
    std::string LocationText(const ThreadLocation& where) const;

    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_mustOpen{true};
    std::string m_fileName;
    std::string m_directory;
    std::map<uint32_t, ThreadLocation> m_threads;
    FILE* m_file = nullptr;
    std::atomic<E_LOG_LEVEL> m_printLevel{3};
    // 64 bits so that sizes of 2 GB and more do not turn negative.
    std::atomic<int64_t> m_maxSize{5 * 1024 * 1024};
    std::atomic<int32_t> m_fileCount{1};
    int32_t m_rotation = 0;
    std::string m_name;
    std::atomic<int32_t> m_strategy;
    // The message buffers, used only under the logging lock.
    std::vector<char> m_message;
    std::vector<wchar_t> m_wideMessage;
};

// Writes an Enter record when built and a Leave record when destroyed, at the given place,
// through the logger that `loggerSlot` holds at that moment.
class CLogOneScopeTrace {
public:
    CLogOneScopeTrace(CLogOneFile** loggerSlot, const char* sourceFile, int32_t line);
    virtual ~CLogOneScopeTrace();
    CLogOneScopeTrace(const CLogOneScopeTrace&) = delete;
    CLogOneScopeTrace& operator=(const CLogOneScopeTrace&) = delete;

private:
    CLogOneFile** m_loggerSlot;
    const char* m_sourceFile;
    int32_t m_line;
};

// Process-wide state shared by every logger and the registry (defined with the registry).
CLogOneMutex& LogOneLoggingLock();
bool LogOneIsAlive();

// The local time as "YYYY-MM-DD hh:mm:ss.mmm".
std::string LogOneTimeStamp();
// The folder of the running program, without a trailing '/'.
std::string LogOneProgramDirectory();
