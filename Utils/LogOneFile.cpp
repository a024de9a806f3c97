/*
 * Writes log records as text lines to a log file and/or standard output under one process-wide
 * recursive lock, and keeps each thread's source location in a record of its own. A public Trace
 * call checks the alive flag, takes the lock and prepares the file: it opens it on first use, or
 * rotates it once it reaches the size limit. The call then reads the caller's thread record and
 * hands it to a writer. The writer filters by level, formats the message into a shared buffer and
 * puts a location text in front. SetPath resolves the folder once, at construction; rotation
 * copies the full file to a numbered copy, empties it and reopens it.
 */
#include "LogOneFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "LogOneText.h"
#include "OsWrappers.h"

namespace {

// Size of each message buffer: a longer formatted message is cut to fit.
constexpr size_t kMessageBytes = 51200;
constexpr size_t kTextLimit = 260;  // location and level texts: at most 259 characters
// TraceHex shows at most this many bytes of any dump.
constexpr int32_t kHexDumpMax = 256;
// Log files may hold addresses and user names: readable by the owner and the group only.
constexpr mode_t kLogFileMode = 0640;
constexpr mode_t kLogFolderMode = 0755;
const char* const kFallbackName = "MyLog.log";

// Maps the four known levels to their names; any other level prints an empty name between the
// brackets.
const char* LevelText(E_LOG_LEVEL level) {
    switch (level) {
        case 0: return "Error";
        case 1: return "Warning";
        case 2: return "Info";
        case 3: return "Debug";
        default: return "";
    }
}

// Whichever separator comes later wins, so both kinds give the bare file name: "src\net/conn.cpp"
// gives "conn.cpp", and a path with neither comes back whole.
const char* BaseName(const char* path) {
    const char* slash = strrchr(path, '/');
    const char* backslash = strrchr(path, '\\');
    const char* last = slash > backslash ? slash : backslash;
    return last ? last + 1 : path;
}

bool IsDirectory(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates every missing folder of the path; a part that exists but is not a folder fails.
bool CreateDirs(std::string path) {
    if (IsDirectory(path)) return true;
    if (path.empty() || path.back() != '/') path += '/';
    // The search starts at index 1, so the root '/' is never made: "/var/log/app/" makes "/var",
    // then "/var/log", then "/var/log/app".
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        if (IsDirectory(part)) continue;
        // EEXIST is accepted only when the part is now a folder, which covers another process
        // making it between the check and mkdir.
        if (mkdir(part.c_str(), kLogFolderMode) != 0 && !(errno == EEXIST && IsDirectory(part))) return false;
    }
    return true;
}

FILE* OpenForAppend(const std::string& path) {
    // The mode goes to open, since fopen cannot restrict permissions; O_CLOEXEC keeps the
    // descriptor out of child programs.
    const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, kLogFileMode);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "a+");
    // On failure fdopen does not take the descriptor, so it is closed here.
    if (!file) close(fd);
    return file;
}

// Copies `from` over `to`; a new copy gets the log file's restricted mode.
bool CopyFileOver(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kLogFileMode);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        // A read interrupted by a signal is retried; a read of 0 is the end of the source.
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // write may take fewer bytes than asked, so the rest of the chunk is written until all of
        // it is done.
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = write(out, buffer + done, static_cast<size_t>(got - done));
            if (wrote < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            done += wrote;
        }
        if (!ok) break;
    }
    close(in);
    // A failing close of the copy can mean its data was not written, so it fails the copy as well.
    if (close(out) != 0) ok = false;
    return ok;
}

}  // namespace

std::string LogOneTimeStamp() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[64];
    // Milliseconds come from the nanoseconds: 123456789 ns prints as "123".
    snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 1000000));
    return text;
}

std::string LogOneProgramDirectory() {
    char path[PATH_MAX];
    // readlink does not end the text with a null, so only the returned length is used.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos) return ".";
    // A program in the root, such as "/app", gives the empty string, so a caller that appends
    // "/Log" gets "/Log".
    return slash == 0 ? std::string() : program.substr(0, slash);
}

// Makes the constructing thread's record at once; the narrow message buffer is sized once here and
// reused by every narrow record.
CLogOneFile::CLogOneFile(int32_t strategy) : m_strategy(strategy), m_message(kMessageBytes) { GetThreadRecord(); }

