/*
 * The GUI half of the batch job engine. Each public call posts the matching task of its
 * CUpgradeLogic to the ML_SDK loop with the job's records. Each _Ret handler runs when the worker
 * posts the records back: it writes their results into the job's workbook, tells the user the
 * outcome and clears BatchPageBusy. The object must be built through Create, because Init needs
 * weak_from_this, and that only works once a shared_ptr owns the object.
 */
#include "batch/UpgradeUILogic.h"

#include "app/LanguageTable.h"
#include "workbook/SaveToExcel.h"
#include "batch/UpgradeLogic.h"

#include <QString>
#include <SFConcreteTask.h>
#include <cstring>
#include <SFMessageLoopManager.h>
#include "support/SFTimer.h"

using QuivraBase::CreateTask;
using QuivraBase::CSFMessageLoopManager;
using QuivraBase::ML_SDK;
using QuivraBase::SetTaskDebugInfo;

// m_logic stays empty until Init runs, so Init is called only after make_shared has given the
// object an owner.
std::shared_ptr<CUpgradeUILogic> CUpgradeUILogic::Create(const std::shared_ptr<IBatchPage>& page) {
    auto logic = std::make_shared<CUpgradeUILogic>(page);
    logic->Init();
    return logic;
}

CUpgradeUILogic::CUpgradeUILogic(const std::shared_ptr<IBatchPage>& page)
    : m_page(page), m_timer(std::make_shared<CSFTimer>()) {}

CUpgradeUILogic::~CUpgradeUILogic() = default;

int32_t CUpgradeUILogic::Init() {
    // The worker holds only a weak reference back, so it does not keep this object alive. Its
    // results are dropped once this object is gone.
    m_logic = std::make_shared<CUpgradeLogic>(weak_from_this());
    return 1;
}

template <class Method, class... Args>
void CUpgradeUILogic::PostJob(Method method, const char* caller, const char* name, Args&&... args) {
    // The task binds the worker method to m_logic and the forwarded arguments.
    auto task = CreateTask(method, m_logic, std::forward<Args>(args)...);
    SetTaskDebugInfo(task, ML_SDK, __FILE__, __LINE__, name, caller, 1);
    // When the ML_SDK loop cannot be found, nothing is posted, and no result handler will run for
    // this job.
    if (auto loop = CSFMessageLoopManager::GetInstance()->GetMessageLoop(ML_SDK)) loop->PostTask(task);
}

void CUpgradeUILogic::AddWhiteList(std::vector<DEVICE_ADDWHITETEMPLATE>& records) {
    PostJob(&CUpgradeLogic::Task_SetWhiteList, "CUpgradeUILogic::AddWhiteList", "&CUpgradeLogic::Task_SetWhiteList",
            records);
}

void CUpgradeUILogic::AddBlackList(std::vector<DEVICE_ADDBLACKTEMPLATE>& records) {
    PostJob(&CUpgradeLogic::Task_SetBlackList, "CUpgradeUILogic::AddBlackList", "&CUpgradeLogic::Task_SetBlackList",
            records);
}

void CUpgradeUILogic::StartModifyIP(std::vector<DEVICE_IPMODIFYTEMPLATE>& records) {
    PostJob(&CUpgradeLogic::Task_StartModifyIP, "CUpgradeUILogic::StartModifyIP",
            "&CUpgradeLogic::Task_StartModifyIP", records);
}

void CUpgradeUILogic::StartModifyPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    PostJob(&CUpgradeLogic::Task_StartModifyPwd, "CUpgradeUILogic::StartModifyPwd",
            "&CUpgradeLogic::Task_StartModifyPwd", records);
}

void CUpgradeUILogic::StartCreatPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records, int32_t length, int32_t upper,
                                    int32_t lower, int32_t special, int32_t digit) {
    PostJob(&CUpgradeLogic::Task_StartCreatPwd, "CUpgradeUILogic::StartCreatPwd",
            "&CUpgradeLogic::Task_StartCreatPwd", records, length, upper, lower, special, digit);
}

void CUpgradeUILogic::ConfigEncode(std::vector<DEVICE_CFGENCODETEMPLATE>& records) {
    PostJob(&CUpgradeLogic::Task_ConfigEncode, "CUpgradeUILogic::ConfigEncode", "&CUpgradeLogic::Task_ConfigEncode",
            records);
}

