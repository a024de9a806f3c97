/*
 * Coordinates batch jobs between the page on the main loop and CBatchWorker on the SDK loop. Each
 * entry point posts a worker task through PostJob, and the worker posts back a matching _Ret
 * handler. That handler gives a writer lambda to CompleteJob, which fills the job's workbook,
 * tells the user and clears BatchPageBusy. The firmware upgrade is driven step by step by
 * m_upgrade, which calls back into this class as its Runner to post starts and stops. Meanwhile a
 * periodic timer feeds m_upgrade ticks until CompleteUpgrade writes the results.
 */
#include "batch/BatchScheduler.h"

#include "app/LanguageTable.h"
#include "batch/BatchWorker.h"
#include "batch/FieldText.h"
#include "support/SFTimer.h"
#include "workbook/SaveToExcel.h"

#include <QString>
#include <SFConcreteTask.h>
#include <SFMessageLoopManager.h>

#include <cstring>

using QuivraBase::CreateTask;
using QuivraBase::CSFMessageLoopManager;
using QuivraBase::ML_MAIN;
using QuivraBase::ML_SDK;
using QuivraBase::SetTaskDebugInfo;

namespace {

// When the loop id has no loop, the task is dropped without notice, so nothing runs and no result
// comes back.
template <class Task>
void PostTo(int loopId, Task task, const char* caller, const char* name) {
    SetTaskDebugInfo(task, loopId, __FILE__, __LINE__, name, caller, 1);
    if (auto loop = CSFMessageLoopManager::GetInstance()->GetMessageLoop(loopId)) loop->PostTask(task);
}

}  // namespace

std::shared_ptr<CBatchScheduler> CBatchScheduler::Create(const std::shared_ptr<IBatchPage>& page) {
    auto logic = std::make_shared<CBatchScheduler>(page);
    // Init runs after make_shared because weak_from_this is empty inside the constructor; building
    // through Create gives the worker a live link back.
    logic->Init();
    return logic;
}

CBatchScheduler::CBatchScheduler(const std::shared_ptr<IBatchPage>& page)
    : m_page(page), m_timer(std::make_shared<CSFTimer>()) {}

CBatchScheduler::~CBatchScheduler() = default;

int32_t CBatchScheduler::Init() {
    m_worker = std::make_shared<CBatchWorker>(weak_from_this());
    return 1;
}

template <class Method, class... Args>
void CBatchScheduler::PostJob(Method method, const char* caller, const char* name, Args&&... args) {
    PostTo(ML_SDK, CreateTask(method, m_worker, std::forward<Args>(args)...), caller, name);
}

void CBatchScheduler::AddWhiteList(std::vector<DEVICE_ADDWHITETEMPLATE>& records) {
    PostJob(&CBatchWorker::Task_SetWhiteList, "CBatchScheduler::AddWhiteList", "&CBatchWorker::Task_SetWhiteList",
            records);
}

void CBatchScheduler::AddBlackList(std::vector<DEVICE_ADDBLACKTEMPLATE>& records) {
    PostJob(&CBatchWorker::Task_SetBlackList, "CBatchScheduler::AddBlackList", "&CBatchWorker::Task_SetBlackList",
            records);
}

void CBatchScheduler::StartModifyIP(std::vector<DEVICE_IPMODIFYTEMPLATE>& records) {
    PostJob(&CBatchWorker::Task_StartModifyIP, "CBatchScheduler::StartModifyIP",
            "&CBatchWorker::Task_StartModifyIP", records);
}

void CBatchScheduler::StartModifyPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    PostJob(&CBatchWorker::Task_StartModifyPwd, "CBatchScheduler::StartModifyPwd",
            "&CBatchWorker::Task_StartModifyPwd", records);
}

void CBatchScheduler::StartCreatPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records, int32_t length, int32_t upper,
                                    int32_t lower, int32_t special, int32_t digit) {
    PostJob(&CBatchWorker::Task_StartCreatPwd, "CBatchScheduler::StartCreatPwd",
            "&CBatchWorker::Task_StartCreatPwd", records, length, upper, lower, special, digit);
}

