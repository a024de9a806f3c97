/* A host program in plain C: the public header must compile as C and the exports must link. */
#define _GNU_SOURCE
#include <quenbry/quenbry.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wchar.h>

/* On a false condition, prints the file, line and text of the condition to stderr and makes the
   enclosing function return 1, so main's exit status shows the failure. The do/while(0) lets the
   macro stand as one statement after an if. */
#define CHECK(cond)                                                  \
    do {                                                             \
        if (!(cond)) {                                               \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            return 1;                                                \
        }                                                            \
    } while (0)

/* A host's own logging functions hand their argument lists on to the library. */
static void HostLog(E_LOG_LEVEL level, int32_t code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    /* The file and line passed are this function's, so the written line carries "[CHostTest.c:",
       which the read-back at the end looks for. */
    LogOneTraceOutAll(level, code, __FILE__, __LINE__, format, args);
    va_end(args);
}

static void HostLogW(E_LOG_LEVEL level, int32_t code, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    LogOneTraceOutAllW(level, code, __FILE__, __LINE__, format, args);
    va_end(args);
}

static void HostLogHere(int32_t code, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    /* This variant takes no file or line; only the code, the format and the argument list are
       handed on. */
    LogOneTraceOutW(code, format, args);
    va_end(args);
}

int main(void) {
    QB_LogOpenParam param;
    char folder[] = "/tmp/qbhost.XXXXXX";
    char path[512];
    char line[1024];
    FILE* log;
    int seen = 0;

    CHECK(QB_GetSDKVersion() == 0x03040000u);
    CHECK(QB_GetLastError() == 0);
    /* Startup answers 1 and Cleanup 0 here; the test pins both values. */
    CHECK(QB_Startup(0) == 1);
    CHECK(QB_Cleanup() == 0);

    {
        QB_NetworkParam network;
        memset(&network, 0, sizeof network);
        network.dwSize = sizeof network;
        network.nWaitTime = 3000;
        QB_SetNetworkParam(&network);
        /* A null record follows a valid one, and the thread's last error must still be 0
           afterwards. */
        QB_SetNetworkParam(NULL);
        CHECK(QB_GetLastError() == 0);
    }

    /* The login family refuses what it cannot use, and says why. */
    CHECK(QB_Startup(0) == 1);
    CHECK(QB_Login(NULL, NULL) == NULL);
    CHECK(QB_GetLastError() == QB_ERROR_INVALID_PARAM);
    CHECK(QB_Logout(NULL) == 0);
    CHECK(QB_GetLastError() == QB_ERROR_INVALID_HANDLE);
    CHECK(QB_Cleanup() == 0);

    memset(&param, 0, sizeof param);
    /* A dwSize one byte short of the record must be refused (0), and closing with no log open
       still answers 1. */
    param.dwSize = sizeof param - 1;
    CHECK(QB_LogOpen(&param) == 0);
    CHECK(QB_LogClose() == 1);

    /* Without an open log every LogOne function is a no-op. */
    LogOne_SetMaxSizeKB(1);
    LogOne_SetFileCount(3);
    LogOne_SetPrintLevel(LOGONE_LEVEL_DEBUG);
    LogOne_SetPrintStrategy(1);
    HostLog(LOGONE_LEVEL_ERROR, 1, "nowhere %d", 1);

    /* mkdtemp rewrites the XXXXXX in place, which is why folder is a writable array and not a
       literal. */
    CHECK(mkdtemp(folder) != NULL);
    snprintf(path, sizeof path, "%s/host.log", folder);
    memset(&param, 0, sizeof param);
    param.dwSize = sizeof param;
    param.bSetFilePath = 1;
    /* The path must fit together with its terminator, which the memcpy copies. */
    CHECK(strlen(path) < sizeof param.szLogFilePath);
    memcpy(param.szLogFilePath, path, strlen(path) + 1);
    CHECK(QB_LogOpen(&param) == 1);
    LogOne_SetPrintLevel(LOGONE_LEVEL_DEBUG);
    HostLog(LOGONE_LEVEL_DEBUG, 0x77, "from C %s %d", "host", 42);
    HostLogW(LOGONE_LEVEL_INFO, 0x78, L"wide %d", 43);
    HostLogHere(0x79, L"here %ls", L"too");
    /* With the level raised to error, the info message "dropped" must not reach the file. */
    LogOne_SetPrintLevel(LOGONE_LEVEL_ERROR);
    HostLog(LOGONE_LEVEL_INFO, 0x7a, "dropped");
    CHECK(QB_LogClose() == 1);

    log = fopen(path, "rb");
    CHECK(log != NULL);
    while (fgets(line, sizeof line, log)) {
        /* Bits 1, 2 and 4 are the three lines that must appear, each ending in "\r\n" (the "rb"
           mode keeps the CR); bit 8 marks a line that must not appear, so only seen == 7 passes. */
        if (strstr(line, "[CHostTest.c:") && strstr(line, "[Debug][77] from C host 42\r\n")) seen |= 1;
        if (strstr(line, "[Info][78] wide 43\r\n")) seen |= 2;
        if (strstr(line, "[Info][79] here too\r\n")) seen |= 4;
        if (strstr(line, "dropped") || strstr(line, "nowhere")) seen |= 8;
    }
    fclose(log);
    /* The file and folder are removed before the verdict, so a failed check at the end leaves
       nothing behind. */
    unlink(path);
    rmdir(folder);
    CHECK(seen == 7);
    return 0;
}
