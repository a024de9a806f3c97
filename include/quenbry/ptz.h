/*
 * Quenbry's PTZ family: the records of QB_ControlPTZ and of the PTZ queries.
 *
 * QB_StartPTZ opens the PTZ of one channel and returns its handle; QB_ControlPTZ runs one
 * command on it; QB_StopPTZ closes it. Every record starts with its byte size dwSize, set by
 * the host to sizeof the record it was built against; a field is read only when dwSize covers it.
 */
#ifndef QUENBRY_PTZ_H
#define QUENBRY_PTZ_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The commands of QB_PTZControlParam.nCommand and the record pParam points to. */
#define QB_PTZ_MOVE_ABSOLUTELY       0  /* QB_PtzMoveParam */
#define QB_PTZ_MOVE_RELATIVELY       1  /* QB_PtzMoveParam */
#define QB_PTZ_MOVE_DIRECTLY         2  /* QB_PtzMoveParam (the target is a screen point) */
#define QB_PTZ_MOVE_CONTINUOUSLY     3  /* QB_PtzMoveContinuouslyParam */
#define QB_PTZ_FOCUS_MANUALLY        4  /* QB_PtzChangeParam */
#define QB_PTZ_ADJUST_IRIS           5  /* QB_PtzChangeParam */
#define QB_PTZ_SET_HOME_POSITION     6  /* QB_PtzEmptyParam */
#define QB_PTZ_GOTO_HOME_POSITION    7  /* QB_PtzEmptyParam */
#define QB_PTZ_SET_PRESET            8  /* QB_PtzNamedItemParam */
#define QB_PTZ_GOTO_PRESET           9  /* QB_PtzGotoPresetParam */
#define QB_PTZ_REMOVE_PRESET        10  /* QB_PtzIndexParam */
#define QB_PTZ_SET_TOUR             11  /* QB_PtzNamedItemParam */
#define QB_PTZ_REMOVE_TOUR          12  /* QB_PtzIndexParam */
#define QB_PTZ_ADD_TOUR_POINT       13  /* QB_PtzTourPointParam */
#define QB_PTZ_REMOVE_TOUR_POINT    14  /* QB_PtzTourPointParam */
#define QB_PTZ_START_TOUR           15  /* QB_PtzIndexParam */
#define QB_PTZ_STOP_TOUR            16  /* QB_PtzIndexParam */
#define QB_PTZ_AUTO_TOUR            17  /* QB_PtzEmptyParam */
#define QB_PTZ_START_PATTERN_RECORD 18  /* QB_PtzNamedItemParam */
#define QB_PTZ_STOP_PATTERN_RECORD  19  /* QB_PtzIndexParam */
#define QB_PTZ_REMOVE_PATTERN       20  /* QB_PtzIndexParam */
#define QB_PTZ_START_PATTERN_REPLAY 21  /* QB_PtzIndexParam */
#define QB_PTZ_STOP_PATTERN_REPLAY  22  /* QB_PtzIndexParam */
#define QB_PTZ_MENU_CONTROL         23  /* QB_PtzMenuKeyParam */
#define QB_PTZ_AUX_CONTROL          24  /* QB_PtzAuxParam */
#define QB_PTZ_STOP_MOVE            25  /* QB_PtzEmptyParam; always the library's answer wait */
#define QB_PTZ_RESTART              26  /* QB_PtzEmptyParam; always the library's answer wait */

/* The keys of QB_PTZ_MENU_CONTROL; any other number sends no key word. */
#define QB_PTZ_KEY_UP    0
#define QB_PTZ_KEY_DOWN  1
#define QB_PTZ_KEY_LEFT  2
#define QB_PTZ_KEY_RIGHT 3
#define QB_PTZ_KEY_ENTER 4
#define QB_PTZ_KEY_ESC   5
#define QB_PTZ_KEY_MENU  6
#define QB_PTZ_KEY_EXIT  7

/* The input of QB_ControlPTZ. */
struct QB_PTZControlParam {
    uint32_t dwSize;
    int32_t nCommand;  /* QB_PTZ_* above */
    void* pParam;      /* the command's record; required */
    int32_t nWaitMs;   /* below 1: the library's answer wait */
};

/* Three components, sent in order; their meaning and units are the device's. 16 bytes. */
typedef struct QB_PtzVector {
    uint32_t dwSize; /* 16 */
    float fX;
    float fY;
    float fZ;
} QB_PtzVector;

