// The GUI half of the batch job engine (loop 1, ML_MAIN): the page calls an entry point with
// the records of a job's sheet; the entry point posts the job to the worker half on loop 3;
// the result handler writes the records' results into the workbook and tells the user.
#pragma once

#include "BatchPage.h"
#include "DeviceTemplate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSFTimer;
class CUpgradeLogic;

class CUpgradeUILogic : public std::enable_shared_from_this<CUpgradeUILogic> {
public:
    static std::shared_ptr<CUpgradeUILogic> Create(const std::shared_ptr<IBatchPage>& page);

    explicit CUpgradeUILogic(const std::shared_ptr<IBatchPage>& page);
    ~CUpgradeUILogic();
    CUpgradeUILogic(const CUpgradeUILogic&) = delete;
    CUpgradeUILogic& operator=(const CUpgradeUILogic&) = delete;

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

    const std::vector<std::shared_ptr<DEVICE_BATCHTEMPLATE>>& UpgradeDevices() const { return m_upgradeDevices; }

private:
    template <class Method, class... Args>
    void PostJob(Method method, const char* caller, const char* name, Args&&... args);
    // Opens the job's workbook, writes the results, saves and tells the user (or why not).
    template <class Record, class Write>
    void CompleteJob(std::vector<Record>& records, Write write, const wchar_t* doneMessage);
    void Tell(const wchar_t* message);

    std::weak_ptr<IBatchPage> m_page;
    std::shared_ptr<CUpgradeLogic> m_logic;
    std::shared_ptr<CSFTimer> m_timer;
    std::vector<std::shared_ptr<DEVICE_BATCHTEMPLATE>> m_upgradeDevices;
};