void CBatchScheduler::ConfigEncode(std::vector<DEVICE_CFGENCODETEMPLATE>& records) {
    PostJob(&CBatchWorker::Task_ConfigEncode, "CBatchScheduler::ConfigEncode", "&CBatchWorker::Task_ConfigEncode",
            records);
}

void CBatchScheduler::Stop() {
    // The timer is killed before the stop is posted, so it raises no further upgrade ticks.
    m_timer->KillTimer();
    PostJob(&CBatchWorker::Task_Stop, "CBatchScheduler::Stop", "&CBatchWorker::Task_Stop");
}

void CBatchScheduler::Tell(const wchar_t* message) {
    std::shared_ptr<IBatchPage> page = m_page.lock();
    // Both texts are looked up before either is used: the lookup's buffers rotate.
    const std::wstring text = TranslateText(message);
    const std::wstring title = TranslateText(L"Attention");
    // With the page gone, the box has no parent window.
    ShowMessageBox(text, title, page ? page->GetUIWnd() : nullptr, 0, 0);
}

void CBatchScheduler::CompleteJob(const std::optional<std::string>& workbook, const std::function<void(CSaveToExcel&)>& write,
                                  const wchar_t* doneMessage) {
    {
        CSaveToExcel excel;
        // Starts true, so a sheet with no rows (no workbook) still ends with the done message.
        bool saved = true;
        std::string unwritten;
        if (workbook) {
            excel.OpenExcel(*workbook);
            // The error text is sampled after opening, so only a change made by write counts as a
            // write failure; an error already set by opening does not.
            const std::string openError = excel.GetErrorText();
            write(excel);
            // A job sheet that could not be read took no results: say which and why.
            if (excel.GetErrorText() != openError) unwritten = excel.GetErrorText();
            // A failed write skips the save entirely; otherwise a failed save shows the message
            // asking to save as another file.
            saved = unwritten.empty() && excel.SaveAsExcel(*workbook);
            excel.CloseExcel();
        }
        if (!unwritten.empty()) Tell(QString::fromStdString(unwritten).toStdWString().c_str());
        else Tell(saved ? doneMessage : L"This excel file has been opend,please save as anthor file.");
    }
    // Cleared only after the block has ended, that is, after CSaveToExcel's destructor has run.
    BatchPageBusy = false;
}

template <class Record, class Write>
void CBatchScheduler::CompleteJob(std::vector<Record>& records, Write write, const wchar_t* doneMessage) {
    std::optional<std::string> path;
    // The first record's path stands for the whole sheet. The read is bounded by the field size,
    // so a path that fills the field without a terminator is still taken whole.
    if (!records.empty())
        path.emplace(records.front().szExcelPath,
                    strnlen(records.front().szExcelPath, sizeof records.front().szExcelPath));
    CompleteJob(path, std::function<void(CSaveToExcel&)>(write), doneMessage);
}

void CBatchScheduler::Task_SetAddWhiteList_Ret(std::vector<DEVICE_ADDWHITETEMPLATE>& records) {
    // The lambda captures records by reference, which holds because CompleteJob calls it before
    // returning.
    CompleteJob(records, [&](CSaveToExcel& excel) { excel.WriteWhiteListResult(records); },
                L"Add White List done,please check excel.");
}

void CBatchScheduler::Task_SetAddBlackList_Ret(std::vector<DEVICE_ADDBLACKTEMPLATE>& records) {
    CompleteJob(records, [&](CSaveToExcel& excel) { excel.WriteBlackListResult(records); },
                L"Add Black List done,please check excel.");
}

void CBatchScheduler::Task_StartModifyIP_Ret(std::vector<DEVICE_IPMODIFYTEMPLATE>& records) {
    CompleteJob(records, [&](CSaveToExcel& excel) { excel.WriteModifyIPResult(records); },
                L"Batch IP Modify done,please check excel.");
}

void CBatchScheduler::Task_StartModifyPwd_Ret(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    CompleteJob(records, [&](CSaveToExcel& excel) { excel.WriteModifyPwdResult(records); },
                L"Batch Modify Password done,please check excel.");
}

void CBatchScheduler::Task_StartCreatPwd_Ret(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    CompleteJob(records, [&](CSaveToExcel& excel) { excel.WriteCreatPwdResult(records); },
                L"Batch Creat Password done,please check excel.");
}

