/*
 * Implements CSFTreeCtrl on a one-column QTreeWidget whose item pointers are the handles given to
 * the application, with TVI_ROOT and TVI_LAST as markers that ItemOf maps to null. Three tree
 * signals are connected to slots that call the sink, and several operations hold a Silence so
 * their own changes do not come back as events. Check boxes work in two steps: mouseReleaseEvent
 * records a release in the check zone, then the itemClicked that the base release emits lets
 * OnItemClick push the new state down to descendants and up to ancestors.
 */
#include "controls/CSFQTTreeCtrl.h"

#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;
// Returned by GetItemData for the root, last and null handles.
constexpr DWORD kNoItemData = 0xFFFFFFFF;

Qt::CheckState StateFor(bool checked) { return checked ? Qt::Checked : Qt::Unchecked; }

QPixmap SkinImage(const QString& name) { return QPixmap(SFQTGetSkinPath() + name); }

// Applies f to item and to every descendant, parents before their children.
template <class F>
void ForEachInSubtree(QTreeWidgetItem* item, const F& f) {
    f(item);
    for (int i = 0; i < item->childCount(); ++i) ForEachInSubtree(item->child(i), f);
}
}  // namespace

// Keeps the tree's own changes from reaching the sink while an operation runs: the
// connections come back when the operation ends, on every path.
class CSFQTTreeCtrl::Silence {
public:
    // Each Listen connects again, and Qt allows duplicate connections, so a Silence must not be
    // nested in another: the inner one would reconnect while the outer still runs, and the outer's
    // end would connect a second time.
    explicit Silence(CSFQTTreeCtrl* tree) : m_tree(tree) { m_tree->StopListening(); }
    ~Silence() { m_tree->Listen(); }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    CSFQTTreeCtrl* m_tree;
};

