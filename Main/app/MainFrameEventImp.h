// The main window: a skinned frame that holds the batch operations page, brings the network
// client library up when it opens and down when it closes, and opens the manual on F1.
#pragma once

#include "interfaces/SFWindowEvents.h"
#include "interfaces/SFWindowInterfaces.h"

#include <memory>

class CGravlinEventImp;

class CMainFrameEventImp : public ISFDialogEvent, public std::enable_shared_from_this<CMainFrameEventImp> {
public:
    CMainFrameEventImp() = default;
    ~CMainFrameEventImp() override;
    CMainFrameEventImp(const CMainFrameEventImp&) = delete;
    CMainFrameEventImp& operator=(const CMainFrameEventImp&) = delete;

    static std::shared_ptr<CMainFrameEventImp> CreateMainFrame();
    int CreateFrameWindow();

    int OnDlgInit(int how) override;
    void OnDlgSize(UINT type, int& cx, int& cy) override;
    int Dlg_Close() override;
    void OnDlgKeyDown(UINT modifiers, UINT key) override;

    static void OpenManual();
    CSFDialog* GetMainWindow() const { return m_window; }
    std::shared_ptr<CGravlinEventImp> GetBatchPage() const { return m_page; }

private:
    CSFDialog* m_window = nullptr;
    std::shared_ptr<CGravlinEventImp> m_page;
    bool m_netReady = false;
};
