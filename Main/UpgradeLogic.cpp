// The worker half's common part: posting results back, and the tasks of the jobs that are not
// built yet (firmware upgrade, password change and creation, encode configuration).
#include "UpgradeLogic.h"

#include "UpgradeLogicPost.h"

#include <ostrynet.h>

// Not built yet: the rows go back as they came (not successful), so that the job ends and
// the page is free again.
void CUpgradeLogic::Task_StartModifyPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    PostResult(&CUpgradeUILogic::Task_StartModifyPwd_Ret, "CUpgradeLogic::Task_StartModifyPwd",
               "&CUpgradeUILogic::Task_StartModifyPwd_Ret", records);
}

void CUpgradeLogic::Task_StartCreatPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records, int32_t, int32_t, int32_t,
                                       int32_t, int32_t) {
    PostResult(&CUpgradeUILogic::Task_StartCreatPwd_Ret, "CUpgradeLogic::Task_StartCreatPwd",
               "&CUpgradeUILogic::Task_StartCreatPwd_Ret", records);
}

void CUpgradeLogic::Task_ConfigEncode(std::vector<DEVICE_CFGENCODETEMPLATE>& records) {
    PostResult(&CUpgradeUILogic::Task_ConfigEncode_Ret, "CUpgradeLogic::Task_ConfigEncode",
               "&CUpgradeUILogic::Task_ConfigEncode_Ret", records, int32_t{0});
}

void CUpgradeLogic::Task_StartUpgrade(std::string, std::string, std::string, int32_t, std::string, std::string,
                                      int32_t) {}

void CUpgradeLogic::Task_StopUpgrade(uint32_t loginHandle, uint32_t upgradeHandle, int32_t) {
    ONET_StopUpgrade(upgradeHandle);
    ONET_Logout(loginHandle);
}

void CUpgradeLogic::Task_Stop() {
    PostResult(&CUpgradeUILogic::Task_Stop_Ret, "CUpgradeLogic::Task_Stop", "&CUpgradeUILogic::Task_Stop_Ret");
}