CSFQTTreeCtrl::CSFQTTreeCtrl(ISFTreeCtrlEvent* sink) : QTreeWidget(nullptr), CSFTreeCtrl(sink) {
    setColumnCount(1);
    header()->hide();
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // Click focus only, so tabbing does not reach the tree.
    setFocusPolicy(Qt::ClickFocus);
    setAnimated(true);
    // Icons in every row are shown at up to 50 by 50 pixels.
    setIconSize(QSize(50, 50));
    setMouseTracking(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    Listen();
}

// The items die with the base class, after this part is gone: nothing may call back.
CSFQTTreeCtrl::~CSFQTTreeCtrl() { StopListening(); }

void CSFQTTreeCtrl::Listen() {
    connect(this, &QTreeWidget::itemChanged, this, &CSFQTTreeCtrl::OnItemChanged);
    connect(this, &QTreeWidget::itemClicked, this, &CSFQTTreeCtrl::OnItemClick);
    connect(this, &QTreeWidget::currentItemChanged, this, &CSFQTTreeCtrl::OnCurItemChanged);
}

void CSFQTTreeCtrl::StopListening() {
    disconnect(this, &QTreeWidget::itemChanged, this, &CSFQTTreeCtrl::OnItemChanged);
    disconnect(this, &QTreeWidget::itemClicked, this, &CSFQTTreeCtrl::OnItemClick);
    disconnect(this, &QTreeWidget::currentItemChanged, this, &CSFQTTreeCtrl::OnCurItemChanged);
}

QTreeWidgetItem* CSFQTTreeCtrl::ItemOf(void* handle) {
    // Any other value, null included, is taken as an item pointer returned by InsertItem.
    if (handle == TVI_ROOT || handle == TVI_LAST) return nullptr;
    return static_cast<QTreeWidgetItem*>(handle);
}

QTreeWidgetItem* CSFQTTreeCtrl::ItemOrFirst(void* handle) const {
    // The root stands for the first top-level item, which is null when the tree is empty.
    return handle == TVI_ROOT ? topLevelItem(0) : ItemOf(handle);
}

int CSFQTTreeCtrl::Create(DWORD style, const tagRECT& rect, void* parent, UINT id, int checkable) {
    setParent(static_cast<QWidget*>(parent));
    // Right and bottom are exclusive here, while MoveWindow takes them as inclusive.
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Checkability applies to items inserted afterwards; existing items keep their flags.
    m_checkable = checkable != 0;
    m_id = static_cast<int32_t>(id);
    setVisible((style & kWsVisible) != 0);
    return 1;
}

int CSFQTTreeCtrl::SetSkin(UITreeCtrlStyle* style) {
    if (style == nullptr) return 0;
    // Items already inserted keep their text colour; the colours and on/off images apply from here
    // on.
    m_textColor = SFQTParseColor(style->textColor.c_str());
    m_hilightColor = SFQTParseColor(style->hilightColor.c_str());
    m_onImage = SkinImage(SFQTWideToQString(style->onImage.c_str()));
    m_offImage = SkinImage(SFQTWideToQString(style->offImage.c_str()));
    return 1;
}

void CSFQTTreeCtrl::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    setGeometry(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void* CSFQTTreeCtrl::GetChildItem(void* item) const {
    if (item == TVI_ROOT) return topLevelItem(0);
    QTreeWidgetItem* node = ItemOf(item);
    // QTreeWidgetItem::child returns null past the end, so a leaf gives null.
    return node != nullptr ? node->child(0) : nullptr;
}

UINT CSFQTTreeCtrl::GetCount() const {
    // Counts three levels only: top-level items, their children and their grandchildren. Example:
    // one top item with two children holding 3 and 0 grandchildren gives 1 + (1 + 3) + (1 + 0) =
    // 6.
    UINT count = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = topLevelItem(i);
        ++count;
        for (int j = 0; j < top->childCount(); ++j) count += 1 + static_cast<UINT>(top->child(j)->childCount());
    }
    return count;
}

UINT CSFQTTreeCtrl::GetChildrenCount(void* item) const {
    if (item == TVI_ROOT) return static_cast<UINT>(topLevelItemCount());
    const QTreeWidgetItem* node = ItemOf(item);
    return node != nullptr ? static_cast<UINT>(node->childCount()) : 0;
}

DWORD CSFQTTreeCtrl::GetItemData(void* item) const {
    const QTreeWidgetItem* node = ItemOf(item);
    // An item whose data was never set yields 0, since an empty QVariant converts to 0.
    return node != nullptr ? node->data(0, Qt::UserRole).toUInt() : kNoItemData;
}

int CSFQTTreeCtrl::GetTreeItemText(void* item, wchar_t* buffer, int size) {
    // The root handle reads the first top-level item's text, with -1 when there is no such item.
    const QTreeWidgetItem* node = ItemOrFirst(item);
    if (node == nullptr) return -1;
    return SFQTCopyWideText(node->text(0), buffer, size);
}

void* CSFQTTreeCtrl::GetNextSiblingItem(void* item) const {
    QTreeWidgetItem* node = ItemOf(item);
    // Items of another tree, or removed ones, have no siblings here; past the last sibling,
    // child() and topLevelItem() return null.
    if (node == nullptr || node->treeWidget() != this) return nullptr;
    if (QTreeWidgetItem* parent = node->parent()) return parent->child(parent->indexOfChild(node) + 1);
    return topLevelItem(indexOfTopLevelItem(node) + 1);
}

void* CSFQTTreeCtrl::GetParentItem(void* item) const {
    const QTreeWidgetItem* node = ItemOf(item);
    // A top-level item yields null, not TVI_ROOT.
    return node != nullptr ? node->parent() : nullptr;
}

void* CSFQTTreeCtrl::GetPrevSiblingItem(void* item) const {
    QTreeWidgetItem* node = ItemOf(item);
    if (node == nullptr || node->treeWidget() != this) return nullptr;
    if (QTreeWidgetItem* parent = node->parent()) {
        const int index = parent->indexOfChild(node);
        return index > 0 ? parent->child(index - 1) : nullptr;
    }
    const int index = indexOfTopLevelItem(node);
    return index > 0 ? topLevelItem(index - 1) : nullptr;
}

void CSFQTTreeCtrl::ExpandTreeItem(void* item, UINT code) {
    QTreeWidgetItem* node = ItemOf(item);
    if (node == nullptr || node->treeWidget() == nullptr) return;
    // Any nonzero code expands and zero collapses.
    node->setExpanded(code != 0);
}

void* CSFQTTreeCtrl::FindChildItem(const wchar_t* text, void* parent) const {
    if (parent == nullptr) return nullptr;
    const QString wanted = SFQTWideToQString(text);
    if (parent == TVI_ROOT) {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            // Matches the whole text exactly and case-sensitively, and the first match in order
            // wins.
            if (topLevelItem(i)->text(0) == wanted) return topLevelItem(i);
        }
        return nullptr;
    }
    const QTreeWidgetItem* node = ItemOf(parent);
    if (node == nullptr) return nullptr;
    // Children and grandchildren only, each child before its own children.
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        if (child->text(0) == wanted) return child;
        for (int j = 0; j < child->childCount(); ++j) {
            if (child->child(j)->text(0) == wanted) return child->child(j);
        }
    }
    return nullptr;
}

