/*
 * Quenbry: the error codes a function leaves in the calling thread's last error (QB_GetLastError),
 * and the failure numbers a login reports. This is the one place their values are written; the
 * library itself uses these names.
 */
#ifndef QUENBRY_ERRORS_H
#define QUENBRY_ERRORS_H

#include <stdint.h>

/* Error codes left in the last error. -1 stands for a device that answered with a false "result". */
#define QB_ERROR_CREATE_FAILED            ((int32_t)0x80000001) /* an object, buffer or connection could not be created */
#define QB_ERROR_TIMEOUT                  ((int32_t)0x80000002) /* no answer within the wait time */
#define QB_ERROR_INVALID_HANDLE           ((int32_t)0x80000004) /* the handle is not one the library holds */
#define QB_ERROR_SEND_FAILED              ((int32_t)0x80000005) /* a request or channel could not be sent or opened */
#define QB_ERROR_STOP_STREAM_FAILED       ((int32_t)0x80000006) /* a stream refused to stop */
#define QB_ERROR_INVALID_PARAM            ((int32_t)0x80000007) /* null pointer, short dwSize, zero count or empty text */
#define QB_ERROR_STARTUP_FAILED           ((int32_t)0x80000008) /* QB_Startup failed */
#define QB_ERROR_CLEANUP_FAILED           ((int32_t)0x80000009) /* a module failed to stop or to let a device go */
#define QB_ERROR_NO_RENDER                ((int32_t)0x8000000A) /* no render for the window */
#define QB_ERROR_OPEN_RENDER_FAILED       ((int32_t)0x8000000B) /* the render could not be opened */
#define QB_ERROR_CLOSE_RENDER_FAILED      ((int32_t)0x8000000C) /* closing the render failed */
#define QB_ERROR_ALREADY_SAVING           ((int32_t)0x80000011) /* live data is already being saved */
#define QB_ERROR_NOT_SAVING               ((int32_t)0x80000012) /* live data is not being saved */
#define QB_ERROR_INVALID_ANSWER           ((int32_t)0x80000015) /* the answer is not JSON, false, empty or malformed */
#define QB_ERROR_RESULT_TOO_LARGE         ((int32_t)0x80000016) /* the caller's buffer holds fewer entries than the answer */
#define QB_ERROR_UNKNOWN_TYPE             ((int32_t)0x80000017) /* a kind the operation does not know */
#define QB_ERROR_NOTHING_FOUND            ((int32_t)0x80000018) /* the search found nothing, or its listing went wrong */
#define QB_ERROR_NO_TALK_RENDER           ((int32_t)0x8000001B) /* no audio render for talk */
#define QB_ERROR_NO_SOUND_ON              ((int32_t)0x8000001C) /* no stream has its sound on */
#define QB_ERROR_NOT_SUPPORTED            ((int32_t)0x8000004F) /* the device does not offer the method or name */
#define QB_ERROR_LOGIN_TIMEOUT            ((int32_t)0x80000066) /* no answer to a login request */
#define QB_ERROR_CONNECT_FAILED           ((int32_t)0x8000006B) /* the TCP connection could not be made */
#define QB_ERROR_OPEN_SOUND_FAILED        ((int32_t)0x80000078) /* opening the sound failed */
#define QB_ERROR_CLOSE_SOUND_FAILED       ((int32_t)0x80000079) /* closing the sound failed */
#define QB_ERROR_SET_VOLUME_FAILED        ((int32_t)0x8000007A) /* setting the volume failed */
#define QB_ERROR_SET_VIDEO_EFFECT_FAILED  ((int32_t)0x8000007B) /* setting the picture colours failed */
#define QB_ERROR_CAPTURE_FAILED           ((int32_t)0x8000007D) /* picture capture failed */
#define QB_ERROR_NO_FRAME_TIME            ((int32_t)0x80000080) /* frame time not available */
#define QB_ERROR_NO_INSTANCE              ((int32_t)0x80000181) /* the device returned no service instance */
#define QB_ERROR_SECURE_ANSWER_NOT_JSON   ((int32_t)0x80000183) /* the answer to an encrypted request is not JSON */
#define QB_ERROR_LOG_OPEN_FAILED          ((int32_t)0x800001A6) /* the log could not be opened */
#define QB_ERROR_EMPTY_LIST               ((int32_t)0x800001A7) /* the list is empty */
#define QB_ERROR_PAUSE_REFUSED            ((int32_t)0x800003E8) /* the playback stream refused to pause or resume */
#define QB_ERROR_DOWNLOAD_FILE_CREATE     ((int32_t)0x800003E9) /* the download file cannot be created */
#define QB_ERROR_LOCAL_FILE_OPEN          ((int32_t)0x800003EA) /* a local file cannot be opened */
#define QB_ERROR_LOCAL_FILE_UNUSABLE      ((int32_t)0x800003EB) /* a local file is empty, unreadable or badly described */
#define QB_ERROR_LOGIN_PROBE_REFUSED      ((int32_t)0x800003ED) /* the device refused the login probe */
#define QB_ERROR_NO_STREAM_SESSION        ((int32_t)0x800003EF) /* the stream has no RTSP session */
#define QB_ERROR_TALK_NOT_STARTED         ((int32_t)0x800003F0) /* talk is not running */
#define QB_ERROR_ALREADY_IN_BROADCAST     ((int32_t)0x800003F1) /* the device is already in the broadcast */
#define QB_ERROR_ENCODE_PARAMS            ((int32_t)0x800003F2) /* the record cannot be written as request JSON */
#define QB_ERROR_DECODE_ANSWER            ((int32_t)0x800003F3) /* the answer cannot be read into the record */
#define QB_ERROR_ENCRYPT_FAILED           ((int32_t)0x800003F7) /* the request could not be encrypted */
#define QB_ERROR_DECRYPT_FAILED           ((int32_t)0x800003FE) /* the encrypted answer could not be decrypted */

/* The failure numbers of a login (QB_DeviceLoginResult.nError) that the library itself gives.
 * Any other non-zero number is the device's own refusal (1..21, 32; -1 for a refusal the library
 * does not know). */
#define QB_LOGIN_ERROR_NO_ANSWER          3  /* no answer to a login stage in time */
#define QB_LOGIN_ERROR_CREATE_FAILED      7  /* the probe packet could not be made */
#define QB_LOGIN_ERROR_NOT_CONNECTED      9  /* QB_StartLogin: no connection within the step limit */
#define QB_LOGIN_ERROR_CONNECT_FAILED     11 /* the TCP connection could not be made */
#define QB_LOGIN_ERROR_INVALID_ANSWER     22 /* a login answer could not be read */
#define QB_LOGIN_ERROR_PROBE_REFUSED      31 /* the device refused the legacy probe */

#endif
