// Toolkit-neutral interfaces of the framework's list control and tree control. The
// default bodies do nothing and answer 0 or null unless noted. Records taken by value
// are the callee's own copies.
#pragma once

#include <cstdint>
#include <set>

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFGeometry.h"
#include "interfaces/SFListColumnRoles.h"
#include "interfaces/SFSkinRecords.h"

class SF_API CSFListCtrl {
public:
    explicit CSFListCtrl(ISFListCtrlEvent* sink) : m_pSink(sink) {}
    CSFListCtrl(const CSFListCtrl&) = default;
    CSFListCtrl& operator=(const CSFListCtrl&) = default;
    virtual ~CSFListCtrl() = default;

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/, bool /*flag*/) {
        return 0;
    }
    virtual void SetCursor() {}
    virtual int SetSkin(ListCtrlStyle* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual int GetCheck(int /*row*/) const { return 0; }
    virtual int GetColumn(int /*column*/, void* /*out*/) const { return 0; }
    virtual int GetItemCount() const { return 0; }
    virtual DWORD GetItemData(int /*row*/) const { return 0; }
    virtual int GetItemText(int /*row*/, int /*column*/, wchar_t* /*buffer*/, int /*size*/) const { return 0; }
    virtual void* GetFirstSelectedItemPosition() const { return nullptr; }
    virtual int GetNextSelectedItem(void*& /*position*/) const { return 0; }
    virtual DWORD GetExtendedStyle() { return 0; }
    virtual int SetCheck(int /*row*/, int /*check*/) { return 0; }
    virtual int SetItemData(int /*row*/, DWORD /*value*/) { return 0; }
    virtual int SetItemText(int /*row*/, int /*column*/, const wchar_t* /*text*/) { return 0; }
    virtual int SubItemHitTest(void* /*info*/) { return 0; }
    virtual int InsertColumn(int /*column*/, const wchar_t* /*heading*/, int /*hidden*/, int /*format*/,
                             int /*width*/) {
        return 0;
    }
    virtual int InsertColumnCheck(int /*column*/, ImageRadioBox /*style*/) { return 0; }
    virtual int InsertItem(int /*row*/, const wchar_t* /*text*/) { return 0; }
    virtual DWORD SetExtendedStyle(DWORD /*style*/) { return 0; }
    virtual int DeleteAllItems() { return 0; }
    virtual void DeleteSelectedItems(std::set<int>& /*rows*/) {}
    virtual void SetItemSelected(int* /*rows*/, int /*count*/, bool /*select*/) {}
    virtual int SetColumnWidth(int /*column*/, int /*width*/) { return 0; }
    virtual void SetColumnTextAlign(int /*column*/, UINT /*format*/) {}
    virtual void SetItemWidget(int /*row*/, int /*column*/, const wchar_t* /*tip1*/, const wchar_t* /*tip2*/,
                               const wchar_t* /*tip3*/, ImageButtonStyle /*style1*/, ImageButtonStyle /*style2*/,
                               ImageButtonStyle /*style3*/) {}
    virtual void SetItemProgress(int /*row*/, int /*column*/, UINT /*id*/, ImageProgressCtrlStyle /*style*/) {}
    virtual void SetItemCheckWidget(int /*row*/, int /*column*/, ImageRadioBox /*style*/) {}
    virtual void SetItemIcon(int /*row*/, int /*column*/, const wchar_t* /*image*/) {}
    virtual void SetObjectName(const wchar_t* /*name*/) {}
    virtual void SetHorizontalHeaderVisible(int /*show*/) {}
    virtual void ScrollToBottom() {}
    virtual void SetToolTipText(int /*row*/, int /*column*/, const wchar_t* /*text*/) {}
    virtual void SetShowGrid(int /*show*/) {}
    virtual void SetColumnHeaderText(int /*column*/, const wchar_t* /*text*/) {}
    virtual void EnableWindow(int /*enable*/) {}
    virtual void SetSelectionStyle(UINT /*mode*/) {}
    virtual void EditorMode(int /*column*/) {}
    virtual int IsSelected(int /*row*/) { return 1; }
    virtual int IsCheck(int /*row*/) { return 0; }
    virtual void GetSelectRow(std::set<int>& /*rows*/) {}
    virtual void SetHeaderSortEnable(int /*enable*/) {}
    virtual void SetColumnHidden(int /*column*/, bool /*hide*/) {}
    virtual void SetVerticalHeaderHide() {}
    virtual void SetSortIndicatorShown(int /*show*/) {}
    virtual void SetItemEditable(int /*row*/, int /*column*/) {}
    virtual void SetItemEdit(int /*row*/, int /*column*/) {}
    virtual void SetRowColor(int /*row*/) {}
    virtual void EmitHeadClickFun(int /*column*/) {}
    virtual void AddOperateBtn(int /*row*/, int /*column*/, const wchar_t* /*text*/, int /*id*/,
                               ImageButtonStyle /*style*/, int /*width*/, int /*height*/) {}
    virtual void SetBtnEnable(int /*row*/, bool /*enable*/) {}
    virtual void SetAllCheck(int /*check*/) {}
    virtual void SetItemShow(int /*row*/, int /*column*/, UINT /*id*/, bool /*show*/) {}
    virtual void SetProgress(int /*row*/, int /*position*/) {}
    virtual void SetItemPicture(int /*row*/, int /*column*/, const wchar_t* /*image*/) {}
    virtual void DeleteCheckedRows(std::set<int>& /*rows*/) {}
    virtual void AddOneOperateBtn(int /*row*/, int /*column*/, int /*id*/, const wchar_t* /*tip*/,
                                  ImageButtonStyle /*style*/, int /*width*/, int /*height*/, int /*x*/) {}
    virtual void DeleteOneOperateBtn(int /*row*/, int /*column*/, UINT /*id*/) {}
    // The page's column layout; until it is given the list keeps the default roles.
    virtual void SetColumnRoles(const SFListColumnRoles& /*roles*/) {}

protected:
    ISFListCtrlEvent* m_pSink;
};