/* 40 bytes. A non-zero bNoSpeed sends the move without a speed. */
typedef struct QB_PtzMoveParam {
    uint32_t dwSize;
    QB_PtzVector stuTarget;
    QB_PtzVector stuSpeed;
    int32_t bNoSpeed;
} QB_PtzMoveParam;

/* 24 bytes. */
typedef struct QB_PtzMoveContinuouslyParam {
    uint32_t dwSize;
    QB_PtzVector stuSpeed;
    int32_t nTimeout;
} QB_PtzMoveContinuouslyParam;

/* 8 bytes: the focus or iris change. */
typedef struct QB_PtzChangeParam {
    uint32_t dwSize;
    float fChange;
} QB_PtzChangeParam;

/* 8 bytes. */
typedef struct QB_PtzMenuKeyParam {
    uint32_t dwSize;
    int32_t nKey; /* QB_PTZ_KEY_* */
} QB_PtzMenuKeyParam;

typedef struct QB_PtzAuxParam {
    uint32_t dwSize;
    const char* szFunction; /* the auxiliary function's name; null sends the empty name */
    int32_t bOpen;          /* non-zero switches it on */
} QB_PtzAuxParam;

/* The record of the commands without parameters: dwSize only, at least 1. */
typedef struct QB_PtzEmptyParam {
    uint32_t dwSize;
} QB_PtzEmptyParam;

/* 8 bytes: a preset, tour or pattern number. */
typedef struct QB_PtzIndexParam {
    uint32_t dwSize;
    int32_t nIndex;
} QB_PtzIndexParam;

/* 12 bytes. */
typedef struct QB_PtzTourPointParam {
    uint32_t dwSize;
    int32_t nIndex;       /* the tour */
    int32_t nPresetIndex; /* the preset added to it or removed from it */
} QB_PtzTourPointParam;

/* One preset, tour or pattern: 72 bytes. */
typedef struct QB_PtzNamedItem {
    uint32_t dwSize; /* 72 */
    int32_t nIndex;
    char szName[64]; /* at most 63 bytes */
} QB_PtzNamedItem;

/* 76 bytes. */
typedef struct QB_PtzNamedItemParam {
    uint32_t dwSize;
    QB_PtzNamedItem stuItem;
} QB_PtzNamedItemParam;

/* 28 bytes. A non-zero bNoSpeed sends the preset without a speed. */
typedef struct QB_PtzGotoPresetParam {
    uint32_t dwSize;
    int32_t nIndex;
    QB_PtzVector stuSpeed;
    int32_t bNoSpeed;
} QB_PtzGotoPresetParam;

/* What the PTZ protocol of a channel can do: 8432 bytes. Flags are 1 or 0. */
typedef struct QB_PtzProtocolCaps {
    uint32_t dwSize; /* 8432 */
    int32_t bPan;
    int32_t bTilt;
    int32_t bZoom;
    int32_t bFocus;
    int32_t bIris;
    char szName[64];
    int32_t nCamAddrMin;
    int32_t nCamAddrMax;
    int32_t nMonAddrMin;
    int32_t nMonAddrMax;
    int32_t bPreset;
    int32_t nPresetMin;
    int32_t nPresetMax;
    int32_t bRemovePreset;
    int32_t bTour;
    int32_t nTourMin;
    int32_t nTourMax;
    int32_t bRemoveTour;
    int32_t bPattern;
    int32_t nPatternMin;
    int32_t nPatternMax;
    int32_t nTiltSpeedMin;
    int32_t nTiltSpeedMax;
    int32_t nPanSpeedMin;
    int32_t nPanSpeedMax;
    int32_t bAutoPan;
    int32_t bAutoScan;
    int32_t bAux;
    int32_t nAuxCount;       /* may exceed 256: only the first 256 names are kept */
    char szAuxs[256][32];
    int32_t nAuxMin;
    int32_t nAuxMax;
    int32_t nInterval;
    int32_t nType;
    int32_t bAlarm;
    int32_t nAlarmLen;
    int32_t bLight;
    int32_t bWiper;
    int32_t bFlip;
    int32_t bMenu;
    int32_t bMoveRelatively;
    int32_t bMoveAbsolutely;
    int32_t bSetLimit;
    int32_t bReset;
    int32_t bGetStatus;
} QB_PtzProtocolCaps;

#ifdef __cplusplus
}
#endif

#endif