CLogOneFile::CLogOneFile(const char* path, int32_t strategy) : CLogOneFile(strategy) { SetPath(path); }

CLogOneFile::~CLogOneFile() {
    // Closing under the logging lock keeps a record in progress on another thread from writing to
    // a closed file.
    CLogOneAutoLock lock(&LogOneLoggingLock());
    if (m_file) fclose(m_file);
    m_file = nullptr;
}

// Absolute paths start with '/'; relative ones are taken from the program's folder, never
// from the working directory. A folder that cannot be made sends the log to the default,
// "MyLog.log" in a "Log" folder beside the program.
void CLogOneFile::SetPath(const char* path) {
    const std::string program = LogOneProgramDirectory();
    // The path is cut to 259 characters before anything else.
    const std::string given = path ? std::string(path, strnlen(path, kTextLimit - 1)) : std::string();
    const size_t last = given.rfind('/');
    std::string directory;
    bool usable = true;
    // An absolute path splits at its last '/', and every missing folder of it is made.
    if (!given.empty() && given[0] == '/') {
        m_fileName = given.substr(last + 1);
        directory = given.substr(0, last + 1);
        usable = CreateDirs(directory);
    } else if (last != std::string::npos) {
        m_fileName = given.substr(last + 1);
        directory = program;
        const std::string relative = given.substr(0, last);
        size_t start = 0;
        // The <= lets the part after the final '/' be read as well; empty parts and "." change
        // nothing.
        while (start <= relative.size()) {
            size_t end = relative.find('/', start);
            if (end == std::string::npos) end = relative.size();
            const std::string part = relative.substr(start, end - start);
            start = end + 1;
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                const size_t up = directory.rfind('/');
                if (directory.empty() || up == std::string::npos || up == 0) {
                    // Climbing above the root: the log goes to the program's "Log" folder.
                    directory = program + "/Log";
                    break;
                }
                directory.erase(up);
                continue;
            }
            directory += '/';
            directory += part;
        }
        directory += '/';
        usable = CreateDirs(directory);
    } else {
        // A bare name goes straight into the program's folder with no folder check; an empty path
        // leaves the name empty.
        m_fileName = given;
        directory = program + '/';
    }
    if (!usable) {
        directory = program + "/Log/";
        m_fileName = kFallbackName;
        // Only this last level is made, since the program's folder exists; if it fails, the file
        // later does not open.
        mkdir(directory.c_str(), kLogFolderMode);
    }
    // Keeps the rule that the folder ends with '/', since file names are appended to it directly.
    if (directory.empty() || directory.back() != '/') directory += '/';
    m_directory = directory;
}

void CLogOneFile::SetLocation(const char* sourceFile, int32_t line, E_LOG_LEVEL level) {
    if (!LogOneIsAlive()) return;
    CLogOneAutoLock lock(&LogOneLoggingLock());
    // Each thread writes only its own record, so threads logging at once keep their own places.
    ThreadLocation* record = GetThreadRecord();
    if (!record) return;
    record->line = line;
    record->level = level;
    record->sourceFile = sourceFile;
}

CLogOneFile::ThreadLocation* CLogOneFile::GetThreadRecord() {
    CLogOneAutoLock lock(&LogOneLoggingLock());
    // operator[] makes a default record (Info level, no source file) the first time a thread logs,
    // and the writers drop records that have no source file. Pointers into a std::map stay valid
    // when other threads add their records.
    return &m_threads[OsGetCurrentThreadId()];
}

void CLogOneFile::PrepareFile() {
    // Only a strategy of exactly the file bit opens or rotates here: the first record opens the
    // file, later ones check its size.
    if (m_strategy.load() != kLogOneToFile) return;
    if (!m_file)
        OpenFile();
    else
        CheckRotate();
}

void CLogOneFile::OpenFile() {
    // Checked once without the lock, and again under it so that only one thread opens the file.
    // The flag is cleared before the open, so later records do not try a failed open again.
    if (!m_mustOpen.load()) return;
    CLogOneAutoLock lock(&LogOneLoggingLock());
    if (!m_mustOpen.load()) return;
    m_mustOpen = false;
    if (!m_file) {
        m_file = OpenForAppend(m_directory + m_fileName);
        if (!m_file) {
            // If the chosen name cannot be opened, the fallback name is tried in the same folder.
            m_fileName = kFallbackName;
            m_file = OpenForAppend(m_directory + m_fileName);
        }
    }
    if (!m_file) return;
    fprintf(m_file, "%s%s\r\n", "Begin Time:", LogOneTimeStamp().c_str());
    fflush(m_file);
}

