/* A host that starts the library, optionally logs in to a device at 127.0.0.1:<port> (argv[1])
 * and keeps a call of another thread waiting on it, then leaves main without QB_Logout or
 * QB_Cleanup, as careless hosts do. It must end quietly: exit status 0, nothing on stderr. */
#include <quenbry/quenbry.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static QB_HANDLE g_login;

/* Waits for an answer that the device was told to hold back. */
static void* WaitingCaller(void* unused) {
    char buffer[4096];
    QB_QueryConfigParam param;
    QB_QueryConfigResult result;
    (void)unused;
    memset(&param, 0, sizeof param);
    param.dwSize = sizeof param;
    param.szName = "Network";
    memset(&result, 0, sizeof result);
    result.dwSize = sizeof result;
    result.pBuffer = buffer;
    result.nBufferSize = (int32_t)sizeof buffer;
    QB_QueryConfig(g_login, &param, &result, 60000);
    return NULL;
}

int main(int argc, char** argv) {
    QB_DeviceLoginParam param;
    QB_DeviceLoginResult result;
    pthread_t caller;

    if (QB_Startup(2) != 1) return 2;
    if (argc < 2) return 0;

    memset(&param, 0, sizeof param);
    param.dwSize = sizeof param;
    param.szAddress = "127.0.0.1";
    param.nPort = atoi(argv[1]);
    param.szUserName = "admin";
    param.szPassword = "admin123";
    param.bAutoReconnect = 1;
    memset(&result, 0, sizeof result);
    result.dwSize = sizeof result;
    g_login = QB_Login(&param, &result);
    if (!g_login) return 3;
    if (argc < 3) return 0;

    /* argv[2] present: leave while another thread is inside a call. The test closes our
     * standard input once the device has seen that call's first request. */
    if (pthread_create(&caller, NULL, WaitingCaller, NULL) != 0) return 4;
    pthread_detach(caller);
    while (getchar() != EOF) {
    }
    return 0;
}
