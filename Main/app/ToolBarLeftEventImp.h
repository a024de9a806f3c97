// The main window's left bar: the logo and the home button, which always stays checked and
// brings the main window back to its first page.
#pragma once

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFControlInterfaces.h"
#include "interfaces/SFWindowEvents.h"
#include "interfaces/SFWindowInterfaces.h"

#include <memory>

class CMainFrameEventImp;

class CToolBarLeftEventImp : public ISFViewEvent, public ISFButtonEvent, public ISFRadioBoxEvent {
public:
    explicit CToolBarLeftEventImp(const std::weak_ptr<CMainFrameEventImp>& frame);
    ~CToolBarLeftEventImp() override = default;
    CToolBarLeftEventImp(const CToolBarLeftEventImp&) = delete;
    CToolBarLeftEventImp& operator=(const CToolBarLeftEventImp&) = delete;

    const SF_MSGMAP* GetSFMessageMap() const override;
    int* GetThisMessageIDs() override { return CachedThisMessageIDs(); }
    int OnCreate() override;
    void OnDestroy() override;

    void RADIO_OnClicked(int checked, int id, tagPOINT point) override;

    CSFView* GetView() const { return m_view; }
    // The home radio box for its id, else null.
    CSFRadioBox* GetControl(int id) const;

    enum ControlId : UINT { kViewId = 104, kHomeId = 999 };

    // Makes the view; the view's creation builds the controls.
    void CreateView();

private:
    CSFView* m_view = nullptr;
    std::weak_ptr<CMainFrameEventImp> m_frame;
    // Controls belong to their Qt parent, the view; these pointers are cleared when it goes.
    CSFPictureCtrl* m_logo = nullptr;
    CSFRadioBox* m_home = nullptr;
};

std::shared_ptr<CToolBarLeftEventImp> CreateToolBarLeft(const std::weak_ptr<CMainFrameEventImp>& frame);