void CLogOneFile::CheckRotate() {
    CLogOneAutoLock lock(&LogOneLoggingLock());
    if (!m_file) return;
    // ftell at the end gives the size; the move back to the start does not change where records
    // go, as the stream appends.
    fseek(m_file, 0, SEEK_END);
    const long size = ftell(m_file);
    fseek(m_file, 0, SEEK_SET);
    // With the default limit of 5 MB, the file rotates on the first record after it reaches
    // 5,242,880 bytes.
    if (size < m_maxSize.load()) return;

    // A failure of the rotation goes into the fresh file rather than the host's standard output.
    std::string notes;
    char note[1024];
    if (fclose(m_file) != 0) {
        snprintf(note, sizeof note, "fclose failed code[%d] string[%s]\r\n", errno, strerror(errno));
        notes += note;
    }
    m_file = nullptr;
    // The copy number runs from 1 to the file count and wraps: with a count of 3 the copies are
    // 1_, 2_, 3_, then 1_ again, overwritten. With the default count of 1, every rotation
    // overwrites the same "1_" copy.
    if (++m_rotation > m_fileCount.load()) m_rotation = 1;
    const std::string current = m_directory + m_fileName;
    const std::string copy = m_directory + std::to_string(m_rotation) + "_" + m_fileName;
    if (!CopyFileOver(current, copy)) {
        snprintf(note, sizeof note, "%s rename [%s] to [%s] failed code[%d]\r\n", LogOneTimeStamp().c_str(),
                 current.c_str(), copy.c_str(), errno);
        notes += note;
    }
    // The full file is emptied in place rather than removed, so it keeps its path.
    const int emptied = open(current.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kLogFileMode);
    if (emptied >= 0 && close(emptied) != 0) {
        snprintf(note, sizeof note, "fclose faild code[%d] string[%s]\r\n", errno, strerror(errno));
        notes += note;
    }
    // Setting the flag is what lets OpenFile run again; without it the logger would stay closed
    // after rotating.
    m_mustOpen = true;
    OpenFile();
    if (m_file && !notes.empty()) {
        fputs(notes.c_str(), m_file);
        fflush(m_file);
    }
}

std::string CLogOneFile::LocationText(const ThreadLocation& where) const {
    const int32_t strategy = m_strategy.load();
    if (!where.sourceFile) return {};
    // A record goes somewhere only when the file is open and the file bit is set, or when the
    // stdout bit is set.
    if (!((m_file && (strategy & kLogOneToFile)) || (strategy & kLogOneToStdout))) return {};
    std::string text = "[";
    text.append(LogOneTimeStamp())
        .append("][P:")
        .append(std::to_string(getpid()))
        .append("/T:")
        .append(std::to_string(OsGetCurrentThreadId()))
        .append("][")
        .append(BaseName(where.sourceFile))
        .append(":")
        .append(std::to_string(where.line))
        .append("]");
    // The location text is cut to 259 characters, so a long source name cannot make it longer.
    if (text.size() > kTextLimit - 1) text.resize(kTextLimit - 1);
    return text;
}

void CLogOneFile::WriteNarrow(const ThreadLocation& where, uint32_t code, const char* format, va_list args) {
    CLogOneAutoLock lock(&LogOneLoggingLock());
    // Levels above the print level are dropped: with print level 1, Error (0) and Warning (1)
    // pass, Info and Debug do not.
    if (!where.sourceFile || where.level > m_printLevel.load()) return;
    // The message is cut to fit the 51,200-byte shared buffer; vsnprintf uses up the argument
    // list.
    vsnprintf(m_message.data(), m_message.size(), format, args);
    const std::string location = LocationText(where);
    if (location.empty()) return;
    const char* level = LevelText(where.level);
    const int32_t strategy = m_strategy.load();
    if (m_file && (strategy & kLogOneToFile)) {
        // File lines end with "\r\n" and have a space before the message; standard output lines
        // end with "\n" and have none.
        fprintf(m_file, "%s[%s][%x] %s%s", location.c_str(), level, code, m_message.data(), "\r\n");
        fflush(m_file);
    }
    if (strategy & kLogOneToStdout) {
        printf("%s[%s][%x]%s\n", location.c_str(), level, code, m_message.data());
        fflush(stdout);
    }
}