int CSFQTTreeCtrl::SetItemData(void* item, DWORD value) {
    QTreeWidgetItem* node = ItemOf(item);
    if (node == nullptr) return 0;
    node->setData(0, Qt::UserRole, static_cast<uint>(value));
    return 1;
}

// Children go first, so each descendant is also dropped from m_hilighted and m_checkZoneItem
// before it is deleted.
void CSFQTTreeCtrl::RemoveItem(QTreeWidgetItem* item) {
    while (item->childCount() > 0) RemoveItem(item->child(0));
    if (QTreeWidgetItem* parent = item->parent()) {
        parent->removeChild(item);
    } else {
        // The caller must make sure a top-level item belongs to this tree.
        takeTopLevelItem(indexOfTopLevelItem(item));
    }
    m_hilighted.erase(item);
    // A later item may reuse the address: it must not pass for the clicked one.
    if (m_checkZoneItem == item) m_checkZoneItem = nullptr;
    delete item;
}

// Unlike DeleteItem, this runs without a Silence, so the signals that the removal emits reach the
// slots.
int CSFQTTreeCtrl::DeleteAllItems() {
    while (topLevelItemCount() > 0) RemoveItem(topLevelItem(0));
    m_hilighted.clear();
    return 1;
}

int CSFQTTreeCtrl::DeleteItem(void* item) {
    QTreeWidgetItem* node = ItemOf(item);
    if (node == nullptr || node->treeWidget() != this) return 0;
    // Held over the whole removal, so the current-item and item changes it causes do not reach the
    // sink.
    Silence silence(this);
    RemoveItem(node);
    return 1;
}

void* CSFQTTreeCtrl::InsertItem(const wchar_t* text, void* parent, void* insertAfter) {
    // A null parent inserts nothing and returns null.
    if (parent == nullptr) return nullptr;
    Silence silence(this);
    auto* item = new QTreeWidgetItem;
    if (m_checkable) {
        item->setCheckState(0, Qt::Unchecked);
    } else {
        // Without a check state no box is drawn, and clearing the flag also keeps clicks from
        // setting one.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
    item->setText(0, SFQTWideToQString(text));
    const auto* after = static_cast<const QTreeWidgetItem*>(insertAfter);
    if (parent == TVI_ROOT) {
        if (insertAfter == TVI_LAST) {
            addTopLevelItem(item);
        } else {
            // Inserted right after the given item; an item not found among the top-level items
            // gives index -1, so the new item goes first.
            insertTopLevelItem(indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(after)) + 1, item);
        }
    } else {
        auto* node = static_cast<QTreeWidgetItem*>(parent);
        if (insertAfter == TVI_LAST) {
            node->addChild(item);
        } else {
            // The same rule applies under a parent: the new item goes after the given child, or
            // first when that item is not one of its children.
            node->insertChild(node->indexOfChild(const_cast<QTreeWidgetItem*>(after)) + 1, item);
        }
    }
    // Set after insertion while the Silence still holds, so the change the tree reports stays away
    // from the sink.
    item->setForeground(0, m_textColor);
    return item;
}

