/*
 * Runs batch jobs on the SDK loop on behalf of CBatchScheduler. Each Task_ method runs the
 * matching job object over the records. PostResult then queues the scheduler's _Ret handler on
 * ML_MAIN with the same records, from which the results are written. Upgrades differ: the start
 * result is posted back at once, and progress arrives later through BatchUpgradeCallBackFunc on
 * the network library's thread, which ReportUpgrade forwards to the main loop.
 */
#include "batch/BatchWorker.h"

#include "batch/BatchScheduler.h"
#include "batch/PasswordMaker.h"
#include "batch/jobs/AccessFilterJob.h"
#include "batch/jobs/EncodeJob.h"
#include "batch/jobs/IPChangeJob.h"
#include "batch/jobs/PasswordChangeJob.h"
#include "batch/jobs/PasswordCreateJob.h"
#include "batch/jobs/UpgradeJob.h"

#include <SFConcreteTask.h>
#include <SFMessageLoopManager.h>

namespace {

// On the network library's thread; the user value is the CBatchWorker that started the upgrade.
void BatchUpgradeCallBackFunc(uint32_t loginHandle, uint32_t upgradeHandle, int32_t a, int32_t b, void* user) {
    // A null user value drops the report.
    if (user) static_cast<CBatchWorker*>(user)->ReportUpgrade(loginHandle, upgradeHandle, a, b);
}

}  // namespace

template <class Method, class... Args>
void CBatchWorker::PostResult(Method method, const char* caller, const char* name, Args&&... args) {
    // Only a weak link is kept, so the scheduler can be destroyed while jobs are queued; this lock
    // decides whether a result is delivered at all.
    std::shared_ptr<CBatchScheduler> scheduler = m_scheduler.lock();
    if (!scheduler) return;  // the GUI half is gone: nobody to hand the result to
    auto task = QuivraBase::CreateTask(method, scheduler, std::forward<Args>(args)...);
    QuivraBase::SetTaskDebugInfo(task, QuivraBase::ML_MAIN, __FILE__, __LINE__, name, caller, 1);
    if (auto loop = QuivraBase::CSFMessageLoopManager::GetInstance()->GetMessageLoop(QuivraBase::ML_MAIN))
        loop->PostTask(task);
}

void CBatchWorker::Task_SetWhiteList(std::vector<DEVICE_ADDWHITETEMPLATE>& records) {
    CAccessFilterJob().Run(records);
    PostResult(&CBatchScheduler::Task_SetAddWhiteList_Ret, "CBatchWorker::Task_SetWhiteList",
               "&CBatchScheduler::Task_SetAddWhiteList_Ret", records);
}

void CBatchWorker::Task_SetBlackList(std::vector<DEVICE_ADDBLACKTEMPLATE>& records) {
    CAccessFilterJob().Run(records);
    PostResult(&CBatchScheduler::Task_SetAddBlackList_Ret, "CBatchWorker::Task_SetBlackList",
               "&CBatchScheduler::Task_SetAddBlackList_Ret", records);
}

void CBatchWorker::Task_StartModifyIP(std::vector<DEVICE_IPMODIFYTEMPLATE>& records) {
    CIPChangeJob().Run(records);
    PostResult(&CBatchScheduler::Task_StartModifyIP_Ret, "CBatchWorker::Task_StartModifyIP",
               "&CBatchScheduler::Task_StartModifyIP_Ret", records);
}

void CBatchWorker::Task_StartModifyPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    CPasswordChangeJob().Run(records);
    PostResult(&CBatchScheduler::Task_StartModifyPwd_Ret, "CBatchWorker::Task_StartModifyPwd",
               "&CBatchScheduler::Task_StartModifyPwd_Ret", records);
}

void CBatchWorker::Task_StartCreatPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records, int32_t length,
                                      int32_t upper, int32_t lower, int32_t special, int32_t digit) {
    // Any nonzero flag counts as asking for that character class.
    CPasswordCreateJob(length, PasswordClasses{upper != 0, lower != 0, special != 0, digit != 0}).Run(records);
    PostResult(&CBatchScheduler::Task_StartCreatPwd_Ret, "CBatchWorker::Task_StartCreatPwd",
               "&CBatchScheduler::Task_StartCreatPwd_Ret", records);
}

void CBatchWorker::Task_ConfigEncode(std::vector<DEVICE_CFGENCODETEMPLATE>& records) {
    // The encode job's return value, its reboot result, travels back beside the records.
    const int32_t rebootResult = CEncodeJob().Run(records);
    PostResult(&CBatchScheduler::Task_ConfigEncode_Ret, "CBatchWorker::Task_ConfigEncode",
               "&CBatchScheduler::Task_ConfigEncode_Ret", records, rebootResult);
}

void CBatchWorker::Task_StartUpgrade(std::string address, std::string user, std::string password, int32_t port,
                                     std::string, std::string firmware, int32_t index) {
    const CUpgradeJob::StartResult r =
        CUpgradeJob::StartOnDevice(address, user, password, port, firmware, BatchUpgradeCallBackFunc, this);
    PostResult(&CBatchScheduler::Task_StartUpgrade_Ret, "CBatchWorker::Task_StartUpgrade",
               "&CBatchScheduler::Task_StartUpgrade_Ret", r.started, r.errorCode, r.upgradeHandle, r.loginHandle,
               index);
}

void CBatchWorker::Task_StopUpgrade(uint32_t loginHandle, uint32_t upgradeHandle, int32_t) {
    // No result is posted back for a stop.
    CUpgradeJob::StopOnDevice(loginHandle, upgradeHandle);
}

void CBatchWorker::ReportUpgrade(uint32_t loginHandle, uint32_t upgradeHandle, int32_t a, int32_t b) {
    // Called on the library's thread; posting moves the report onto ML_MAIN, where the scheduler's
    // upgrade state is used.
    PostResult(&CBatchScheduler::Task_UpgradeCallBack_Ret, "BatchUpgradeCallBackFunc",
               "&CBatchScheduler::Task_UpgradeCallBack_Ret", loginHandle, upgradeHandle, a, b);
}

void CBatchWorker::Task_Stop() {
    // Cancels nothing on this loop itself; it only answers with Task_Stop_Ret.
    PostResult(&CBatchScheduler::Task_Stop_Ret, "CBatchWorker::Task_Stop", "&CBatchScheduler::Task_Stop_Ret");
}