void CUpgradeUILogic::Stop() {
    // The timer is killed before the stop task is posted.
    m_timer->KillTimer();
    PostJob(&CUpgradeLogic::Task_Stop, "CUpgradeUILogic::Stop", "&CUpgradeLogic::Task_Stop");
}

void CUpgradeUILogic::Tell(const wchar_t* message) {
    std::shared_ptr<IBatchPage> page = m_page.lock();
    // Both texts are looked up before either is used: the lookup's buffers rotate.
    const std::wstring text = TranslateText(message);
    const std::wstring title = TranslateText(L"Attention");
    // When the page is gone, the message box gets a null parent window.
    ShowMessageBox(text, title, page ? page->GetUIWnd() : nullptr, 0, 0);
}

// Without a workbook, which happens when the job had no records, nothing is written and the done
// message is shown.
void CUpgradeUILogic::CompleteJob(const std::optional<std::string>& workbook, const std::function<void(CSaveToExcel&)>& write,
                                  const wchar_t* doneMessage) {
    {
        CSaveToExcel excel;
        bool saved = true;
        std::string unwritten;
        if (workbook) {
            excel.OpenExcel(*workbook);
            // The error text present after opening is remembered, so that only an error raised by
            // the write counts as a failure.
            const std::string openError = excel.GetErrorText();
            write(excel);
            // A job sheet that could not be read took no results: say which and why.
            if (excel.GetErrorText() != openError) unwritten = excel.GetErrorText();
            // Saving is tried only when the write added no error. A failed save shows the
            // file-open message. The workbook is closed whenever it was opened.
            saved = unwritten.empty() && excel.SaveAsExcel(*workbook);
            excel.CloseExcel();
        }
        if (!unwritten.empty()) Tell(QString::fromStdString(unwritten).toStdWString().c_str());
        else Tell(saved ? doneMessage : L"This excel file has been opend,please save as anthor file.");
    }
    // This runs after the inner block, so CSaveToExcel has been closed and destroyed before the
    // page is marked idle.
    BatchPageBusy = false;
}

template <class Record, class Write>
void CUpgradeUILogic::CompleteJob(std::vector<Record>& records, Write write, const wchar_t* doneMessage) {
    // Only the first record's szExcelPath is used, read within the field's bounds.
    std::optional<std::string> path;
    if (!records.empty())
        path.emplace(records.front().szExcelPath,
                    strnlen(records.front().szExcelPath, sizeof records.front().szExcelPath));
    // The lambdas capture the records by reference. That holds because the std::function is used
    // only during this call.
    CompleteJob(path, std::function<void(CSaveToExcel&)>(write), doneMessage);
}

void CUpgradeUILogic::Task_SetAddWhiteList_Ret(std::vector<DEVICE_ADDWHITETEMPLATE>& records) {
    CompleteJob(records, [&](CSaveToExcel& excel) { excel.WriteWhiteListResult(records); },
                L"Add White List done,please check excel.");
}

void CUpgradeUILogic::Task_SetAddBlackList_Ret(std::vector<DEVICE_ADDBLACKTEMPLATE>& records) {
    CompleteJob(records, [&](CSaveToExcel& excel) { excel.WriteBlackListResult(records); },
                L"Add Black List done,please check excel.");
}

void CUpgradeUILogic::Task_StartModifyIP_Ret(std::vector<DEVICE_IPMODIFYTEMPLATE>& records) {
    CompleteJob(records, [&](CSaveToExcel& excel) { excel.WriteModifyIPResult(records); },
                L"Batch IP Modify done,please check excel.");
}

void CUpgradeUILogic::Task_StartModifyPwd_Ret(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    CompleteJob(records, [&](CSaveToExcel& excel) { excel.WriteModifyPwdResult(records); },
                L"Batch Modify Password done,please check excel.");
}

void CUpgradeUILogic::Task_StartCreatPwd_Ret(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    CompleteJob(records, [&](CSaveToExcel& excel) { excel.WriteCreatPwdResult(records); },
                L"Batch Creat Password done,please check excel.");
}

void CUpgradeUILogic::Task_ConfigEncode_Ret(std::vector<DEVICE_CFGENCODETEMPLATE>& records, int32_t rebootResult) {
    // The reboot result goes to the writer along with the records.
    CompleteJob(records, [&](CSaveToExcel& excel) { excel.WriteEncodeResult(records, rebootResult); },
                L"Batch configure encode done,please check excel.");
}

// The stop job reports back with no result to show.
void CUpgradeUILogic::Task_Stop_Ret() {}