UINT CSFQTTreeCtrl::GetItemState(void* item, UINT) const {
    const QTreeWidgetItem* node = ItemOf(item);
    // All bits set for the root, last and null handles, 0 for a detached item, and otherwise only
    // the selection bit, whatever the mask.
    if (node == nullptr) return static_cast<UINT>(-1);
    if (node->treeWidget() == nullptr) return 0;
    return node->isSelected() ? 1 : 0;
}

int CSFQTTreeCtrl::SetCheck(void* item, int check) {
    QTreeWidgetItem* node = ItemOf(item);
    if (node == nullptr) return 0;
    Silence silence(this);
    // In a tree without check boxes nothing changes, but success is still returned.
    if (m_checkable) node->setCheckState(0, StateFor(check != 0));
    return 1;
}

int CSFQTTreeCtrl::GetCheck(void* item) const {
    const QTreeWidgetItem* node = ItemOf(item);
    // A partly checked item counts as checked.
    return node != nullptr && node->checkState(0) != Qt::Unchecked ? 1 : 0;
}

void CSFQTTreeCtrl::SetItemHilight(void* item, int on) {
    QTreeWidgetItem* node = ItemOf(item);
    if (node == nullptr) return;
    Silence silence(this);
    if (on != 0) {
        node->setForeground(0, m_hilightColor);
        m_hilighted[node] = m_hilightColor;
        // Highlighting also scrolls the item into view, and the colour is kept in m_hilighted for
        // IsItemHilight.
        scrollToItem(node);
    } else {
        node->setForeground(0, m_textColor);
        m_hilighted.erase(node);
    }
}

int CSFQTTreeCtrl::IsItemHilight(void* item) {
    QTreeWidgetItem* node = ItemOf(item);
    return node != nullptr && m_hilighted.count(node) != 0 ? 1 : 0;
}

int CSFQTTreeCtrl::IsAnyChildItemHilight(void* item) {
    if (item == TVI_ROOT) {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            if (m_hilighted.count(topLevelItem(i)) != 0) return 1;
        }
        return 0;
    }
    const QTreeWidgetItem* node = ItemOf(item);
    if (node == nullptr) return 0;
    // Direct children only.
    for (int i = 0; i < node->childCount(); ++i) {
        if (m_hilighted.count(node->child(i)) != 0) return 1;
    }
    return 0;
}

void CSFQTTreeCtrl::SetAllItemCheck(int check) {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        // Not silenced, so each state change reaches OnItemChanged and so the sink.
        ForEachInSubtree(topLevelItem(i),
                         [check](QTreeWidgetItem* item) { item->setCheckState(0, StateFor(check != 0)); });
    }
}

int CSFQTTreeCtrl::IsAllItemCheck() {
    // An empty tree is not all checked; only top-level items are tested, and partly checked ones
    // pass.
    if (topLevelItemCount() == 0) return 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->checkState(0) == Qt::Unchecked) return 0;
    }
    return 1;
}

int CSFQTTreeCtrl::ItemHasChildren(void* item) const {
    // Returns the count, not just whether there are children.
    if (item == TVI_ROOT) return topLevelItemCount();
    const QTreeWidgetItem* node = ItemOf(item);
    return node != nullptr ? node->childCount() : 0;
}

int CSFQTTreeCtrl::SetItemIcon(void* item, const wchar_t* image) {
    QTreeWidgetItem* node = ItemOf(item);
    if (node == nullptr) return 0;
    const QString name = image != nullptr ? QString::fromWCharArray(image) : QString();
    node->setIcon(0, QIcon(SkinImage(name)));
    return 1;
}

