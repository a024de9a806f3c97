// Toolkit-neutral interfaces of the framework's simple controls. The default bodies do
// nothing and answer 0 or null unless noted; the framework's Qt controls override them.
// An interface never deletes its sink, and the sink must outlive the control.
#pragma once

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFGeometry.h"
#include "interfaces/SFSkinRecords.h"

// Values are not examined anywhere in the framework.
enum ICON_POS : int32_t {};

// When a slider reports its value to the sink.
enum SLIDER_RESPONSE_MODE : int32_t {
    SF_SLIDER_RESPONSE_ON_CHANGE = 0,   // while the value changes (press, drag, wheel)
    SF_SLIDER_RESPONSE_ON_RELEASE = 1,  // on release only; the wheel is ignored
};

#define SF_CONTROL_SINK(Interface, Sink)                  \
public:                                                   \
    Interface(const Interface&) = default;                \
    Interface& operator=(const Interface&) = default;     \
    virtual ~Interface() = default;                       \
                                                          \
protected:                                                \
    Sink* m_pSink;                                        \
                                                          \
public:

class SF_API CSFButton {
    SF_CONTROL_SINK(CSFButton, ISFButtonEvent)
    explicit CSFButton(ISFButtonEvent* sink = nullptr) : m_pSink(sink) {}

    virtual int Create(const wchar_t* /*text*/, DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/,
                       UINT /*id*/) {
        return 0;
    }
    virtual void SetCursor() {}
    virtual int SetSkin(ImageButtonStyle* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void EnableWindow(int /*enable*/) {}
    virtual void SetTextColor(DWORD /*colour*/) {}
    virtual void SetTextOffset(int /*dx*/, int /*dy*/) {}
    virtual void SetTextAlign(UINT /*align*/) {}
    virtual void SetTooltipEnable(int /*enable*/) {}
    virtual void SetToolTipText(const wchar_t* /*text*/) {}
    virtual int GetWindowTextW(wchar_t* /*buffer*/, int /*size*/) const { return 0; }
    virtual void SetWindowTextW(const wchar_t* /*text*/) {}
    virtual void GetBTNWindowRect(tagRECT* /*out*/) {}
    virtual void EnableAnimation(int /*enable*/) {}
    virtual bool IsEnabled() { return true; }
    virtual void SetBtnState(int /*state*/) {}
    virtual void SetIconPos(ICON_POS /*pos*/) {}
};

class SF_API CSFCheckBox {
    SF_CONTROL_SINK(CSFCheckBox, ISFCheckBoxEvent)
    explicit CSFCheckBox(ISFCheckBoxEvent* sink) : m_pSink(sink) {}

    // text is 8-bit.
    virtual int Create(const char* /*text*/, DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/,
                       UINT /*id*/) {
        return 0;
    }
    virtual void SetCursor() {}
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void SetCheck(int /*check*/) {}
    virtual int GetCheck(int* /*check*/) const { return 0; }
    virtual int GetWindowTextW(wchar_t* /*buffer*/, int /*size*/) const { return 0; }
    virtual void SetWindowTextW(const wchar_t* /*text*/) {}
    virtual int SetSkin(ImageCheckBox* /*style*/) { return 0; }
    virtual void EnableWindow(int /*enable*/) {}
};

class SF_API CSFRadioBox {
    SF_CONTROL_SINK(CSFRadioBox, ISFRadioBoxEvent)
    explicit CSFRadioBox(ISFRadioBoxEvent* sink) : m_pSink(sink) {}

