// How the device is doing: its face board's power supplies, batteries, temperatures and fans,
// its memory, and the load of its processors. The face board and the processor requests are
// the matrix module's; the lists are cut to the sizes of the host's records.
#include <algorithm>
#include <vector>

#include "modules/config/ConfigFunMdl.h"
#include "modules/config/ConfigGetterSteps.h"
#include "core/Manager.h"
#include "faceBoard/ReqFaceBoardGetPowerState.h"
#include "faceBoard/ReqFaceBoardSensors.h"
#include "magicBox/ReqMagicBoxGetMemoryInfo.h"
#include "modules/matrix/MatrixFunMdl.h"
#include "modules/matrix/MatrixInstance.h"

namespace {

// Copies at most N items into the list's array, gives every slot its item size (the stride
// the host's copy reads) and returns how many were copied.
template <class Item, size_t N>
int32_t FillItems(const std::vector<Item>& found, Item (&slots)[N]) {
    const size_t count = std::min(found.size(), N);
    for (size_t i = 0; i < N; ++i) {
        slots[i] = i < count ? found[i] : Item{};
        slots[i].dwSize = sizeof(Item);
    }
    return static_cast<int32_t>(count);
}

}  // namespace

int32_t CConfigFunMdl::GetPowerState(CDevice* device, uint32_t faceBoardId, PowerStateList& state, int32_t timeout) {
    CReqFaceBoardGetPowerState request;
    return RunOnHeldInstance<CFaceBoardInstance>(device, faceBoardId, "faceBoard.getPowerState", timeout, request, [&] {
        PowerStateList read{};
        read.dwSize = sizeof read;
        read.nPowerCount = FillItems(request.Powers(), read.stuPowers);
        read.nBatteryCount = FillItems(request.Batteries(), read.stuBatteries);
        state = read;
    });
}

int32_t CConfigFunMdl::GetTemperatures(CDevice* device, uint32_t faceBoardId, TemperatureList& sensors,
                                       int32_t timeout) {
    CReqFaceBoardGetTemperature request;
    return RunOnHeldInstance<CFaceBoardInstance>(device, faceBoardId, "faceBoard.getTemperature", timeout, request, [&] {
        TemperatureList read{};
        read.dwSize = sizeof read;
        read.nCount = FillItems(request.Items(), read.stuSensors);
        sensors = read;
    });
}

int32_t CConfigFunMdl::GetFanSpeeds(CDevice* device, uint32_t faceBoardId, FanSpeedList& fans, int32_t timeout) {
    CReqFaceBoardGetFanSpeed request;
    return RunOnHeldInstance<CFaceBoardInstance>(device, faceBoardId, "faceBoard.getFanSpeed", timeout, request, [&] {
        FanSpeedList read{};
        read.dwSize = sizeof read;
        read.nCount = FillItems(request.Items(), read.stuFans);
        fans = read;
    });
}

int32_t CConfigFunMdl::GetMemoryInfo(CDevice* device, uint32_t faceBoardId, MemoryInfo& memory, int32_t timeout) {
    CReqMagicBoxGetMemoryInfo request;
    return RunOnHeldInstance<CFaceBoardInstance>(device, faceBoardId, "magicBox.getMemoryInfo", timeout, request,
                          [&] { memory = request.Result(); });
}

int32_t CConfigFunMdl::GetCpuUsage(CDevice* device, CpuUsageList& usage, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = CheckMethod(device, "magicBox.getCPUCount", timeout)) return check;
    auto* matrix = static_cast<CMatrixFunMdl*>(m_manager->Module(kSlotMatrix));
    int32_t count = 0;
    if (const int32_t result = matrix->GetCpuCount(device, &count, timeout)) return result;
    CpuUsageList read{};
    read.dwSize = sizeof read;
    read.nCount = std::clamp<int32_t>(count, 0, QB_MAX_CPUS);
    for (int32_t i = 0; i < QB_MAX_CPUS; ++i) {
        read.stuCpus[i].dwSize = sizeof(CpuUsageItem);
        if (i < read.nCount) matrix->GetCpuUsage(device, i, &read.stuCpus[i].nUsage, timeout);
    }
    usage = read;
    return 0;
}
