/* Live view: the records of QB_QueryRealPlayURL, QB_RealPlay and the operations on a play handle,
 * and the blocks handed to the decode callback. Pulled in by quenbry.h. */
#ifndef QUENBRY_REALPLAY_H
#define QUENBRY_REALPLAY_H

#include <stdint.h>

/* Input of QB_QueryRealPlayURL: channel counted from 0, stream subtype (0 main, 1 extra). */
struct QB_RealPlayUrlParam {
    uint32_t dwSize;
    uint32_t dwReserved;
    int32_t nChannel;
    int32_t nSubType;
};

struct QB_PlayUrlRecord {
    uint32_t dwSize;
    char szUrl[256];
};

/* Every whole frame of a live view: (play handle, bytes, length, 0, user value). */
typedef int32_t (*QB_RealDataCallback)(void* hPlay, const uint8_t* pData, int32_t nLength, int32_t nReserved,
                                       void* pUser);
/* The stream ended (torn down or lost): (play handle, 0, 0, user value). */
typedef int32_t (*QB_StreamDisconnectCallback)(void* hPlay, int32_t nReserved1, int32_t nReserved2, void* pUser);

/* A field is read when dwSize reaches its end. hWnd null: no display. */
struct QB_RealPlayParam {
    uint32_t dwSize;
    const struct QB_PlayUrlRecord* pUrl;
    QB_RealDataCallback pfnData;
    void* pDataUser;
    void* hWnd;
    QB_StreamDisconnectCallback pfnDisconnect;
    void* pDisconnectUser;
};

/* The file of QB_SaveRealData and the picture file of QB_CapturePicture. */
struct QB_SaveRealDataParam {
    uint32_t dwSize;
    const char* szPath;
};
struct QB_CapturePictureParam {
    uint32_t dwSize;
    const char* szPath;
};

/* Brightness, contrast, saturation and hue, 0..255 each; read or written when dwSize >= 8. */
struct QB_VideoEffect {
    uint32_t dwSize;
    uint8_t byBrightness;
    uint8_t byContrast;
    uint8_t bySaturation;
    uint8_t byHue;
};

/* Fluency level 0..6; a record shorter than 8 bytes means 0. */
struct QB_FluencyParam {
    uint32_t dwSize;
    int32_t nLevel;
};

/* The decode callback's blocks; dwData[0] and dwData[1] are the picture's width and height. */
struct QB_DecodeFrameData {
    uint32_t dwSize; /* 64 */
    uint32_t dwData[15];
};
struct QB_DecodeFrameInfo {
    uint32_t dwSize; /* 80 */
    uint32_t dwInfo[10];
    uint32_t nYear, nMonth, nDay, nHour, nMinute, nSecond, nMillisecond;
    uint32_t dwReserved[2];
};

#endif /* QUENBRY_REALPLAY_H */