    virtual int Create(const wchar_t* /*text*/, DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/,
                       UINT /*id*/) {
        return 0;
    }
    virtual void SetCursor() {}
    virtual int SetSkin(ImageRadioBox* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void SetCheck(int /*check*/) {}
    virtual int GetCheck() const { return 0; }
    virtual int GetWindowTextW(wchar_t* /*buffer*/, int /*size*/) const { return 0; }
    virtual void SetWindowTextW(const wchar_t* /*text*/) {}
    virtual void SetBoldHeavy(int /*bold*/) {}
    virtual void SetTextColor(DWORD /*colour*/) {}
    virtual void SetTextOffset(int /*offset*/) {}
    virtual void SetTextAlign(DWORD /*align*/) {}
    virtual void GetRadioClientRect(tagRECT* /*out*/) {}
    virtual void GetRadioWindowRect(tagRECT* /*out*/) {}
    virtual void SetImageInfo(void* /*first*/, void* /*second*/) {}
    virtual void SetBkColor(DWORD /*normal*/, DWORD /*hover*/) {}
    virtual void SetBkRect(bool /*on*/) {}
    virtual void SetTooltipEnable(int /*enable*/) {}
    virtual void SetToolTipText(const wchar_t* /*text*/) {}
    virtual int IsWindowVisible() { return 0; }
    virtual int IsWindow() { return 0; }
    virtual void Invalidate(int /*erase*/) {}
    virtual void SetEnabled(int /*enable*/) {}
    virtual void EnableAnimation(int /*enable*/) {}
    virtual void SetExpendBGImge(int /*expand*/) {}
    virtual void SetIconAlign(DWORD /*align*/) {}
};

class SF_API CSFEditCtrl {
    SF_CONTROL_SINK(CSFEditCtrl, ISFEditCtrlEvent)
    explicit CSFEditCtrl(ISFEditCtrlEvent* sink) : m_pSink(sink) {}

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/, bool /*password*/) {
        return 0;
    }
    virtual void SetCursor() {}
    virtual int SetSkin(const wchar_t* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual int GetWindowTextW(wchar_t* /*buffer*/, int /*size*/) const { return 0; }
    virtual void SetWindowTextW(const wchar_t* /*text*/) {}
    virtual void EnableWindow(int /*enable*/) {}
    virtual void SetReadOnly(int /*readOnly*/) {}
    virtual void GetEditCtrolPos(tagRECT& /*out*/) {}
    virtual void SetRegExp() {}
    virtual void SetObjectName(const wchar_t* /*name*/) {}
};

class SF_API CSFComboBox {
    SF_CONTROL_SINK(CSFComboBox, ISFComboBoxEvent)
    explicit CSFComboBox(ISFComboBoxEvent* sink) : m_pSink(sink) {}

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) { return 0; }
    virtual void SetCursor() {}
    virtual int SetSkin(ImageComboBoxStyle* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual int AddString(const wchar_t* /*text*/) { return 0; }
    virtual int DeleteString(UINT /*index*/) { return 0; }
    // Copies at most size - 1 characters of the entry and a terminating zero into buffer and
    // returns the entry's full length in characters (a result not below size means the copy
    // was cut), or -1 for an index out of range. A null buffer or a size below 1 copies
    // nothing, so the call then only tells the length.
    virtual int GetLBText(int /*index*/, wchar_t* /*buffer*/, int /*size*/) const { return 0; }
    virtual int GetCurSel() const { return -1; }
    virtual int SetCurSel(int /*index*/) { return 0; }
    virtual int GetCount() const { return 0; }
    virtual void EnableWindow(int /*enable*/) {}
    virtual void SetOriginStyle(int /*origin*/) {}
    virtual void Clear() {}
    virtual void ResetContent() {}
};

class SF_API CSFListBox {
    SF_CONTROL_SINK(CSFListBox, ISFListBoxEvent)
    explicit CSFListBox(ISFListBoxEvent* sink) : m_pSink(sink) {}

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) { return 0; }
    virtual void SetCursor() {}
    virtual int SetSkin() { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual int GetCount() const { return 0; }
    // Bounded like CSFComboBox::GetLBText.
    virtual int GetText(int /*index*/, wchar_t* /*buffer*/, int /*size*/) const { return 0; }
    virtual int GetCurSel() const { return 0; }
    virtual int SetCurSel(int /*index*/) { return 0; }
    virtual int AddString(const wchar_t* /*text*/) { return 0; }
    virtual int DeleteString(UINT /*index*/) { return 0; }
};

class SF_API CSFGroupBox {
    SF_CONTROL_SINK(CSFGroupBox, ISFGroupBoxEvent)
    explicit CSFGroupBox(ISFGroupBoxEvent* sink) : m_pSink(sink) {}

    virtual int Create(const wchar_t* /*text*/, DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/,
                       UINT /*id*/) {
        return 0;
    }
    virtual void SetCursor() {}
    virtual int SetSkin() { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void SetWindowTextW(const wchar_t* /*text*/) {}
    virtual int GetWindowTextW(wchar_t* /*buffer*/, int /*size*/) const { return 0; }
};

class SF_API CSFStatic {
public:
    explicit CSFStatic(ISFStaticEvent* sink = nullptr) : m_pSink(sink) {}
    CSFStatic(const CSFStatic&) = default;
    CSFStatic& operator=(const CSFStatic&) = default;
    virtual ~CSFStatic() = default;

