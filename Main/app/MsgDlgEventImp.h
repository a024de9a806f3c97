// The tool's message box: a small skinned modal dialog with a word-wrapped text, up to two
// buttons and a close button. Callers translate the text and the title before the call.
#pragma once

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFControlInterfaces.h"
#include "interfaces/SFDialogStyle.h"
#include "interfaces/SFWindowInterfaces.h"

#include <string>

// The skin values shared by the tool's dialogs.
enum class ToolDialogKind { MessageBox, CreatePassword, Progress };
void FillToolDialogStyle(DialogStyle& style, ToolDialogKind kind);

class CMsgDlgEventImp : public ISFDialogEvent, public ISFButtonEvent {
public:
    // type: 0 OK only, 1 OK and Cancel, 5 no buttons.
    CMsgDlgEventImp(const wchar_t* text, const wchar_t* title, int type, int reserved);
    ~CMsgDlgEventImp() override = default;
    CMsgDlgEventImp(const CMsgDlgEventImp&) = delete;
    CMsgDlgEventImp& operator=(const CMsgDlgEventImp&) = delete;

    const SF_MSGMAP* GetSFMessageMap() const override;
    int OnDlgInit(int how) override;
    void Dlg_Destroy() override;
    void OnDlgKeyDown(UINT modifiers, UINT key) override;

    void BTN_OnLButtonDown(int id, UINT flags, tagPOINT point) override;
    void BTN_OnLButtonUp(int id, UINT flags, tagPOINT point) override;

    void SetDialog(CSFDialog* dialog) { m_dialog = dialog; }
    void OnBtnClose();

    static constexpr UINT kCloseId = 502;

private:
    void DarkenText(int id);

    CSFDialog* m_dialog = nullptr;
    CSFStatic* m_text = nullptr;
    CSFButton* m_ok = nullptr;
    CSFButton* m_cancel = nullptr;
    CSFButton* m_close = nullptr;
    std::wstring m_strText;
    std::wstring m_strTitle;
    int m_type;
    int m_reserved;
};

// Runs the box modally over parent; 1 when it was accepted, 2 when rejected or closed.
int ShowToolMessageBox(const wchar_t* text, const wchar_t* title, void* parent, int type, int reserved);
// Makes ShowMessageBox, which the job engine and the pages call, show this box.
void InstallToolMessageBox();