int CSFQTTreeCtrl::SetItemIcon(DWORD value, int on) {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = topLevelItem(i);
        QTreeWidgetItem* found = nullptr;
        if (top->data(0, Qt::UserRole).toUInt() == value) found = top;
        // Searches each top-level item and then its direct children before moving to the next
        // top-level item; only the first match gets the on or off image from SetSkin, and 0 means
        // nothing matched.
        for (int j = 0; found == nullptr && j < top->childCount(); ++j) {
            if (top->child(j)->data(0, Qt::UserRole).toUInt() == value) found = top->child(j);
        }
        if (found != nullptr) {
            found->setIcon(0, QIcon(on != 0 ? m_onImage : m_offImage));
            return 1;
        }
    }
    return 0;
}

// Right and bottom are inclusive: width 200 gives right 199.
void CSFQTTreeCtrl::GetClientRect(tagRECT* out) {
    if (out == nullptr) return;
    *out = tagRECT{0, 0, width() - 1, height() - 1};
}

void CSFQTTreeCtrl::SetEnable(int enable) {
    setEnabled(enable != 0);
    // Focus is taken only for a value of exactly 1.
    if (enable == 1) setFocus();
}

void CSFQTTreeCtrl::SetUserCheckable(int on) {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        // Reaches every item at every depth.
        ForEachInSubtree(topLevelItem(i), [this, on](QTreeWidgetItem* item) { SetItemUserCheckable(item, on); });
    }
}

void CSFQTTreeCtrl::SetItemUserCheckable(void* item, int on) {
    QTreeWidgetItem* node = ItemOf(item);
    if (node == nullptr) return;
    // The flag change itself is reported by the tree as an item change: not a check change.
    m_swallowNextChange = true;
    node->setFlags(on != 0 ? node->flags() | Qt::ItemIsUserCheckable : node->flags() & ~Qt::ItemIsUserCheckable);
}

void CSFQTTreeCtrl::SetToolTipText(void* item, const wchar_t* text) {
    QTreeWidgetItem* node = ItemOf(item);
    if (node != nullptr) node->setToolTip(0, SFQTWideToQString(text));
}

void CSFQTTreeCtrl::SetObjectName(const wchar_t* name) { setObjectName(SFQTWideToQString(name)); }

void CSFQTTreeCtrl::SetItemIconBack(void* item, const wchar_t* image) {
    QTreeWidgetItem* node = ItemOf(item);
    if (node == nullptr) return;
    const QPixmap icon = SkinImage(SFQTWideToQString(image));
    if (icon.isNull()) return;
    // The back icon lives in column 1, so a second column is added on first use.
    if (columnCount() < 2) setColumnCount(2);
    node->setIcon(1, QIcon(icon));
}

void CSFQTTreeCtrl::OnItemChanged(QTreeWidgetItem* item, int) {
    // Any change the tree reports, text or icon included, reaches the sink as a check change with
    // the item's current state, and only a fully checked item reports 1.
    if (m_pSink != nullptr && !m_swallowNextChange) {
        m_pSink->OnItemCheckStateChanged(item, item->checkState(0) == Qt::Checked ? 1 : 0);
    } else {
        // Clears the swallow flag on the swallowed change, and also whenever there is no sink.
        m_swallowNextChange = false;
    }
}

void CSFQTTreeCtrl::OnItemClick(QTreeWidgetItem* item, int) {
    // mouseReleaseEvent records m_checkZoneItem before calling the base release, which toggles the
    // box and then emits itemClicked, so the state read here is already the new one.
    if (item != nullptr && item == m_checkZoneItem) {
        const bool checked = item->checkState(0) == Qt::Checked;
        // Propagation runs unsilenced, so each item it changes goes to the sink through
        // OnItemChanged, and a check-zone click is not reported as an item click.
        PropagateDown(item, checked);
        PropagateUp(item, checked);
        return;
    }
    if (m_pSink != nullptr) m_pSink->OnItemClick(item, 0);
}

