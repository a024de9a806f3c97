// The tool's notification window: a small skinned tool window with a scrolling list of
// time-stamped lines and the buttons "Top", "Auto hide" and "Clear". One per process, made
// hidden together with the main window. GUI thread only.
#pragma once

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFControlInterfaces.h"
#include "interfaces/SFListCtrlStyle.h"
#include "interfaces/SFDialogStyle.h"
#include "interfaces/SFListTreeInterfaces.h"
#include "interfaces/SFWindowEvents.h"
#include "interfaces/SFWindowInterfaces.h"

#include <memory>

class CMessageNotifier : public ISFDialogEvent, public ISFButtonEvent {
public:
    CMessageNotifier() = default;
    ~CMessageNotifier() override = default;
    CMessageNotifier(const CMessageNotifier&) = delete;
    CMessageNotifier& operator=(const CMessageNotifier&) = delete;

    // The process's notifier, made (with its skin record) on the first call.
    static std::shared_ptr<CMessageNotifier> GetInstance();

    // Makes the hidden window. The parent owns it: the window goes with the parent.
    void CreateNotifyWindow(void* parent);
    // Appends "<local date and time>  <text>"; show brings the window up and to the front.
    void Notify(const wchar_t* text, int show);
    void CloseNotifyWindow();
    void OnClear();

    const SF_MSGMAP* GetSFMessageMap() const override;
    int OnDlgInit(int how) override;
    void Dlg_Destroy() override;
    void OnDlgKeyDown(UINT modifiers, UINT key) override;
    void OnDlgTimer(UINT timerId) override;
    void BTN_OnClicked(int id) override;

    // Null while there is no window.
    CSFDialog* GetDialog() const { return m_dialog; }
    CSFListCtrl* GetList() const { return m_list; }
    int LineCount() const { return m_lines; }

    enum ControlId : UINT { kClearId = 1131, kAutoHideId = 1132, kTopId = 1133, kListId = 1134 };

private:
    void FillStyle();

    CSFDialog* m_dialog = nullptr;
    // Controls belong to their Qt parent, the window; these pointers are cleared when it goes.
    CSFListCtrl* m_list = nullptr;
    CSFButton* m_clear = nullptr;
    CSFButton* m_autoHide = nullptr;
    CSFButton* m_top = nullptr;
    std::shared_ptr<DialogStyle> m_style;
    int32_t m_autoHideFlag = 0;
    int32_t m_lines = 0;
};
