/*
 * Quenbry: the records of the device's operation log.
 *
 * QB_QueryLog starts a search with a QB_LogQueryParam and returns its handle; QB_GetNextLog
 * reads the next page into the caller's QB_LogItem array, QB_QueryLogCount the number of
 * matches, and QB_StopQueryLog ends the search. QB_ControlDevice with QB_CTRL_CLEAR_LOG (no
 * record) empties the device's log; QB_QuerySystemInfo with QB_SYSINFO_LOG_CAPS reads a
 * QB_LogCaps. Every record starts with its dwSize. Included by quenbry.h.
 */
#ifndef QUENBRY_LOG_H
#define QUENBRY_LOG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QB_CTRL_CLEAR_LOG     9
#define QB_SYSINFO_LOG_CAPS  10

/* The search condition: 200 bytes. */
struct QB_LogQueryParam {
    uint32_t dwSize;
    QB_SdkTime stuStartTime;
    QB_SdkTime stuEndTime;
    char szTypes[128];   /* one log type, or "All" (any case) for every type */
    int32_t nStartNo;    /* sent only when above 0 */
};

/* The entry's detail text: 1028 bytes. */
typedef struct QB_LogDetail {
    uint32_t dwSize;
    char szText[1024];
} QB_LogDetail;

/* One log entry: 1224 bytes. */
typedef struct QB_LogItem {
    uint32_t dwSize;
    QB_SdkTime stuTime;
    char szUser[32];
    char szType[128];
    QB_LogDetail stuDetail;
} QB_LogItem;

/* QB_GetNextLog's input: how many entries the page should hold. */
typedef struct QB_LogPageRequest {
    uint32_t dwSize;
    int32_t nCount;
} QB_LogPageRequest;

/* QB_GetNextLog's output: the caller's array (each item's dwSize set; the first one's is the
 * stride) and the number of entries written. */
struct QB_LogQueryResult {
    uint32_t dwSize;
    int32_t nCapacity;
    QB_LogItem* pItems;
    int32_t nReturned;
};

/* QB_QueryLogCount's record: 8 bytes. */
typedef struct QB_LogCount {
    uint32_t dwSize;
    int32_t nCount;
} QB_LogCount;

/* The log's capabilities: 24 bytes. */
typedef struct QB_LogCaps {
    uint32_t dwSize;
    int32_t nMaxSize;
    int32_t nMaxPageSize;
    int32_t bSupportStartNo;
    int32_t bSupportTypeFilter;
    int32_t bSupportTimeFilter;
} QB_LogCaps;

#ifdef __cplusplus
}
#endif

#endif