void CSFQTTreeCtrl::PropagateDown(QTreeWidgetItem* item, bool checked) {
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        const bool isChecked = child->checkState(0) == Qt::Checked;
        // Only differing states are set, but the walk always continues to every depth.
        if (checked != isChecked) child->setCheckState(0, StateFor(checked));
        PropagateDown(child, checked);
    }
}

void CSFQTTreeCtrl::PropagateUp(QTreeWidgetItem* item, bool checked) {
    // Walks up the ancestors and stops at the first top-level item. Unchecking clears every
    // checked ancestor and stops at the first unchecked one. Checking ticks a parent only when all
    // its other children are checked, then goes on. Example: checking the last unchecked of three
    // children ticks their parent, and also the grandparent if the parent's siblings are all
    // checked.
    while (item != topLevelItem(0)) {
        QTreeWidgetItem* parent = item->parent();
        if (parent == nullptr) return;
        if (parent->checkState(0) == Qt::Checked) {
            if (checked) return;
            parent->setCheckState(0, Qt::Unchecked);
        } else {
            if (!checked) return;
            for (int i = 0; i < parent->childCount(); ++i) {
                const QTreeWidgetItem* sibling = parent->child(i);
                if (sibling != item && sibling->checkState(0) != Qt::Checked) return;
            }
            parent->setCheckState(0, Qt::Checked);
        }
        item = parent;
    }
}

void CSFQTTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    QTreeWidgetItem* item = event->button() == Qt::LeftButton ? itemAt(point) : nullptr;
    if (item != nullptr) {
        const QRect row = visualItemRect(item);
        const bool userCheckable = (item->flags() & Qt::ItemIsUserCheckable) != 0;
        // The check zone is the first kCheckZoneWidth pixels of the row. The sink hears of a zone
        // click even on an item that cannot be checked, with 0 as its flag, but only checkable
        // items are recorded for OnItemClick.
        if (point.x() >= row.left() && point.x() <= row.left() + kCheckZoneWidth && row.contains(point)) {
            if (userCheckable) m_checkZoneItem = item;
            if (m_pSink != nullptr) m_pSink->OnItemCheckBoxClick(item, userCheckable ? 1 : 0);
        }
        const bool rightOfZone = point.x() >= row.left() + kCheckZoneWidth && row.contains(point);
        // A child item with an icon in column 1 sends OnItemDbClick to the sink on a single left
        // release right of the zone.
        if (!item->icon(1).isNull() && item->parent() != nullptr && rightOfZone && m_pSink != nullptr) {
            tagPOINT where{point.x(), point.y()};
            m_pSink->OnItemDbClick(item, where);
        }
    }
    // Called last, so the check toggle and the itemClicked it emits see m_checkZoneItem already
    // set.
    QTreeWidget::mouseReleaseEvent(event);
}

void CSFQTTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(point);
    if (item == nullptr) return;
    // Top-level items keep the base behaviour, which expands or collapses them; child items never
    // reach the base, so a double click does not expand them.
    if (item->parent() == nullptr) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QRect row = visualItemRect(item);
    if (point.x() >= row.left() + kCheckZoneWidth && row.contains(point) && m_pSink != nullptr) {
        tagPOINT where{point.x(), point.y()};
        m_pSink->OnItemDbClick(item, where);
    }
}

// Keys only reach the sink: the keyboard neither moves the current item nor ticks boxes.
void CSFQTTreeCtrl::keyPressEvent(QKeyEvent* event) {
    if (m_pSink != nullptr) {
        // The modifiers and key are passed as Qt values, not Windows codes.
        m_pSink->OnDlgKeyDown(static_cast<UINT>(event->modifiers().toInt()), static_cast<UINT>(event->key()));
    }
}