    virtual int Create(const wchar_t* /*text*/, DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/,
                       UINT /*id*/) {
        return 0;
    }
    virtual void SetCursor() {}
    virtual int SetSkin() { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual int GetStaticText(wchar_t* /*buffer*/, int /*size*/) const { return 0; }
    virtual void SetStaticText(const wchar_t* /*text*/) {}
    virtual void SetTextAlignFlag(UINT /*flags*/) {}
    virtual UINT GetTextAlignFlag() { return 0; }
    virtual void SetTextColor(UINT /*colour*/) {}
    virtual void SetTextBold(int /*bold*/) {}
    virtual void GetTextSize(int& /*width*/, int& /*height*/) {}
    virtual void SetBgColor(UINT /*colour*/, int /*on*/) {}
    virtual void SetTextSize(int /*size*/) {}
    virtual void GetStaticCtrolPos(tagRECT& /*out*/) {}
    virtual void SetTextOffset(int /*offset*/) {}
    virtual void SetWordWrap(int /*wrap*/) {}
    virtual int GetWordWrap() { return 0; }
    virtual void SetWrapAnywhere(int /*wrap*/) {}
    virtual int GetWrapAnywher() { return 0; }
    virtual void SetToolTipText(const wchar_t* /*text*/) {}
    virtual void SetTooltipEnable(int /*enable*/) {}
    virtual tagRECT GetGeometry() { return tagRECT{0, 0, 0, 0}; }
    virtual void EnableWindow(int /*enable*/) {}

protected:
    ISFStaticEvent* m_pSink;
    // Carried and copied; nothing in the framework gives it a value or reads it.
    int32_t m_extra = 0;
};

class SF_API CSFPictureCtrl {
    SF_CONTROL_SINK(CSFPictureCtrl, ISFPictureCtrlEvent)
    explicit CSFPictureCtrl(ISFPictureCtrlEvent* sink) : m_pSink(sink) {}

    virtual int Create(const wchar_t* /*text*/, DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/,
                       UINT /*id*/) {
        return 0;
    }
    virtual void SetCursor() {}
    virtual int SetSkin() { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void SetImage(const wchar_t* /*image*/) {}
    virtual void SetDrawPicture(int /*draw*/) {}
    virtual void* GetHWnd() { return nullptr; }
    virtual void SetWindowTextW(const wchar_t* /*text*/) {}
};

class SF_API CSFSliderCtrl {
    SF_CONTROL_SINK(CSFSliderCtrl, ISFSliderCtrlEvent)
    explicit CSFSliderCtrl(ISFSliderCtrlEvent* sink) : m_pSink(sink) {}

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/,
                       SLIDER_RESPONSE_MODE /*mode*/) {
        return 0;
    }
    virtual void SetCursor() {}
    virtual int SetSkin(ImageSliderStyle* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual int GetPos() const { return 0; }
    virtual void GetRange(int& /*minimum*/, int& /*maximum*/) const {}
    virtual void SetPos(int /*pos*/) {}
    virtual void SetRange(int /*minimum*/, int /*maximum*/, int /*redraw*/) {}
    virtual void SetTooltipEnable(int /*enable*/, int /*mode*/) {}
    virtual void EnableWindow(int /*enable*/) {}
};

class SF_API CSFProgressCtrl {
    SF_CONTROL_SINK(CSFProgressCtrl, ISFProgressCtrlEvent)
    explicit CSFProgressCtrl(ISFProgressCtrlEvent* sink) : m_pSink(sink) {}

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) { return 0; }
    virtual void SetCursor() {}
    virtual int SetSkin(ImageProgressCtrlStyle* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual int ModifyStyleEx(DWORD /*remove*/, DWORD /*add*/, UINT /*flags*/) { return 0; }
    virtual int GetPos() { return 0; }
    virtual void GetRange(int& /*minimum*/, int& /*maximum*/) {}
    virtual void SetPos(int /*pos*/) {}
    virtual void SetRange(int /*minimum*/, int /*maximum*/) {}
    virtual int SetStep(int /*step*/) { return 0; }
    virtual int StepIt() { return 0; }
    virtual void SetTextVisible(int /*visible*/) {}
};

class SF_API CSFNumSpiner {
    SF_CONTROL_SINK(CSFNumSpiner, ISFNumSpinerEvent)
    explicit CSFNumSpiner(ISFNumSpinerEvent* sink = nullptr) : m_pSink(sink) {}

