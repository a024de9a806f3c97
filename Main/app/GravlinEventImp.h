// The batch operations page: step 1 opens the workbook template, step 2 offers the seven job
// buttons. A job button asks for a filled workbook, checks that it can be read and written
// back, reads the job's sheet and hands the rows to the job engine.
#pragma once

#include "pages/BatchPage.h"
#include "workbook/DeviceTemplate.h"

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFControlInterfaces.h"
#include "interfaces/SFWindowInterfaces.h"

#include <array>
#include <memory>
#include <string>

class CMainFrameEventImp;
class CBatchScheduler;
class CCreatPwdInfoDlg;

class CGravlinEventImp : public ISFViewEvent,
                         public IBatchPage,
                         public ISFButtonEvent,
                         public std::enable_shared_from_this<CGravlinEventImp> {
public:
    explicit CGravlinEventImp(const std::shared_ptr<CMainFrameEventImp>& owner);
    ~CGravlinEventImp() override;
    CGravlinEventImp(const CGravlinEventImp&) = delete;
    CGravlinEventImp& operator=(const CGravlinEventImp&) = delete;

    const SF_MSGMAP* GetSFMessageMap() const override;
    int OnCreate() override;
    void OnDestroy() override;

    // The page's window: the parent of its messages and of the job engine's.
    void* GetUIWnd() override { return ISFViewEvent::GetUIWnd(); }

    int CreateView();
    CSFView* GetView() const { return m_view; }
    std::shared_ptr<CBatchScheduler> GetBatchScheduler() const { return m_scheduler; }
    std::shared_ptr<CCreatPwdInfoDlg> GetCreatPwdDlg() const { return m_pwdDlg; }

    void OnBtnExcelTemplate();
    void OnBtnBatchUpgrade();
    void OnBtnAddWhiteList();
    void OnBtnAddBlackList();
    void OnBtnBatchModifyIP();
    void OnBtnModifyPwd();
    void OnBtnCreatPwd();
    void OnBtnConfigEncode();

    enum ButtonId : UINT {
        kTemplate = 2139,
        kUpgrade = 1019,
        kWhiteList = 1157,
        kBlackList = 1158,
        kModifyIP = 2137,
        kModifyPwd = 1149,
        kCreatePwd = 1159,
        kEncode = 1165,
    };

private:
    // Steps shared by every job button; the reader fills records when the workbook passed.
    template <class Record, class Read>
    bool PrepareJob(std::vector<Record>& records, Read read);
    void Tell(const wchar_t* message);

    CSFView* m_view = nullptr;
    std::weak_ptr<CMainFrameEventImp> m_owner;
    std::shared_ptr<CBatchScheduler> m_scheduler;
    std::shared_ptr<CCreatPwdInfoDlg> m_pwdDlg;
    std::array<CSFButton*, 8> m_buttons{};
};

std::shared_ptr<CGravlinEventImp> CreateGravlinPage(const std::shared_ptr<CMainFrameEventImp>& owner);
