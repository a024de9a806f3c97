// The GUI half of the batch job engine (loop 1, ML_MAIN): the page calls an entry point with
// the records of a job's sheet; the entry point posts the job to the worker on loop 3; the
// result handler writes the records' results into the workbook and tells the user. It also
// runs the firmware upgrade's bookkeeping (batch/jobs/UpgradeJob.h), which lives on this loop.
#pragma once

#include "batch/jobs/UpgradeJob.h"
#include "pages/BatchPage.h"
#include "workbook/DeviceTemplate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSaveToExcel;
class CSFTimer;
class CBatchWorker;

class CBatchScheduler : public std::enable_shared_from_this<CBatchScheduler>, private CUpgradeJob::Runner {
public:
    static std::shared_ptr<CBatchScheduler> Create(const std::shared_ptr<IBatchPage>& page);

    explicit CBatchScheduler(const std::shared_ptr<IBatchPage>& page);
    ~CBatchScheduler() override;
    CBatchScheduler(const CBatchScheduler&) = delete;
    CBatchScheduler& operator=(const CBatchScheduler&) = delete;

    int32_t Init();

    // Entry points (GUI thread); each returns at once.
    void StartUpgrade(std::vector<DEVICE_BATCHTEMPLATE>& records);
    void AddWhiteList(std::vector<DEVICE_ADDWHITETEMPLATE>& records);
    void AddBlackList(std::vector<DEVICE_ADDBLACKTEMPLATE>& records);
    void StartModifyIP(std::vector<DEVICE_IPMODIFYTEMPLATE>& records);
    void StartModifyPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records);
    void StartCreatPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records, int32_t length, int32_t upper, int32_t lower,
                       int32_t special, int32_t digit);
    void ConfigEncode(std::vector<DEVICE_CFGENCODETEMPLATE>& records);
    void Stop();

    // Result handlers (GUI thread), posted by the worker.
    void Task_SetAddWhiteList_Ret(std::vector<DEVICE_ADDWHITETEMPLATE>& records);
    void Task_SetAddBlackList_Ret(std::vector<DEVICE_ADDBLACKTEMPLATE>& records);
    void Task_StartModifyIP_Ret(std::vector<DEVICE_IPMODIFYTEMPLATE>& records);
    void Task_StartModifyPwd_Ret(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records);
    void Task_StartCreatPwd_Ret(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records);
    void Task_ConfigEncode_Ret(std::vector<DEVICE_CFGENCODETEMPLATE>& records, int32_t rebootResult);
    void Task_Stop_Ret();

    // The firmware upgrade (GUI thread): the worker's start results, the progress reports of
    // the network library, and a timer that times out devices that never finish.
    void Task_StartUpgrade_Ret(int32_t started, uint32_t errorCode, uint32_t upgradeHandle, uint32_t loginHandle,
                               int32_t index);
    void Task_UpgradeCallBack_Ret(uint32_t loginHandle, uint32_t upgradeHandle, int32_t a, int32_t b);
    void UpgradeNext();
    static void OnTimer(int timerId, void* user);
    void SetTime();
    // The upgrade timer's period, 60 s; tests shorten it.
    void SetUpgradeTimerInterval(int32_t milliseconds) { m_upgradeTimerMs = milliseconds; }
    int32_t UpgradeNextIndex() const { return m_upgrade.NextIndex(); }

    const std::vector<std::shared_ptr<DEVICE_BATCHTEMPLATE>>& UpgradeDevices() const { return m_upgrade.Devices(); }

private:
    template <class Method, class... Args>
    void PostJob(Method method, const char* caller, const char* name, Args&&... args);
    // Opens the job's workbook, writes the results, saves and tells the user (or why not).
    template <class Record, class Write>
    void CompleteJob(std::vector<Record>& records, Write write, const wchar_t* doneMessage);
    // The same for a job whose rows name this workbook; none: the sheet had no rows.
    void CompleteJob(const std::optional<std::string>& workbook, const std::function<void(CSaveToExcel&)>& write,
                     const wchar_t* doneMessage);
    void Tell(const wchar_t* message);

    // CUpgradeJob::Runner
    void PostStartUpgrade(const DEVICE_BATCHTEMPLATE& device, int32_t index) override;
    void PostStopUpgrade(uint32_t loginHandle, uint32_t upgradeHandle) override;
    void CompleteUpgrade() override;

    std::weak_ptr<IBatchPage> m_page;
    std::shared_ptr<CBatchWorker> m_worker;
    std::shared_ptr<CSFTimer> m_timer;
    CUpgradeJob m_upgrade{*this};
    int32_t m_upgradeTimerMs = 60000;
};
