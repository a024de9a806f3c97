/*
 * Quenbry's log: tuning of the library's log and records written into it by the host.
 *
 * The log exists only between QB_LogOpen and QB_LogClose; outside that every function here
 * does nothing. None of them reports anything.
 *
 * A record is written when its level is at most the print level (2, Info, after QB_LogOpen).
 * A file line reads
 *   [YYYY-MM-DD hh:mm:ss.mmm][P:process/T:thread][source:line][level][code in hex] message
 * and ends with CR LF.
 */
#ifndef QUENBRY_LOGONE_H
#define QUENBRY_LOGONE_H

#include <stdarg.h>
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef QB_API
#define QB_API __attribute__((visibility("default")))
#endif

/* The record of QB_LogOpen: 292 bytes, every flag 1 = use the field after it. */
typedef struct QB_LogOpenParam {
    uint32_t dwSize;            /* at least 292 */
    uint32_t bSetFilePath;
    char szLogFilePath[260];    /* NUL-terminated */
    uint32_t bSetFileSize;
    uint32_t nFileSizeKB;       /* maximum size of one log file */
    uint32_t bSetFileNum;
    uint32_t nFileNum;          /* number of rotated log files */
    uint32_t bSetPrintStrategy;
    uint32_t nPrintStrategy;    /* 0 = write to the file, 1 = print to the console */
} QB_LogOpenParam;

/* Record and print levels. */
typedef int32_t E_LOG_LEVEL;
#define LOGONE_LEVEL_ERROR   0
#define LOGONE_LEVEL_WARNING 1
#define LOGONE_LEVEL_INFO    2
#define LOGONE_LEVEL_DEBUG   3

/* Size at which the log file is copied to a numbered file and started afresh (0 or less: before every record). */
QB_API void LogOne_SetMaxSizeKB(int32_t nKB);
/* How many numbered copies the rotation cycles through; 0 or less keeps the current count. */
QB_API void LogOne_SetFileCount(int32_t nCount);
QB_API void LogOne_SetPrintLevel(E_LOG_LEVEL level);
/* Bit 1: the file (only the value 1 opens and rotates it); bit 2: standard output. */
QB_API void LogOne_SetPrintStrategy(int32_t nStrategy);

/* Wide formats follow the C library: %ls for a wide text, %s for a narrow (UTF-8) one. */

/* Writes a record at the calling thread's current location (the last source, line and level
 * it logged with); a thread that never logged with a location writes nothing. Wide records
 * go to the log file only, converted to UTF-8. */
QB_API void LogOneTraceOutW(int32_t nCode, const wchar_t* pszFormat, va_list args);
/* Sets the calling thread's location (level, source file, line) and writes a record. The
 * source text must stay valid while the library runs (a __FILE__ literal). */
QB_API void LogOneTraceOutAll(E_LOG_LEVEL level, int32_t nCode, const char* pszFile, int32_t nLine,
                              const char* pszFormat, va_list args);
QB_API void LogOneTraceOutAllW(E_LOG_LEVEL level, int32_t nCode, const char* pszFile, int32_t nLine,
                               const wchar_t* pszFormat, va_list args);

#ifdef __cplusplus
}
#endif

#endif
