// Sinks of the framework's controls. Default bodies do nothing. A control keeps only
// the raw sink pointer and never deletes it, so the destructors are protected.
#pragma once

#include "interfaces/SFBaseTypes.h"
#include "interfaces/SFExport.h"

class SF_API ISFButtonEvent {
public:
    virtual void BTN_OnLButtonDown(int /*id*/, UINT /*flags*/, tagPOINT /*point*/) {}
    virtual void BTN_OnLButtonUp(int /*id*/, UINT /*flags*/, tagPOINT /*point*/) {}
    virtual void BTN_OnMouseMove(int /*id*/, UINT /*flags*/, tagPOINT /*point*/) {}
    virtual void BTN_OnMouseLeave(int /*id*/, UINT /*flags*/, LONG /*value*/) {}
    virtual void BTN_OnClicked(int /*id*/) {}
    virtual void BTN_OnCustomerClicked() {}

protected:
    ~ISFButtonEvent() = default;
};

class SF_API ISFCheckBoxEvent {
public:
    virtual void BTN_OnLButtonDown() {}
    virtual void BTN_OnLButtonUp() {}
    virtual void BTN_OnMouseMove() {}
    virtual void Check_OnCheckStateChanged(int /*checked*/, int /*id*/, tagPOINT /*point*/) {}

protected:
    ~ISFCheckBoxEvent() = default;
};

class SF_API ISFRadioBoxEvent {
public:
    ISFRadioBoxEvent() = default;
    ISFRadioBoxEvent(const ISFRadioBoxEvent&) = default;
    ISFRadioBoxEvent& operator=(const ISFRadioBoxEvent&) = default;

    virtual void RADIO_OnClicked(int /*checked*/, int /*id*/, tagPOINT /*point*/) {}
    virtual void RADIO_OnShowWindow(int /*show*/, UINT /*status*/, int /*value*/) {}

    // Carried and copied, never given a value or read by the framework.
    int32_t m_value = 0;

protected:
    ~ISFRadioBoxEvent() = default;
};

class SF_API ISFEditCtrlEvent {
public:
    virtual void EDIT_OnTextChange(UINT /*id*/, wchar_t* /*text*/) {}
    virtual void EDIT_OnEnterPressed(UINT /*id*/, wchar_t* /*text*/) {}

protected:
    ~ISFEditCtrlEvent() = default;
};

class SF_API ISFComboBoxEvent {
public:
    virtual void SelectChanged(int /*id*/, int /*index*/) {}

protected:
    ~ISFComboBoxEvent() = default;
};

class SF_API ISFListBoxEvent {
public:
    virtual void LISTBOX_OnLButtonDown() = 0;
    virtual void LISTBOX_OnLButtonUp() = 0;
    virtual void LISTBOX_OnMouseMove() = 0;

protected:
    ~ISFListBoxEvent() = default;
};

// No framework control calls these three.
class SF_API ISFGroupBoxEvent {
public:
    virtual void GROUPBOX_OnLButtonDown() = 0;
    virtual void GROUPBOX_OnLButtonUp() = 0;
    virtual void GROUPBOX_OnMouseMove() = 0;

protected:
    ~ISFGroupBoxEvent() = default;
};

class SF_API ISFStaticEvent {
public:
    virtual void STATIC_OnLButtonDown(UINT /*id*/, UINT /*flags*/, tagPOINT /*point*/) {}
    virtual void STATIC_OnLButtonUp(UINT /*id*/, UINT /*flags*/, tagPOINT /*point*/) {}
    virtual void STATIC_OnMouseMove(UINT /*id*/, UINT /*flags*/, tagPOINT /*point*/) {}

protected:
    ~ISFStaticEvent() = default;
};

class SF_API ISFPictureCtrlEvent {
public:
    virtual void PICTRL_OnLButtonDown(UINT /*id*/, UINT /*flags*/, tagPOINT /*point*/) {}
    virtual void PICTRL_OnLButtonUp(UINT /*id*/, UINT /*flags*/, tagPOINT /*point*/) {}
    virtual void PICTRL_OnMouseMove(UINT /*id*/, UINT /*flags*/, tagPOINT /*point*/) {}

protected:
    ~ISFPictureCtrlEvent() = default;
};

class SF_API ISFSliderCtrlEvent {
public:
    virtual void SF_OnSliderPos(int /*id*/, int /*value*/) {}

protected:
    ~ISFSliderCtrlEvent() = default;
};

class SF_API ISFProgressCtrlEvent {
public:
    virtual void PROGRESS_OnLButtonDown() = 0;
    virtual void PROGRESS_OnLButtonUp() = 0;
    virtual void PROGRESS_OnMouseMove() = 0;

protected:
    ~ISFProgressCtrlEvent() = default;
};

class SF_API ISFListCtrlEvent {
public:
    // 1 when any item is selected, else 0.
    virtual void Selection_OnMouseRelease(int /*anySelected*/) {}
    virtual void OnButton(int /*buttonId*/, int /*row*/) {}

protected:
    ~ISFListCtrlEvent() = default;
};

class SF_API ISFTreeCtrlEvent {
public:
    virtual void OnItemDbClick(void* /*item*/, tagPOINT& /*point*/) {}
    virtual int OnItemClick(void* /*item*/, UINT /*flags*/) { return 1; }
    virtual void OnItemCheckStateChanged(void* /*item*/, int /*checked*/) {}
    virtual void OnItemCheckBoxClick(void* /*item*/, UINT /*flags*/) {}
    virtual void OnDlgKeyDown(UINT /*modifiers*/, UINT /*key*/) {}

protected:
    ~ISFTreeCtrlEvent() = default;
};

// No framework control calls these three.
class SF_API ISFTabCtrlEvent {
public:
    virtual void TAB_OnSelChanging(int id, int index) = 0;
    virtual void TAB_OnSelChanged(int id, int index) = 0;
    virtual void TAB_OnClicked(int id) = 0;

protected:
    ~ISFTabCtrlEvent() = default;
};

class SF_API ISFDateTimeCtrlEvent {
public:
    virtual void DTN_DropDownMonthCal(UINT /*id*/) {}
    virtual void DTN_DateTimeChange(UINT /*id*/, _SF_SYSTEMTIME /*time*/) {}

protected:
    ~ISFDateTimeCtrlEvent() = default;
};

class SF_API ISFMonthCalCtrlEvent {
public:
    virtual void MONTHCAL_DateSelected(UINT /*id*/, _SF_SYSTEMTIME /*date*/) {}

protected:
    ~ISFMonthCalCtrlEvent() = default;
};

// No framework control calls these three.
class SF_API ISFIPAddressCtrlEvent {
public:
    virtual void IPADDR_OnFieldChanged(UINT id, int field, int value) = 0;
    virtual void IPADDR_OnAddressChanged(UINT id, DWORD address) = 0;
    virtual void IPADDR_OnEnterPressed(UINT id) = 0;

protected:
    ~ISFIPAddressCtrlEvent() = default;
};

class SF_API ISFNumSpinerEvent {
public:
    virtual void OnCurrentNumChanged(UINT /*id*/, int /*value*/) {}

protected:
    ~ISFNumSpinerEvent() = default;
};