// Reserved tree item handles: the invisible root above the top-level items, and, as the
// insertion point, the place after the last item.
inline void* const TVI_ROOT = reinterpret_cast<void*>(uintptr_t{0xFFFF0000});
inline void* const TVI_LAST = reinterpret_cast<void*>(uintptr_t{0xFFFF0002});

class SF_API CSFTreeCtrl {
public:
    explicit CSFTreeCtrl(ISFTreeCtrlEvent* sink) : m_pSink(sink) {}
    CSFTreeCtrl(const CSFTreeCtrl&) = default;
    CSFTreeCtrl& operator=(const CSFTreeCtrl&) = default;
    virtual ~CSFTreeCtrl() = default;

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/, int /*checkable*/) {
        return 0;
    }
    virtual void SetCursor() {}
    virtual int SetSkin(UITreeCtrlStyle* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void* GetChildItem(void* /*item*/) const { return nullptr; }
    virtual UINT GetCount() const { return 0; }
    virtual UINT GetChildrenCount(void* /*item*/) const { return 0; }
    virtual void* GetImageList(UINT /*kind*/) const { return nullptr; }
    virtual DWORD GetItemData(void* /*item*/) const { return 0; }
    virtual int GetTreeItemText(void* /*item*/, wchar_t* /*buffer*/, int /*size*/) { return 0; }
    virtual void* GetNextItem(void* /*item*/, UINT /*code*/) const { return nullptr; }
    virtual void* GetNextSiblingItem(void* /*item*/) const { return nullptr; }
    virtual void* GetParentItem(void* /*item*/) const { return nullptr; }
    virtual void* GetPrevSiblingItem(void* /*item*/) const { return nullptr; }
    virtual void* GetRootItem() const { return nullptr; }
    virtual void ExpandTreeItem(void* /*item*/, UINT /*code*/) {}
    virtual void* FindChildItem(const wchar_t* /*text*/, void* /*parent*/) const { return nullptr; }
    virtual void* SetImageList(void* /*list*/, int /*kind*/) { return nullptr; }
    virtual int SetItemData(void* /*item*/, DWORD /*value*/) { return 0; }
    virtual int DeleteAllItems() { return 0; }
    virtual void SetItemImage(void* /*item*/, int /*image*/, int /*selectedImage*/) {}
    virtual int GetItemImage(void* /*item*/, int& /*image*/, int& /*selectedImage*/) const { return 0; }
    virtual int DeleteItem(void* /*item*/) { return 0; }
    virtual void* InsertItem(const wchar_t* /*text*/, void* /*parent*/, void* /*insertAfter*/) { return nullptr; }
    virtual UINT GetItemState(void* /*item*/, UINT /*mask*/) const { return 0; }
    virtual int SetCheck(void* /*item*/, int /*check*/) { return 0; }
    virtual int GetCheck(void* /*item*/) const { return 0; }
    virtual void SetItemHilight(void* /*item*/, int /*on*/) {}
    virtual int IsItemHilight(void* /*item*/) { return 0; }
    virtual int IsAnyChildItemHilight(void* /*item*/) { return 0; }
    virtual void SetAllItemCheck(int /*check*/) {}
    virtual int IsAllItemCheck() { return 0; }
    virtual int ItemHasChildren(void* /*item*/) const { return 0; }
    virtual int SetItemIcon(void* /*item*/, const wchar_t* /*image*/) { return 0; }
    virtual int SetItemIcon(DWORD /*value*/, int /*on*/) { return 0; }
    virtual void GetClientRect(tagRECT* /*out*/) {}
    virtual void SetEnable(int /*enable*/) {}
    virtual void SetUserCheckable(int /*on*/) {}
    virtual void SetItemUserCheckable(void* /*item*/, int /*on*/) {}
    virtual void SetToolTipText(void* /*item*/, const wchar_t* /*text*/) {}
    virtual void SetObjectName(const wchar_t* /*name*/) {}
    virtual void SetItemIconBack(void* /*item*/, const wchar_t* /*image*/) {}
    virtual void ExpangAll() {}

protected:
    ISFTreeCtrlEvent* m_pSink;
};
