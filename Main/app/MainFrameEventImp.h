// The main window: a skinned frame that holds the title and left tool bars and the batch
// operations page, owns the About dialog and the Help/About menu, brings the network client
// library up when it opens and down when it closes, and opens the manual on F1.
#pragma once

#include "interfaces/SFWindowEvents.h"
#include "interfaces/SFWindowInterfaces.h"

#include <map>
#include <memory>
#include <string>

class CAboutDlgEventImp;
class CGravlinEventImp;
class CToolBarEventImp;
class CToolBarLeftEventImp;

// What OnShowMessage receives as its first parameter; the handler owns and frees it.
struct MainFrameMessage {
    bool show = false;
    std::wstring text;   // language-table key
    std::wstring title;  // language-table key
};

class CMainFrameEventImp : public ISFDialogEvent,
                           public ISFMenuEvent,
                           public std::enable_shared_from_this<CMainFrameEventImp> {
public:
    CMainFrameEventImp() = default;
    ~CMainFrameEventImp() override;
    CMainFrameEventImp(const CMainFrameEventImp&) = delete;
    CMainFrameEventImp& operator=(const CMainFrameEventImp&) = delete;

    static std::shared_ptr<CMainFrameEventImp> CreateMainFrame();
    int CreateFrameWindow();

    const SF_MSGMAP* GetSFMessageMap() const override;
    int* GetThisMessageIDs() override { return CachedThisMessageIDs(); }
    int OnDlgInit(int how) override;
    void OnDlgSize(UINT type, int& cx, int& cy) override;
    int Dlg_Close() override;
    void OnDlgKeyDown(UINT modifiers, UINT key) override;
    void OnMacMenu(UINT menuId) override;
    void Menu_OnAction(int itemId) override;

    // The tool's own message (275, 275, id 1117): wParam is a MainFrameMessage made with new.
    void OnShowMessage(WPARAM record, LPARAM unused);

    static void OpenManual();
    CSFDialog* GetMainWindow() const { return m_window; }
    void PopupMenu(int x, int y);
    int SetCurrentPage(int page);
    int GetCurrentPage() const { return m_currentPage; }
    tagRECT GetPageRect() const { return m_pageRect; }

    // Module readiness; nothing in the tool registers a module.
    void SetModuleState(int id, int state);
    void SetModuleReady(int id);
    bool AllModulesReady() const;
    void EnableRelayout() { m_relayout = 1; }
    int IsRelayoutEnabled() const { return m_relayout; }

    std::shared_ptr<CGravlinEventImp> GetBatchPage() const { return m_page; }
    std::shared_ptr<CToolBarEventImp> GetToolBar() const { return m_toolBar; }
    std::shared_ptr<CToolBarLeftEventImp> GetToolBarLeft() const { return m_toolBarLeft; }
    std::shared_ptr<CAboutDlgEventImp> GetAboutDlg() const { return m_aboutDlg; }

    enum MenuItem : int { kMenuAbout = 1092, kMenuHelp = 1093 };
    static constexpr UINT kShowMessageId = 1117;

private:
    CSFDialog* m_window = nullptr;
    tagRECT m_pageRect{0, 0, 0, 0};
    std::map<int, int> m_moduleStates;
    int m_relayout = 0;
    CSFMenu* m_menu = nullptr;
    std::shared_ptr<CToolBarEventImp> m_toolBar;
    std::shared_ptr<CToolBarLeftEventImp> m_toolBarLeft;
    std::shared_ptr<CAboutDlgEventImp> m_aboutDlg;
    std::shared_ptr<CGravlinEventImp> m_page;
    int m_currentPage = 0;
    bool m_netReady = false;
};
