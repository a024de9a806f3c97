/*
 * ostrycfg: the batch tool's configuration library.
 *
 * A configuration text is the JSON of one configuration table as the device holds it
 * (ostrynet's ONET_GetConfig / ONET_SetConfig). OCFG_Parse maps a text onto the fixed-size
 * record of its table; OCFG_Pack writes a record back as text. Records hold no pointers and
 * keep their sizes on every platform.
 *
 * Tables: "Network" (OCFG_NETWORK), "AccessFilter" (OCFG_ACCESS_FILTER), "Encode" (one
 * channel's OCFG_ENCODE), "SmartEncode" (one channel's OCFG_SMART_ENCODE).
 */
#ifndef OSTRYCFG_OSTRYCFG_H
#define OSTRYCFG_OSTRYCFG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef OCFG_API
#define OCFG_API __attribute__((visibility("default")))
#endif

/* "Network": 54660 bytes. */
#define OCFG_MAX_INTERFACES 32
typedef struct OCFG_NET_INTERFACE {
    char szName[128];
    char szIP[256];
    char szSubnetMask[256];
    char szGateway[256];
    char szReserved1[8];
    int32_t nMTU;              /* 0: not given */
    int32_t bDhcpEnable;       /* the address comes from DHCP; 0 for a fixed address */
    char szDnsServers[2][256];
    char szMacAddress[40];
    char szReserved2[232];
} OCFG_NET_INTERFACE;
typedef struct OCFG_NETWORK {
    char szHostName[128];
    char szDomain[128];
    char szDefInterface[128];
    int32_t nInterfaceNum;
    OCFG_NET_INTERFACE stuInterfaces[OCFG_MAX_INTERFACES];
} OCFG_NETWORK;

/* "AccessFilter": 204820 bytes. Mode 1: the trust (white) list applies, 0: the banned
 * (black) list. An entry is an address or "start-end". */
#define OCFG_MAX_FILTER_ENTRIES 1024
typedef struct OCFG_ACCESS_FILTER {
    uint32_t dwSize;
    int32_t bEnable;
    int32_t nMode;
    int32_t nTrustCount;
    char szTrust[OCFG_MAX_FILTER_ENTRIES][96];
    int32_t nBannedCount;
    char szBanned[OCFG_MAX_FILTER_ENTRIES][96];
    int32_t bTrustEnable[OCFG_MAX_FILTER_ENTRIES];
    int32_t bBannedEnable[OCFG_MAX_FILTER_ENTRIES];
} OCFG_ACCESS_FILTER;

/* "Encode": 2304 bytes, the main stream of one channel. */
#define OCFG_COMPRESSION_H264 7
#define OCFG_COMPRESSION_H265 8
#define OCFG_PROFILE_MAIN 2
typedef struct OCFG_ENCODE {
    int32_t bVideoEnable;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nFrameRate;
    int32_t nBitRate;          /* kbit/s */
    int32_t emBitRateControl;  /* 0 CBR, 1 VBR */
    int32_t nGOP;              /* 0: not given */
    int32_t nQuality;          /* 0: not given */
    char szReserved1[60];
    int32_t emCompression;     /* 0 MPEG4 .. 7 H.264, 8 H.265, -1 unknown */
    char szReserved2[32];
    int32_t emProfile;         /* 0 not given, 1 Baseline, 2 Main, 3 Extended, 4 High */
    char szReserved3[2172];
} OCFG_ENCODE;

/* "SmartEncode": 260 bytes. */
typedef struct OCFG_SMART_ENCODE {
    int32_t bEnable;
    char szReserved[256];
} OCFG_SMART_ENCODE;

/* Parses the text into the record (size must be the table's record size). *used, when given,
 * gets the bytes of the record that were filled. 1 on success, 0 otherwise. */
OCFG_API int32_t OCFG_Parse(const char* name, const char* text, void* record, uint32_t recordSize, int32_t* used);
/* Writes the record as text, zero-terminated, into the buffer. 1 on success, 0 when the name
 * or size is wrong, a field holds no valid text, or the text does not fit. */
OCFG_API int32_t OCFG_Pack(const char* name, const void* record, uint32_t recordSize, char* buffer, uint32_t bufferSize);

#ifdef __cplusplus
}
#endif

#endif