void CBatchScheduler::Task_ConfigEncode_Ret(std::vector<DEVICE_CFGENCODETEMPLATE>& records, int32_t rebootResult) {
    CompleteJob(records, [&](CSaveToExcel& excel) { excel.WriteEncodeResult(records, rebootResult); },
                L"Batch configure encode done,please check excel.");
}

void CBatchScheduler::Task_Stop_Ret() {}

// ---- firmware upgrade ----

void CBatchScheduler::StartUpgrade(std::vector<DEVICE_BATCHTEMPLATE>& records) {
    m_upgrade.Load(records);
    if (records.empty()) {
        // Nothing to wait for: the job ends at once instead of leaving the timer running.
        CompleteUpgrade();
        return;
    }
    // A timer left from an earlier job would keep counting: only the newest can be killed.
    m_timer->KillTimer();
    // The timer gets this as its user value, which OnTimer casts back.
    m_timer->StartTimer(m_upgradeTimerMs, &CBatchScheduler::OnTimer, this);
    // StartFirst runs after the timer is started, so ticks are already counting when the first
    // device is posted.
    m_upgrade.StartFirst();
}

void CBatchScheduler::PostStartUpgrade(const DEVICE_BATCHTEMPLATE& d, int32_t index) {
    // The fixed char fields become strings for the worker's Task_StartUpgrade, and index ties its
    // result back to this device.
    PostJob(&CBatchWorker::Task_StartUpgrade, "CBatchScheduler::UpgradeNext", "&CBatchWorker::Task_StartUpgrade",
            FieldText(d.szDeviceIP), FieldText(d.szUserName), FieldText(d.szPassword), d.nPort,
            FieldText(d.szExcelPath), FieldText(d.szFirmwarePath), index);
}

void CBatchScheduler::PostStopUpgrade(uint32_t loginHandle, uint32_t upgradeHandle) {
    // The worker ignores the trailing 1.
    PostJob(&CBatchWorker::Task_StopUpgrade, "CBatchScheduler::SetTime", "&CBatchWorker::Task_StopUpgrade", loginHandle,
            upgradeHandle, int32_t{1});
}

void CBatchScheduler::Task_StartUpgrade_Ret(int32_t started, uint32_t errorCode, uint32_t upgradeHandle,
                                            uint32_t loginHandle, int32_t index) {
    m_upgrade.OnStarted(started, errorCode, upgradeHandle, loginHandle, index);
}

void CBatchScheduler::Task_UpgradeCallBack_Ret(uint32_t loginHandle, uint32_t, int32_t a, int32_t b) {
    // The upgrade handle is dropped: progress is matched to a device by login handle alone.
    m_upgrade.OnProgress(loginHandle, a, b);
}

void CBatchScheduler::UpgradeNext() { m_upgrade.Next(); }

void CBatchScheduler::OnTimer(int, void* user) {
    auto* self = static_cast<CBatchScheduler*>(user);
    if (!self) return;
    // Does no bookkeeping itself: it posts SetTime onto ML_MAIN, where m_upgrade is used, binding
    // a shared_ptr to the scheduler.
    PostTo(ML_MAIN, CreateTask(&CBatchScheduler::SetTime, self->shared_from_this()), "CBatchScheduler::OnTimer",
           "&CBatchScheduler::SetTime");
}

void CBatchScheduler::SetTime() { m_upgrade.Tick(); }

void CBatchScheduler::CompleteUpgrade() {
    m_timer->KillTimer();
    // A copy of the shared pointers is taken before ResetFinished, so the writer sees the device
    // list as it stood at completion.
    std::vector<std::shared_ptr<DEVICE_BATCHTEMPLATE>> devices = m_upgrade.Devices();
    std::optional<std::string> workbook;
    // The workbook comes from the first device; with no devices, the job completes without
    // touching a file.
    if (!devices.empty()) workbook = FieldText(devices.front()->szExcelPath);
    m_upgrade.ResetFinished();
    CompleteJob(workbook, [&devices](CSaveToExcel& excel) { excel.WriteUpgradeResult(devices); },
                L"upgread done,please check excel.");
}
