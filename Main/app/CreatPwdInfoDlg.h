// The create-password dialog: the length of the passwords to make (8 to 32) and the
// character classes to use. OK checks the choice and starts the job through the page's job
// engine; every other way out releases the page's busy flag. Made once, hidden, with the page.
#pragma once

#include "workbook/DeviceTemplate.h"

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFControlInterfaces.h"
#include "interfaces/SFWindowEvents.h"
#include "interfaces/SFWindowInterfaces.h"

#include <memory>
#include <vector>

class CGravlinEventImp;

class CCreatPwdInfoDlg : public ISFDialogEvent, public ISFEditCtrlEvent, public ISFRadioBoxEvent, public ISFButtonEvent {
public:
    explicit CCreatPwdInfoDlg(const std::weak_ptr<CGravlinEventImp>& page);
    ~CCreatPwdInfoDlg() override = default;
    CCreatPwdInfoDlg(const CCreatPwdInfoDlg&) = delete;
    CCreatPwdInfoDlg& operator=(const CCreatPwdInfoDlg&) = delete;

    const SF_MSGMAP* GetSFMessageMap() const override;
    int OnDlgInit(int how) override;
    int Dlg_Close() override;
    void Dlg_Destroy() override;
    void OnDlgKeyDown(UINT modifiers, UINT key) override;

    void EDIT_OnTextChange(UINT id, wchar_t* text) override;
    void RADIO_OnClicked(int checked, int id, tagPOINT point) override;

    int CreateDlgWindow();
    // The rows the job will fill; also puts "8" back into the length field.
    void SetDevices(const std::vector<DEVICE_MODIFYPWDTEMPLATE>& records);
    // Null once the window is gone.
    CSFDialog* GetDialog() const { return m_dialog; }

    void OnBtnOK();
    void OnBtnCancel();

    enum ControlId : UINT {
        kLengthId = 1160,
        kCapitalId = 1161,
        kLowerId = 1162,
        kSpecialId = 1163,
        kNumberId = 1164,
        kOkId = 505,
        kCancelId = 502,
    };

private:
    void Tell(const wchar_t* message, const wchar_t* title);
    // Ends the run without a job.
    void Leave();

    CSFDialog* m_dialog = nullptr;
    std::weak_ptr<CGravlinEventImp> m_page;
    // Controls belong to their Qt parent, the dialog; these pointers are cleared when it goes.
    CSFStatic* m_lengthLabel = nullptr;
    CSFEditCtrl* m_length = nullptr;
    CSFStatic* m_rangeLabel = nullptr;
    CSFRadioBox* m_capitalBox = nullptr;
    CSFRadioBox* m_lowerBox = nullptr;
    CSFRadioBox* m_specialBox = nullptr;
    CSFRadioBox* m_numberBox = nullptr;
    CSFButton* m_ok = nullptr;
    CSFButton* m_cancel = nullptr;
    int32_t m_capital = 0;
    int32_t m_lower = 0;
    int32_t m_special = 0;
    int32_t m_number = 0;
    int32_t m_lengthValue = 0;
    std::vector<DEVICE_MODIFYPWDTEMPLATE> m_records;
};

std::shared_ptr<CCreatPwdInfoDlg> CreateCreatPwdDlg(const std::shared_ptr<CGravlinEventImp>& page);
