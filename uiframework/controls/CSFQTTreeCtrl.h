// The framework's tree control: one column of text items with optional check boxes, a
// stored 32-bit value, a tool tip, a front icon, an optional back icon and a highlight
// colour. A check box clicked by the user carries its state down to every descendant
// and up to the ancestors whose children then all agree. Item handles crossing the
// interface are the items themselves; TVI_ROOT and TVI_LAST are the reserved ones.
#pragma once

#include <map>

#include <QColor>
#include <QPixmap>
#include <QTreeWidget>

#include "interfaces/SFListTreeInterfaces.h"
#include "interfaces/SFTreeCtrlStyle.h"

class CSFQTTreeCtrl : public QTreeWidget, public CSFTreeCtrl {
    Q_OBJECT
public:
    explicit CSFQTTreeCtrl(ISFTreeCtrlEvent* sink);
    ~CSFQTTreeCtrl() override;

    int Create(DWORD style, const tagRECT& rect, void* parent, UINT id, int checkable) override;
    void SetCursor() override {}
    int SetSkin(UITreeCtrlStyle* style) override;
    void ShowWindow(int show) override { setVisible(show != 0); }
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override { setGeometry(x, y, w, h); }
    void* GetChildItem(void* item) const override;
    UINT GetCount() const override;
    UINT GetChildrenCount(void* item) const override;
    void* GetImageList(UINT) const override { return nullptr; }
    DWORD GetItemData(void* item) const override;
    int GetTreeItemText(void* item, wchar_t* buffer, int size) override;
    void* GetNextItem(void*, UINT) const override { return nullptr; }
    void* GetNextSiblingItem(void* item) const override;
    void* GetParentItem(void* item) const override;
    void* GetPrevSiblingItem(void* item) const override;
    void* GetRootItem() const override { return topLevelItem(0); }
    void ExpandTreeItem(void* item, UINT code) override;
    void* FindChildItem(const wchar_t* text, void* parent) const override;
    void* SetImageList(void*, int) override { return nullptr; }
    int SetItemData(void* item, DWORD value) override;
    int DeleteAllItems() override;
    void SetItemImage(void*, int, int) override {}
    int GetItemImage(void*, int&, int&) const override { return 1; }
    int DeleteItem(void* item) override;
    void* InsertItem(const wchar_t* text, void* parent, void* insertAfter) override;
    UINT GetItemState(void* item, UINT mask) const override;
    int SetCheck(void* item, int check) override;
    int GetCheck(void* item) const override;
    void SetItemHilight(void* item, int on) override;
    int IsItemHilight(void* item) override;
    int IsAnyChildItemHilight(void* item) override;
    void SetAllItemCheck(int check) override;
    int IsAllItemCheck() override;
    int ItemHasChildren(void* item) const override;
    int SetItemIcon(void* item, const wchar_t* image) override;
    int SetItemIcon(DWORD value, int on) override;
    void GetClientRect(tagRECT* out) override;
    void SetEnable(int enable) override;
    void SetUserCheckable(int on) override;
    void SetItemUserCheckable(void* item, int on) override;
    void SetToolTipText(void* item, const wchar_t* text) override;
    void SetObjectName(const wchar_t* name) override;
    void SetItemIconBack(void* item, const wchar_t* image) override;
    void ExpangAll() override { expandAll(); }

    // Width of the strip at the left of a row that counts as the item's check box.
    static constexpr int kCheckZoneWidth = 20;

public slots:
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnItemClick(QTreeWidgetItem* item, int column);
    void OnCurItemChanged(QTreeWidgetItem*, QTreeWidgetItem*) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Silence;

    void Listen();
    void StopListening();
    // The item behind a handle; null for null and for the reserved handles.
    static QTreeWidgetItem* ItemOf(void* handle);
    // The item, or the first top-level item for TVI_ROOT.
    QTreeWidgetItem* ItemOrFirst(void* handle) const;
    void RemoveItem(QTreeWidgetItem* item);
    void PropagateDown(QTreeWidgetItem* item, bool checked);
    void PropagateUp(QTreeWidgetItem* item, bool checked);

    int32_t m_id = -1;
    bool m_checkable = true;
    bool m_swallowNextChange = false;
    QTreeWidgetItem* m_checkZoneItem = nullptr;
    QColor m_textColor = Qt::white;
    QColor m_hilightColor = QColor(0, 255, 0);
    QPixmap m_onImage;
    QPixmap m_offImage;
    std::map<QTreeWidgetItem*, QColor> m_hilighted;
};
