/*
 * Vidrak: H.264 decoding for a host program.
 *
 * A host creates one decoder per stream, passes it one Annex-B access unit at a time and either
 * lets it draw each picture into a window (display mode) or receives the picture back in its own
 * I420 buffers (copy-back mode). Every function returns 0 on success or one of the codes below.
 *
 * Records that hold pointers take their natural layout on this platform.
 *
 * On Linux the window handle is an X11 window id on the display that the DISPLAY environment
 * variable names; a window that does not exist there, or a display that cannot be opened, is
 * refused by VIDRAK_Create. Each picture is stretched to the window's size when it is drawn, and
 * a window destroyed while a decoder draws into it only fails the drawing (logged).
 */
#ifndef VIDRAK_VIDRAK_H
#define VIDRAK_VIDRAK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef VIDRAK_API
#define VIDRAK_API __attribute__((visibility("default")))
#endif

/* Result codes; success is 0. VIDRAK_Create also returns -1 when the OpenCL context cannot be made. */
typedef enum E_VIDRAK_ERROR {
    VIDRAK_OK = 0,
    VIDRAK_ILLEGAL_PARAM = 1,     /* missing or invalid argument; no usable OpenCL device */
    VIDRAK_NO_MEMORY = 2,         /* an allocation failed */
    VIDRAK_NO_ADAPTER = 3,        /* no adapter, or the picture is too large for the first one */
    VIDRAK_NOT_SUPPORT = 4,       /* an OpenCL, Direct3D or DXVA2 step failed or is missing */
    VIDRAK_ERR_RAW_VIDEO = 5,     /* the access unit could not be parsed or is not supported */
    VIDRAK_ERR_DECODE = 6,        /* a decode step failed */
    VIDRAK_ERR_DISPLAY = 7,       /* drawing to the window failed */
    VIDRAK_ERR_YUV_TRANSFORM = 8  /* reading the picture back failed */
} E_VIDRAK_ERROR;

#define VIDRAK_CODEC_H264 2u

/* The decoder handle, opaque to the host. */
typedef void* VIDRAK_HANDLE;

/* Read by VIDRAK_Create. */
typedef struct CVidrakCreateParam {
    uint32_t mode;    /* must be 0 */
    uint32_t width;   /* picture width in pixels */
    uint32_t height;  /* picture height in pixels */
    uint32_t codec;   /* must be VIDRAK_CODEC_H264 */
    uintptr_t window; /* 0: copy-back mode; otherwise the window to draw into (display mode):
                         on Linux an X11 window id on the display that DISPLAY names */
} CVidrakCreateParam;

/* Read by VIDRAK_DecodeFrame. All three destinations are required in both modes. */
typedef struct CVidrakFrameIn {
    uint8_t* y;              /* at least width x height bytes */
    uint8_t* u;              /* at least (width/2) x (height/2) bytes */
    uint8_t* v;              /* at least (width/2) x (height/2) bytes */
    uint8_t reserved[24];    /* not read */
    const uint8_t* data;     /* one access unit in Annex-B form */
    int32_t length;          /* bytes at data */
} CVidrakFrameIn;

/* Written by VIDRAK_DecodeFrame in copy-back mode, and only when a picture came back; otherwise
 * it is left exactly as the host passed it. Planes are tightly packed (pitch = width). */
typedef struct CVidrakFrameOut {
    uint32_t ready;          /* 1 */
    uint8_t* planes[3];      /* the Y, U and V destinations of the input record */
    int32_t widths[3];       /* w, w/2, w/2 */
    int32_t heights[3];      /* h, h/2, h/2 */
    int32_t pitches[3];      /* w, w/2, w/2 */
} CVidrakFrameOut;

/* 0 when a device usable for copy-back decoding exists, else VIDRAK_NOT_SUPPORT. */
VIDRAK_API int32_t VIDRAK_TestOpenCL(void);

/* 0 and the new handle in *handle, or an error code (*handle untouched). Sizes that no H.264
 * stream can carry (more than 1,055 macroblocks on a side or 139,264 in a picture) are refused
 * with VIDRAK_ILLEGAL_PARAM; a failed allocation gives VIDRAK_NO_MEMORY. */
VIDRAK_API int32_t VIDRAK_Create(const CVidrakCreateParam* param, VIDRAK_HANDLE* handle);

/* 1 when an argument is missing, otherwise 0 (also when the picture could not be decoded: in
 * copy-back mode an untouched output record tells that no picture came back). */
VIDRAK_API int32_t VIDRAK_DecodeFrame(VIDRAK_HANDLE handle, const CVidrakFrameIn* in, CVidrakFrameOut* out);

/* Presents the last picture again in display mode. 1 for a null handle, otherwise 0. */
VIDRAK_API int32_t VIDRAK_Refresh(VIDRAK_HANDLE handle);

/* Releases the decoder. 1 for a null handle, otherwise 0. */
VIDRAK_API int32_t VIDRAK_Destroy(VIDRAK_HANDLE handle);

#ifdef __cplusplus
}
#endif

#endif