    virtual int Create(const wchar_t* /*text*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) { return 0; }
    virtual void SetRange(int /*minimum*/, int /*maximum*/) {}
    virtual void GetRange(int& /*minimum*/, int& /*maximum*/) {}
    virtual void SetStep(int /*step*/) {}
    virtual int GetStep() { return 0; }
    virtual void SetCurrentNum(int /*value*/) {}
    virtual int GetCurrentNum() { return 0; }
    virtual void StepUp() {}
    virtual void StepDown() {}
    virtual int SetSkin(ImageNumSpinerStyle* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void EnableWindow(int /*enable*/) {}
    virtual void SetCircleStep(int /*circle*/) {}
    virtual void SetOriginStyle(int /*origin*/) {}
};

class SF_API CSFIPAddressCtrl {
    SF_CONTROL_SINK(CSFIPAddressCtrl, ISFIPAddressCtrlEvent)
    explicit CSFIPAddressCtrl(ISFIPAddressCtrlEvent* sink) : m_pSink(sink) {}

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) { return 0; }
    virtual void SetCursor() {}
    virtual int SetSkin() { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void SetAddress(DWORD /*address*/) {}
    virtual void SetAddress(BYTE /*b1*/, BYTE /*b2*/, BYTE /*b3*/, BYTE /*b4*/) {}
    virtual int GetAddress(DWORD& /*address*/) { return 0; }
    virtual int GetAddress(BYTE& /*b1*/, BYTE& /*b2*/, BYTE& /*b3*/, BYTE& /*b4*/) { return 0; }
    virtual void ClearAddress() {}
    virtual void EnableWindow(int /*enable*/) {}
};

class SF_API CSFDateTimeCtrl {
    SF_CONTROL_SINK(CSFDateTimeCtrl, ISFDateTimeCtrlEvent)
    explicit CSFDateTimeCtrl(ISFDateTimeCtrlEvent* sink) : m_pSink(sink) {}

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) { return 0; }
    virtual void SetCursor() {}
    virtual int SetSkin(ImageDateTimeStyle* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void EnableWindow(int /*enable*/) {}
    virtual void GetWindowRect(tagRECT* /*out*/) {}
    virtual int GetTime(_SF_SYSTEMTIME* /*out*/) const { return 0; }
    virtual int GetDate(_SF_SYSTEMTIME* /*out*/) const { return 0; }
    virtual int SetTime(_SF_SYSTEMTIME* /*time*/) { return 0; }
    virtual int SetDate(_SF_SYSTEMTIME* /*date*/) { return 0; }
    virtual void SetOriginStyle(int /*origin*/) {}
    virtual void SetDateRange(_SF_SYSTEMTIME* const& /*minimum*/, _SF_SYSTEMTIME* const& /*maximum*/) {}
};

class SF_API CSFMonthCalCtrl {
    SF_CONTROL_SINK(CSFMonthCalCtrl, ISFMonthCalCtrlEvent)
    explicit CSFMonthCalCtrl(ISFMonthCalCtrlEvent* sink) : m_pSink(sink) {}

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) { return 0; }
    virtual void SetCursor() {}
    virtual int SetSkin(ImageMonthCalStyle* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void GetClientRect(tagRECT* /*out*/) {}
    virtual int GetCurSel(_SF_SYSTEMTIME* /*out*/) const { return 0; }
    virtual int GetToday(_SF_SYSTEMTIME* /*out*/) const { return 0; }
    virtual int SetCurSel(_SF_SYSTEMTIME* /*date*/) { return 0; }
    virtual void SetToday(_SF_SYSTEMTIME* /*date*/) {}
};

class SF_API CSFTabCtrl {
    SF_CONTROL_SINK(CSFTabCtrl, ISFTabCtrlEvent)
    explicit CSFTabCtrl(ISFTabCtrlEvent* sink) : m_pSink(sink) {}

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) { return 0; }
    virtual void SetCursor() {}
    virtual int SetSkin() { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual int GetCurSel() const { return 0; }
    virtual DWORD GetExtendedStyle() { return 0; }
    virtual int GetItemCount() const { return 0; }
    virtual int SetCurSel(int /*index*/) { return 0; }
    virtual DWORD SetExtendedStyle(DWORD /*mask*/, DWORD /*style*/) { return 0; }
    virtual int DeleteAllItems() { return 0; }
    virtual int DeleteItem(int /*index*/) { return 0; }
    virtual LONG InsertItem(int /*index*/, const wchar_t* /*text*/) { return 0; }
};

#undef SF_CONTROL_SINK
