// The worker half of the batch job engine: one task per job runs on loop 3 (ML_SDK), hands
// the job's records to the job's class in batch/jobs/, which talks to every device of the job
// and fills each record's success flag and error code, and posts the records back to the
// scheduler on loop 1.
#pragma once

#include "workbook/DeviceTemplate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBatchScheduler;

class CBatchWorker : public std::enable_shared_from_this<CBatchWorker> {
public:
    explicit CBatchWorker(std::weak_ptr<CBatchScheduler> scheduler) : m_scheduler(std::move(scheduler)) {}

    void Task_SetWhiteList(std::vector<DEVICE_ADDWHITETEMPLATE>& records);
    void Task_SetBlackList(std::vector<DEVICE_ADDBLACKTEMPLATE>& records);
    void Task_StartModifyIP(std::vector<DEVICE_IPMODIFYTEMPLATE>& records);
    void Task_StartModifyPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records);
    void Task_StartCreatPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records, int32_t length, int32_t upper,
                            int32_t lower, int32_t special, int32_t digit);
    void Task_ConfigEncode(std::vector<DEVICE_CFGENCODETEMPLATE>& records);
    void Task_StartUpgrade(std::string address, std::string user, std::string password, int32_t port,
                           std::string workbook, std::string firmware, int32_t index);
    void Task_StopUpgrade(uint32_t loginHandle, uint32_t upgradeHandle, int32_t flag);
    void Task_Stop();

    // Called on the network library's thread: hands an upgrade progress report to the scheduler.
    void ReportUpgrade(uint32_t loginHandle, uint32_t upgradeHandle, int32_t a, int32_t b);

    // A value with a setter that nothing else reads.
    void SetText(const std::string& text) { m_text = text; }

private:
    // Posts the result handler, bound to the scheduler, with a copy of the arguments; drops the
    // result when the scheduler is gone.
    template <class Method, class... Args>
    void PostResult(Method method, const char* caller, const char* name, Args&&... args);

    std::weak_ptr<CBatchScheduler> m_scheduler;
    std::string m_text;
};