void CLogOneFile::WriteWide(const ThreadLocation& where, uint32_t code, const wchar_t* format, va_list args) {
    CLogOneAutoLock lock(&LogOneLoggingLock());
    if (!where.sourceFile || where.level > m_printLevel.load()) return;
    // The wide buffer is made only when the first wide record arrives.
    if (m_wideMessage.empty()) m_wideMessage.resize(kMessageBytes);
    // vswprintf gives -1 when the message does not fit and may leave the buffer unended, so the
    // first and last characters are set to null around it.
    m_wideMessage[0] = L'\0';
    vswprintf(m_wideMessage.data(), m_wideMessage.size(), format, args);
    m_wideMessage.back() = L'\0';
    const std::string message = LogOneWideToUtf8(m_wideMessage.data(), kMessageBytes);
    const std::string location = LocationText(where);
    // Wide records go only to the file, never to standard output.
    if (location.empty() || !m_file) return;
    fprintf(m_file, "%s[%s][%x] %s%s", location.c_str(), LevelText(where.level), code, message.c_str(), "\r\n");
    fflush(m_file);
}

void CLogOneFile::WriteEnterLeave(const ThreadLocation& where, uint32_t code, bool enter) {
    CLogOneAutoLock lock(&LogOneLoggingLock());
    // Enter and Leave records need print level 3 (Debug) and go only to an open file with the file
    // bit set.
    if (m_printLevel.load() < 3 || !m_file || !(m_strategy.load() & kLogOneToFile)) return;
    const std::string location = LocationText(where);
    if (location.empty()) return;
    fprintf(m_file, "%s[%s][%x]%s", location.c_str(), enter ? "Enter" : "Leave", code, "\r\n");
    fflush(m_file);
}

// The first argument is ignored. The lock is recursive, so the nested locks in PrepareFile,
// GetThreadRecord and WriteNarrow do not deadlock. Holding it throughout keeps a rotation from
// coming between the file check and the write.
void CLogOneFile::TraceOutV(uint32_t, uint32_t code, const char* format, va_list args) {
    if (!LogOneIsAlive() || !format || m_stopped.load()) return;
    CLogOneAutoLock lock(&LogOneLoggingLock());
    PrepareFile();
    const ThreadLocation* where = GetThreadRecord();
    if (where) WriteNarrow(*where, code, format, args);
}

void CLogOneFile::TraceOut(uint32_t code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    TraceOutV(0, code, format, args);
    va_end(args);
}

void CLogOneFile::TraceOutWV(uint32_t, uint32_t code, const wchar_t* format, va_list args) {
    if (!LogOneIsAlive() || !format || m_stopped.load()) return;
    CLogOneAutoLock lock(&LogOneLoggingLock());
    PrepareFile();
    const ThreadLocation* where = GetThreadRecord();
    if (where) WriteWide(*where, code, format, args);
}

void CLogOneFile::TraceOutW(uint32_t code, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    TraceOutWV(0, code, format, args);
    va_end(args);
}

void CLogOneFile::TraceOutAllV(E_LOG_LEVEL level, uint32_t code, const char* sourceFile, int32_t line,
                               const char* format, va_list args) {
    if (!LogOneIsAlive()) return;
    CLogOneAutoLock lock(&LogOneLoggingLock());
    // The location stays in the thread's record afterwards, so later TraceOut calls from the same
    // thread are stamped with it.
    SetLocation(sourceFile, line, level);
    TraceOutV(0, code, format, args);
}

void CLogOneFile::TraceOutAll(E_LOG_LEVEL level, uint32_t code, const char* sourceFile, int32_t line,
                              const char* format, ...) {
    va_list args;
    va_start(args, format);
    TraceOutAllV(level, code, sourceFile, line, format, args);
    va_end(args);
}

void CLogOneFile::TraceOutAllWV(E_LOG_LEVEL level, uint32_t code, const char* sourceFile, int32_t line,
                                const wchar_t* format, va_list args) {
    if (!LogOneIsAlive()) return;
    CLogOneAutoLock lock(&LogOneLoggingLock());
    SetLocation(sourceFile, line, level);
    TraceOutWV(0, code, format, args);
}

