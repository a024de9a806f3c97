/* A host program in plain C: the public header must compile as C and the exports must link. */
#include <quenbry/quenbry.h>
#include <stdio.h>
#include <string.h>

#define CHECK(cond)                                                  \
    do {                                                             \
        if (!(cond)) {                                               \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            return 1;                                                \
        }                                                            \
    } while (0)

int main(void) {
    QB_LogOpenParam param;
    CHECK(QB_GetSDKVersion() == 0x03040000u);
    CHECK(QB_GetLastError() == 0);
    CHECK(QB_Startup(0) == 1);
    CHECK(QB_Cleanup() == 0);

    memset(&param, 0, sizeof param);
    param.dwSize = sizeof param - 1;
    CHECK(QB_LogOpen(&param) == 0);
    CHECK(QB_LogClose() == 1);
    return 0;
}
