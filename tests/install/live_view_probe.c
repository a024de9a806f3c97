/* A host of the installed SDK: logs in to the emulated camera, plays the RTSP peer's stream with
 * a window handle (so that the play library from the SDK's folder decodes it) and waits for
 * whole frames and decoded pictures. Prints "frames N decoded M WxH"; 0 when both came. */
#define _POSIX_C_SOURCE 200809L
#include <quenbry/quenbry.h>

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
static int frames, decoded;
static unsigned width, height;

static int32_t on_data(void* play, const uint8_t* data, int32_t length, int32_t reserved, void* user) {
    (void)play, (void)data, (void)reserved, (void)user;
    pthread_mutex_lock(&lock);
    if (length > 0) ++frames;
    pthread_cond_broadcast(&changed);
    pthread_mutex_unlock(&lock);
    return 0;
}

static void on_decode(QB_HANDLE login, QB_HANDLE play, const QB_DecodeFrameData* data, const QB_DecodeFrameInfo* info,
                      void* user, void* reserved) {
    (void)login, (void)play, (void)info, (void)user, (void)reserved;
    pthread_mutex_lock(&lock);
    ++decoded;
    width = data->dwData[0];
    height = data->dwData[1];
    pthread_cond_broadcast(&changed);
    pthread_mutex_unlock(&lock);
}

int main(int argc, char** argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: %s address device-port user password rtsp-port\n", argv[0]);
        return 2;
    }
    if (!QB_Startup(0)) return 1;
    QB_DeviceLoginParam param = {0};
    param.dwSize = sizeof param;
    param.szAddress = argv[1];
    param.nPort = atoi(argv[2]);
    param.szUserName = argv[3];
    param.szPassword = argv[4];
    QB_DeviceLoginResult result = {0};
    result.dwSize = sizeof result;
    QB_HANDLE device = QB_Login(&param, &result);
    if (!device) {
        fprintf(stderr, "login failed: error 0x%08x\n", (unsigned)QB_GetLastError());
        return 1;
    }

    QB_SetDecCallBack(on_decode, NULL, NULL);
    QB_PlayUrlRecord url = {0};
    url.dwSize = sizeof url;
    snprintf(url.szUrl, sizeof url.szUrl, "rtsp://%s:%s/cam/realmonitor?channel=1&subtype=0", argv[1], argv[5]);
    QB_RealPlayParam play = {0};
    play.dwSize = sizeof play;
    play.pUrl = &url;
    play.pfnData = on_data;
    play.hWnd = (void*)1; /* no display here: the play library decodes and draws nothing */
    QB_HANDLE view = QB_RealPlay(device, &play, NULL);
    if (!view) {
        fprintf(stderr, "no live view: error 0x%08x\n", (unsigned)QB_GetLastError());
        return 1;
    }

    struct timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += 20;
    pthread_mutex_lock(&lock);
    while (frames < 10 || decoded < 5) {
        if (pthread_cond_timedwait(&changed, &lock, &until) != 0) break;
    }
    const int ok = frames >= 10 && decoded >= 5;
    printf("frames %d decoded %d %ux%u\n", frames, decoded, width, height);
    pthread_mutex_unlock(&lock);

    QB_StopRealPlay(view);
    QB_Logout(device);
    QB_Cleanup();
    return ok ? 0 : 1;
}
