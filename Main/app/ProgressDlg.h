// A small skinned dialog, "Pulling", holding one list with an "Upgrade" operate button and
// its progress bar, to which it forwards progress values. Nothing in the tool opens it.
#pragma once

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFListCtrlStyle.h"
#include "interfaces/SFListTreeInterfaces.h"
#include "interfaces/SFWindowEvents.h"
#include "interfaces/SFWindowInterfaces.h"

#include <memory>

class CMainFrameEventImp;

class CProgressDlg : public ISFDialogEvent, public ISFEditCtrlEvent, public ISFListCtrlEvent {
public:
    explicit CProgressDlg(const std::weak_ptr<CMainFrameEventImp>& owner);
    ~CProgressDlg() override = default;
    CProgressDlg(const CProgressDlg&) = delete;
    CProgressDlg& operator=(const CProgressDlg&) = delete;

    const SF_MSGMAP* GetSFMessageMap() const override;
    int OnDlgInit(int how) override;
    void Dlg_Destroy() override;

    int CreateDlgWindow();
    // Null once the window is gone.
    CSFDialog* GetDialog() const { return m_dialog; }
    CSFListCtrl* GetList() const { return m_list; }
    void SetProgress(int row, int position);

    enum ControlId : UINT { kListId = 1020, kUpgradeId = 1103 };

private:
    CSFDialog* m_dialog = nullptr;
    std::weak_ptr<CMainFrameEventImp> m_owner;
    // Belongs to its Qt parent, the dialog; cleared when the dialog goes.
    CSFListCtrl* m_list = nullptr;
};

std::shared_ptr<CProgressDlg> CreateProgressDlg(const std::shared_ptr<CMainFrameEventImp>& owner);
