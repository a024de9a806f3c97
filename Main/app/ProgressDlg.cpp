/*
 * Runs the hidden progress dialog. CreateProgressDlg makes the dialog under a shared_ptr and
 * builds its hidden window, parented to the main frame's window if the frame still exists.
 * OnDlgInit, with how 1, then adds a list with an Upgrade operate button, and SetProgress forwards
 * row positions to that list. The frame is held by a weak_ptr, so the dialog never keeps it alive.
 */
#include "app/ProgressDlg.h"

#include "app/LanguageTable.h"
#include "app/MainFrameEventImp.h"
#include "app/MsgDlgEventImp.h"
#include "app/ToolSkins.h"
#include "pages/BatchPage.h"

#include "controls/SFControlFactory.h"

#include <QWidget>

CProgressDlg::CProgressDlg(const std::weak_ptr<CMainFrameEventImp>& owner) : m_owner(owner) {}

std::shared_ptr<CProgressDlg> CreateProgressDlg(const std::shared_ptr<CMainFrameEventImp>& owner) {
    auto dialog = std::make_shared<CProgressDlg>(owner);
    dialog->CreateDlgWindow();
    return dialog;
}

int CProgressDlg::CreateDlgWindow() {
    DialogStyle style;
    FillToolDialogStyle(style, ToolDialogKind::Progress);
    std::shared_ptr<CMainFrameEventImp> owner = m_owner.lock();
    // Once the frame is gone the parent is null and the dialog is made without one.
    void* parent = owner ? owner->ISFDialogEvent::GetUIWnd() : nullptr;
    m_dialog = SFCreateDialog(this, static_cast<QWidget*>(parent), Qt::WindowFlags());
    m_dialog->SetSkin(&style);
    m_dialog->MoveWindow(0, 0, 280, 180);
    // Made with the untranslated key, then retitled with its translation.
    m_dialog->Create(L"Pulling", nullptr);
    m_dialog->SetWindowTextW(TranslateText(L"Pulling"));
    m_dialog->CenterWindow(nullptr);
    m_dialog->SetDrawBackGround(1);
    m_dialog->ShowWindow(0);
    return 0;
}

const SF_MSGMAP* CProgressDlg::GetSFMessageMap() const {
    // The map holds only its terminator, so no command is routed to this sink.
    static const SF_MSGMAP_ENTRY entries[] = {SFMsgMapEnd()};
    static const SF_MSGMAP map{entries};
    return &map;
}

int CProgressDlg::OnDlgInit(int how) {
    // Any other value of how returns 1 without making the list.
    if (how != 1) return 1;
    ListCtrlStyle style;
    style.image = L"ListCtrlnew.png";
    style.evenRowColor = L"f6f7fa";
    style.oddRowColor = L"FcFcFc";
    style.otherColors[0] = L"727272";
    style.otherColors[1] = L"FAB400";
    style.otherColors[2] = L"000000";
    style.otherValues[0] = 13;
    style.otherValues[1] = 13;
    style.headerHeight = 40;
    style.rowHeight = 30;
    m_list = SFCreateListCtrl(this);
    m_list->SetSkin(&style);
    m_list->SetColumnRoles(kBatchListColumns);
    m_list->Create(0x10010001, tagRECT{0, 0, 300, 300}, ISFDialogEvent::GetUIWnd(), kListId, true);
    m_list->SetShowGrid(0);
    m_list->SetExtendedStyle(32);
    m_list->AddOperateBtn(0, 7, TranslateText(L"Upgrade"), kUpgradeId,
                          ButtonImages(L"upgrade_n.png", L"upgrade_h.png", L"upgrade_p.png", L"upgrade_d.png"), 76,
                          23);
    return 1;
}

// The window is going and takes the list with it.
void CProgressDlg::Dlg_Destroy() {
    m_dialog = nullptr;
    m_list = nullptr;
}

void CProgressDlg::SetProgress(int row, int position) {
    // Does nothing before OnDlgInit has made the list or after Dlg_Destroy has cleared it.
    if (m_list != nullptr) m_list->SetProgress(row, position);
}
