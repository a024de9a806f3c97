// The worker half's common part: the firmware upgrade's start and stop tasks, and the stop job.
#include "batch/UpgradeLogic.h"

#include "batch/UpgradeLogicPost.h"

#include <ostrynet.h>

namespace {

// On the network library's thread; the user value is the CUpgradeLogic that started the upgrade.
void BatchUpgradeCallBackFunc(uint32_t loginHandle, uint32_t upgradeHandle, int32_t a, int32_t b, void* user) {
    if (user) static_cast<CUpgradeLogic*>(user)->ReportUpgrade(loginHandle, upgradeHandle, a, b);
}

}  // namespace

void CUpgradeLogic::ReportUpgrade(uint32_t loginHandle, uint32_t upgradeHandle, int32_t a, int32_t b) {
    PostResult(&CUpgradeUILogic::Task_UpgradeCallBack_Ret, "BatchUpgradeCallBackFunc",
               "&CUpgradeUILogic::Task_UpgradeCallBack_Ret", loginHandle, upgradeHandle, a, b);
}

void CUpgradeLogic::Task_StartUpgrade(std::string address, std::string user, std::string password, int32_t port,
                                      std::string, std::string firmware, int32_t index) {
    // Firmware devices answer slowly while they take a file: longer waits than the defaults.
    ONET_NET_PARAM param{};
    param.nWaitTime = 25000;
    param.nLoginWaitTime = 7000;
    ONET_SetNetworkParam(&param);

    ONET_DEVICE_INFO info{};
    int32_t refusal = 0;
    const uint32_t login = ONET_Login(address.c_str(), static_cast<uint16_t>(port & 0xFFFF), user.c_str(),
                                      password.c_str(), &info, &refusal);
    uint32_t upgrade = 0;
    int32_t started = 0;
    uint32_t error = 0;
    if (login) {
        upgrade = ONET_StartUpgrade(login, 1, firmware.c_str(), BatchUpgradeCallBackFunc, this);
        if (upgrade && ONET_SendUpgrade(upgrade)) started = 1;
    }
    if (!started) {
        error = ONET_GetLastError();
        if (error != 0) {
            ONET_StopUpgrade(upgrade);
            ONET_Logout(login);
        }
    }
    PostResult(&CUpgradeUILogic::Task_StartUpgrade_Ret, "CUpgradeLogic::Task_StartUpgrade",
               "&CUpgradeUILogic::Task_StartUpgrade_Ret", started, error, upgrade, login, index);
}

void CUpgradeLogic::Task_StopUpgrade(uint32_t loginHandle, uint32_t upgradeHandle, int32_t) {
    ONET_StopUpgrade(upgradeHandle);
    ONET_Logout(loginHandle);
}

void CUpgradeLogic::Task_Stop() {
    PostResult(&CUpgradeUILogic::Task_Stop_Ret, "CUpgradeLogic::Task_Stop", "&CUpgradeUILogic::Task_Stop_Ret");
}
