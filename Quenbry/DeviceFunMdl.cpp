#include "DeviceFunMdl.h"

#include "Net/IocpEngine.h"

int32_t CDeviceFunMdl::StartNetwork(int32_t threadCount) {
    // The media thread pool joins the socket engine here once it exists.
    return CIocpEngine::Start(threadCount);
}

void CDeviceFunMdl::StopNetwork(int32_t /*networkStarted*/) { CIocpEngine::Stop(); }
