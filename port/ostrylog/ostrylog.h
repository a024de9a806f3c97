/* The log library a decoder host ships beside its executable: libostrylog.so.
 * Each call appends one line "<module> <level> <source>:<line> <function>: <message>" to the file
 * named by OSTRYLOG_FILE, or to "ostrylog.log" beside the host executable. */
#ifndef OSTRYLOG_OSTRYLOG_H
#define OSTRYLOG_OSTRYLOG_H

#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*ostrylog_fn)(const char* module, int level, const char* source, int line, const char* function,
                            const char* format, ...);
typedef void (*ostrylog_valist_fn)(const char* module, int level, const char* source, int line, const char* function,
                                   const char* format, va_list args);

__attribute__((visibility("default"))) void ostrylog(const char* module, int level, const char* source, int line,
                                                     const char* function, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
__attribute__((visibility("default"))) void ostrylog_valist(const char* module, int level, const char* source, int line,
                                                            const char* function, const char* format, va_list args);

#ifdef __cplusplus
}
#endif

#endif