void CLogOneFile::TraceOutAllW(E_LOG_LEVEL level, uint32_t code, const char* sourceFile, int32_t line,
                               const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    TraceOutAllWV(level, code, sourceFile, line, format, args);
    va_end(args);
}

void CLogOneFile::TraceHex(uint32_t code, const void* data, int32_t length) {
    if (!LogOneIsAlive() || !data || length <= 0) return;
    // Only the first 256 bytes are shown, three characters each: {0x0A, 0xFF} becomes "0A FF ".
    const int32_t count = length < kHexDumpMax ? length : kHexDumpMax;
    std::string text(static_cast<size_t>(count) * 3 + 1, '\0');
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Each snprintf writes two digits, a space and a null; the null lands where the next byte
    // starts, or in the extra last byte.
    for (int32_t i = 0; i < count; ++i) snprintf(&text[static_cast<size_t>(i) * 3], 4, "%02X ", bytes[i]);
    TraceOut(code, "%s", text.c_str());
}

void CLogOneFile::TraceEnterLeave(uint32_t code, bool enter) {
    if (!LogOneIsAlive() || m_stopped.load()) return;
    CLogOneAutoLock lock(&LogOneLoggingLock());
    PrepareFile();
    const ThreadLocation* where = GetThreadRecord();
    if (where) WriteEnterLeave(*where, code, enter);
}

void CLogOneFile::TraceEnterLeaveAt(uint32_t code, const char* sourceFile, int32_t line, bool enter) {
    if (!LogOneIsAlive() || !sourceFile || !*sourceFile || m_stopped.load()) return;
    CLogOneAutoLock lock(&LogOneLoggingLock());
    PrepareFile();
    const ThreadLocation* stored = GetThreadRecord();
    if (!stored) return;
    // A copy, so this record uses the given place without changing the thread's stored location;
    // the stored level is kept.
    ThreadLocation where = *stored;
    where.sourceFile = sourceFile;
    where.line = line;
    WriteEnterLeave(where, code, enter);
}

void CLogOneFile::Disable() { m_stopped = true; }
void CLogOneFile::Enable() { m_stopped = false; }
// Widened before multiplying: 4,194,304 KB gives 4,294,967,296 bytes instead of overflowing 32
// bits.
void CLogOneFile::SetMaxSizeKB(int32_t kilobytes) { m_maxSize = static_cast<int64_t>(kilobytes) * 1024; }

void CLogOneFile::SetFileCount(int32_t count) {
    // A count of zero or less is ignored.
    if (count > 0) m_fileCount = count;
}

void CLogOneFile::SetPrintLevel(E_LOG_LEVEL level) { m_printLevel = level; }

void CLogOneFile::SetName(const char* name) {
    CLogOneAutoLock lock(&LogOneLoggingLock());
    // At most 255 characters are kept.
    m_name = name ? std::string(name, strnlen(name, 255)) : std::string();
}

void CLogOneFile::SetPrintStrategy(int32_t strategy) { m_strategy = strategy; }

// The caller's source text is handed on as it is: it outlives the tracer, so the thread's
// stored location never points into freed memory after the scope ends.
CLogOneScopeTrace::CLogOneScopeTrace(CLogOneFile** loggerSlot, const char* sourceFile, int32_t line)
    : m_loggerSlot(loggerSlot), m_sourceFile(sourceFile), m_line(line) {
    // The slot is read at the time of use, so a logger placed in the slot or taken from it in
    // between is followed. Level 2 is Info.
    if (m_loggerSlot && *m_loggerSlot && LogOneIsAlive()) {
        (*m_loggerSlot)->SetLocation(m_sourceFile, m_line, 2);
        (*m_loggerSlot)->TraceEnterLeave(0, true);
    }
}

CLogOneScopeTrace::~CLogOneScopeTrace() {
    // The location is set again because calls made inside the scope may have replaced the thread's
    // record.
    if (m_loggerSlot && *m_loggerSlot && LogOneIsAlive()) {
        (*m_loggerSlot)->SetLocation(m_sourceFile, m_line, 2);
        (*m_loggerSlot)->TraceEnterLeave(0, false);
    }
}
