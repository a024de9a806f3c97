#include "DeviceFunMdl.h"

int32_t CDeviceFunMdl::StartNetwork(int32_t /*threadCount*/) {
    // The socket engine and the media thread pool start here once they exist.
    return 1;
}

void CDeviceFunMdl::StopNetwork(int32_t /*networkStarted*/) {}
