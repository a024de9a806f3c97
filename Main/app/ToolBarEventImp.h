// The main window's title bar: the tool's name, a coloured block holding the About, minimise
// and close buttons, and a one-pixel line under the bar. Its buttons act on the main window,
// which the bar reaches only through a weak reference.
#pragma once

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFControlInterfaces.h"
#include "interfaces/SFWindowEvents.h"
#include "interfaces/SFWindowInterfaces.h"

#include <memory>

class CMainFrameEventImp;

class CToolBarEventImp : public ISFViewEvent,
                         public ISFButtonEvent,
                         public ISFRadioBoxEvent,
                         public std::enable_shared_from_this<CToolBarEventImp> {
public:
    explicit CToolBarEventImp(const std::weak_ptr<CMainFrameEventImp>& frame);
    ~CToolBarEventImp() override = default;
    CToolBarEventImp(const CToolBarEventImp&) = delete;
    CToolBarEventImp& operator=(const CToolBarEventImp&) = delete;

    const SF_MSGMAP* GetSFMessageMap() const override;
    int* GetThisMessageIDs() override { return CachedThisMessageIDs(); }
    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;

    CSFView* GetView() const { return m_view; }
    void SetButtonsEnabled(int enable);
    void RetranslateToolTips();

    void OnMinClicked();
    void OnCloseClicked();
    void OnAboutClicked();

    enum ControlId : UINT { kViewId = 101, kAboutId = 501, kCloseId = 502, kMinId = 503 };

    // Makes the view; the view's creation builds the controls.
    void CreateView();

private:
    CSFView* m_view = nullptr;
    std::weak_ptr<CMainFrameEventImp> m_frame;
    // Controls belong to their Qt parent, the view; these pointers are cleared when it goes.
    CSFView* m_block = nullptr;
    CSFButton* m_close = nullptr;
    CSFButton* m_min = nullptr;
    CSFButton* m_about = nullptr;
    CSFStatic* m_title = nullptr;
    CSFPictureCtrl* m_border = nullptr;
};

std::shared_ptr<CToolBarEventImp> CreateToolBar(const std::weak_ptr<CMainFrameEventImp>& frame);
