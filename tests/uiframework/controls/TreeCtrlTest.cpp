#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "controls/CSFQTTreeCtrl.h"
#include "uiframework/SkinTestSupport.h"

namespace {

constexpr DWORD kVisible = 0x10000000;

std::string Name(void* item) { return static_cast<QTreeWidgetItem*>(item)->text(0).toStdString(); }

// Records every sink call as one line, items by their text.
class TreeSink : public ISFTreeCtrlEvent {
public:
    std::vector<std::string> calls;
    std::vector<tagPOINT> points;

    void OnItemDbClick(void* item, tagPOINT& point) override {
        calls.push_back("dbclick " + Name(item));
        points.push_back(point);
    }
    int OnItemClick(void* item, UINT flags) override {
        calls.push_back("click " + Name(item) + " " + std::to_string(flags));
        return 1;
    }
    void OnItemCheckStateChanged(void* item, int checked) override {
        calls.push_back("state " + Name(item) + " " + std::to_string(checked));
    }
    void OnItemCheckBoxClick(void* item, UINT flags) override {
        calls.push_back("box " + Name(item) + " " + std::to_string(flags));
    }
    void OnDlgKeyDown(UINT modifiers, UINT key) override {
        calls.push_back("key " + std::to_string(modifiers) + " " + std::to_string(key));
    }
};

class TreeFixture : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        top = std::make_unique<QWidget>();
        top->resize(320, 420);
        tree = new CSFQTTreeCtrl(&sink);
        ASSERT_EQ(tree->Create(kVisible, tagRECT{10, 10, 310, 410}, top.get(), 7, 1), 1);
        top->show();
    }
    void TearDown() override {
        top.reset();
        SkinTest::TearDown();
    }

    void* Add(const wchar_t* text, void* parent = TVI_ROOT, void* after = TVI_LAST) {
        return tree->InsertItem(text, parent, after);
    }
    std::wstring Text(void* item) {
        wchar_t buffer[64];
        return tree->GetTreeItemText(item, buffer, 64) < 0 ? L"<null>" : std::wstring(buffer);
    }
    std::vector<std::wstring> TopLevel() {
        std::vector<std::wstring> names;
        for (void* item = tree->GetRootItem(); item != nullptr; item = tree->GetNextSiblingItem(item)) {
            names.push_back(Text(item));
        }
        return names;
    }
    // A point in the viewport on the item's check box, or on its text right of the box.
    QPoint OnBox(void* item) {
        const QRect row = tree->visualItemRect(static_cast<QTreeWidgetItem*>(item));
        return QPoint(row.left() + 10, row.center().y());
    }
    QPoint OnText(void* item) {
        const QRect row = tree->visualItemRect(static_cast<QTreeWidgetItem*>(item));
        return QPoint(row.left() + CSFQTTreeCtrl::kCheckZoneWidth + 15, row.center().y());
    }
    // A user's double click is press, release, the double-click event and a release: this
    // sends the first three and keeps only what the double-click event reports.
    void DoubleClick(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QWidget* view = tree->viewport();
        SendMouse(view, QEvent::MouseButtonPress, at, button, button);
        SendMouse(view, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
        TakeCalls();
        SendMouse(view, QEvent::MouseButtonDblClick, at, button, button);
    }
    std::vector<std::string> TakeCalls() { return std::exchange(sink.calls, {}); }

    TreeSink sink;  // outlives the tree
    std::unique_ptr<QWidget> top;
    CSFQTTreeCtrl* tree = nullptr;  // owned by top
};

TEST_F(TreeFixture, InsertsWhereAskedAndWalksTheTree) {
    EXPECT_EQ(tree->geometry(), QRect(10, 10, 300, 400));
    EXPECT_EQ(Add(L"orphan", nullptr), nullptr);
    void* a = Add(L"A");
    void* b = Add(L"B");
    void* c = Add(L"C", TVI_ROOT, a);        // between A and B
    void* d = Add(L"D", TVI_ROOT, nullptr);  // not a top-level item: goes first
    EXPECT_EQ(TopLevel(), (std::vector<std::wstring>{L"D", L"A", L"C", L"B"}));
    EXPECT_EQ(tree->GetPrevSiblingItem(d), nullptr);
    EXPECT_EQ(tree->GetPrevSiblingItem(c), a);
    EXPECT_EQ(tree->GetNextSiblingItem(b), nullptr);

    void* a1 = Add(L"a1", a);
    void* a3 = Add(L"a3", a);
    void* a2 = Add(L"a2", a, a1);
    void* a2x = Add(L"a2x", a2);
    Add(L"a2xy", a2x);
    EXPECT_EQ(tree->GetChildItem(a), a1);
    EXPECT_EQ(tree->GetNextSiblingItem(a1), a2);
    EXPECT_EQ(tree->GetNextSiblingItem(a2), a3);
    EXPECT_EQ(tree->GetPrevSiblingItem(a1), nullptr);
    EXPECT_EQ(tree->GetParentItem(a2x), a2);
    EXPECT_EQ(tree->GetParentItem(a), nullptr);
    EXPECT_EQ(tree->GetChildItem(TVI_ROOT), d);
    EXPECT_EQ(tree->GetChildItem(b), nullptr);
    EXPECT_EQ(tree->GetChildItem(nullptr), nullptr);

    // Three levels are counted: the fourth (a2xy) is not.
    EXPECT_EQ(tree->GetCount(), 4u + 3u + 1u);
    EXPECT_EQ(tree->ItemHasChildren(a), 3);
    EXPECT_EQ(tree->ItemHasChildren(TVI_ROOT), 4);
    EXPECT_EQ(tree->ItemHasChildren(nullptr), 0);
    EXPECT_EQ(tree->GetChildrenCount(a), 3u);
    EXPECT_EQ(tree->GetChildrenCount(nullptr), 0u);

    // Search: top level only at the root, children and grandchildren below an item.
    EXPECT_EQ(tree->FindChildItem(L"C", TVI_ROOT), c);
    EXPECT_EQ(tree->FindChildItem(L"a1", TVI_ROOT), nullptr);
    EXPECT_EQ(tree->FindChildItem(L"a2", a), a2);
    EXPECT_EQ(tree->FindChildItem(L"a2x", a), a2x);
    EXPECT_EQ(tree->FindChildItem(L"a2xy", a), nullptr);
    EXPECT_EQ(tree->FindChildItem(L"A", nullptr), nullptr);

    EXPECT_EQ(Text(TVI_ROOT), L"D");
    EXPECT_EQ(Text(nullptr), L"<null>");
    void* wide = Add(L"Größe 第三");
    EXPECT_EQ(Text(wide), L"Größe 第三");
    // A short buffer gets what fits and its terminator, never more.
    wchar_t small[5];
    std::fill(std::begin(small), std::end(small), L'#');
    EXPECT_EQ(tree->GetTreeItemText(wide, small, 4), 8);
    EXPECT_EQ(std::wstring(small), L"Grö");
    EXPECT_EQ(small[4], L'#');

    tree->ExpandTreeItem(a, 1);
    EXPECT_TRUE(static_cast<QTreeWidgetItem*>(a)->isExpanded());
    tree->ExpandTreeItem(a, 0);
    EXPECT_FALSE(static_cast<QTreeWidgetItem*>(a)->isExpanded());
    tree->ExpandTreeItem(nullptr, 1);
    tree->ExpangAll();
    EXPECT_TRUE(static_cast<QTreeWidgetItem*>(a2x)->isExpanded());
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(TreeFixture, DataSelectionHighlightAndRemoval) {
    void* a = Add(L"A");
    void* a1 = Add(L"a1", a);
    void* a1x = Add(L"a1x", a1);
    void* b = Add(L"B");
    EXPECT_EQ(tree->GetItemData(a1), 0u);
    EXPECT_EQ(tree->GetItemData(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(tree->SetItemData(nullptr, 5), 0);

    // A new value is reported as an item change carrying the unchanged check state; the
    // same value again is not.
    EXPECT_EQ(tree->SetItemData(a1, 0xDEADBEEF), 1);
    EXPECT_EQ(tree->GetItemData(a1), 0xDEADBEEFu);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"state a1 0"}));
    tree->SetItemData(a1, 0xDEADBEEF);
    EXPECT_TRUE(TakeCalls().empty());

    EXPECT_EQ(tree->GetItemState(nullptr, 0), 0xFFFFFFFFu);
    EXPECT_EQ(tree->GetItemState(b, 0), 0u);
    tree->setCurrentItem(static_cast<QTreeWidgetItem*>(b));
    EXPECT_EQ(tree->GetItemState(b, 2), 1u);

    tree->SetItemHilight(a1, 1);
    EXPECT_EQ(tree->IsItemHilight(a1), 1);
    EXPECT_EQ(static_cast<QTreeWidgetItem*>(a1)->foreground(0).color(), QColor(0, 255, 0));
    EXPECT_EQ(tree->IsAnyChildItemHilight(a), 1);
    EXPECT_EQ(tree->IsAnyChildItemHilight(TVI_ROOT), 0);
    EXPECT_EQ(tree->IsAnyChildItemHilight(nullptr), 0);
    tree->SetItemHilight(b, 1);
    EXPECT_EQ(tree->IsAnyChildItemHilight(TVI_ROOT), 1);
    tree->SetItemHilight(b, 0);
    EXPECT_EQ(tree->IsItemHilight(b), 0);
    EXPECT_EQ(static_cast<QTreeWidgetItem*>(b)->foreground(0).color(), QColor(Qt::white));
    EXPECT_TRUE(TakeCalls().empty());  // highlighting is silent

    // Removing an item removes its descendants and forgets its highlight.
    EXPECT_EQ(tree->DeleteItem(nullptr), 0);
    EXPECT_EQ(tree->DeleteItem(a1), 1);
    EXPECT_EQ(tree->ItemHasChildren(a), 0);
    EXPECT_EQ(tree->IsAnyChildItemHilight(a), 0);
    EXPECT_EQ(tree->GetCount(), 2u);
    (void)a1x;
    EXPECT_EQ(tree->DeleteAllItems(), 1);
    EXPECT_EQ(tree->GetRootItem(), nullptr);
    EXPECT_EQ(tree->GetCount(), 0u);
    // The connections survive: a later data change is reported again.
    void* c = Add(L"C");
    tree->SetItemData(c, 1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"state C 0"}));
}

TEST_F(TreeFixture, ProgrammaticChecks) {
    EXPECT_EQ(tree->IsAllItemCheck(), 0);  // empty tree
    void* a = Add(L"A");
    void* a1 = Add(L"a1", a);
    void* b = Add(L"B");
    void* b1 = Add(L"b1", b);
    EXPECT_EQ(tree->GetCheck(a), 0);
    EXPECT_EQ(tree->SetCheck(nullptr, 1), 0);
    EXPECT_EQ(tree->GetCheck(nullptr), 0);

    // SetCheck is silent and does not propagate.
    EXPECT_EQ(tree->SetCheck(a1, 1), 1);
    EXPECT_EQ(tree->GetCheck(a1), 1);
    EXPECT_EQ(tree->GetCheck(a), 0);
    EXPECT_TRUE(TakeCalls().empty());

    // SetAllItemCheck reports one change per item it changes.
    tree->SetAllItemCheck(1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"state A 1", "state B 1", "state b1 1"}));
    EXPECT_EQ(tree->IsAllItemCheck(), 1);
    tree->SetCheck(b1, 0);
    EXPECT_EQ(tree->IsAllItemCheck(), 1);  // only the top level counts
    tree->SetCheck(b, 0);
    EXPECT_EQ(tree->IsAllItemCheck(), 0);
    TakeCalls();

    // A user-checkable flag change is swallowed, not reported as a check change.
    tree->SetItemUserCheckable(a1, 0);
    EXPECT_FALSE(static_cast<QTreeWidgetItem*>(a1)->flags() & Qt::ItemIsUserCheckable);
    tree->SetUserCheckable(1);
    EXPECT_TRUE(static_cast<QTreeWidgetItem*>(a1)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(TakeCalls().empty());
    tree->SetCheck(a, 0);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(TreeFixture, AControlWithoutCheckBoxesKeepsItsItemsUncheckable) {
    auto* plain = new CSFQTTreeCtrl(&sink);
    plain->Create(kVisible, tagRECT{0, 0, 100, 100}, top.get(), 8, 0);
    void* item = plain->InsertItem(L"x", TVI_ROOT, TVI_LAST);
    EXPECT_FALSE(static_cast<QTreeWidgetItem*>(item)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(plain->SetCheck(item, 1), 1);
    EXPECT_EQ(plain->GetCheck(item), 0);
}

TEST_F(TreeFixture, ClickingACheckBoxCarriesTheStateDownAndUp) {
    void* p = Add(L"P");
    void* c1 = Add(L"c1", p);
    void* c2 = Add(L"c2", p);
    void* g1 = Add(L"g1", c1);
    void* g2 = Add(L"g2", c1);
    void* q = Add(L"Q");
    tree->ExpangAll();
    tree->SetCheck(c2, 1);
    tree->SetCheck(g1, 1);
    QCoreApplication::processEvents();

    // The last unchecked grandchild completes c1, which completes P.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, OnBox(g2));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"box g2 1", "state g2 1", "state c1 1", "state P 1"}));
    EXPECT_EQ(tree->GetCheck(p), 1);

    // Unchecking c1 unchecks its children and every checked ancestor.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, OnBox(c1));
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"box c1 1", "state c1 0", "state g1 0", "state g2 0", "state P 0"}));
    EXPECT_EQ(tree->GetCheck(c2), 1);

    // Checking a top-level item checks all below it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, OnBox(p));
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"box P 1", "state P 1", "state c1 1", "state g1 1", "state g2 1"}));

    // A click on the text is an item click; the box stays as it was.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, OnText(q));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"click Q 0"}));
    EXPECT_EQ(tree->GetCheck(q), 0);

    // A box the user may not tick reports its click with 0 and changes nothing.
    tree->SetItemUserCheckable(q, 0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, OnBox(q));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"box Q 0", "click Q 0"}));
    EXPECT_EQ(tree->GetCheck(q), 0);
}

TEST_F(TreeFixture, DoubleClicksBackIconsAndKeys) {
    void* a = Add(L"A");
    void* a1 = Add(L"a1", a);
    void* b = Add(L"B");
    tree->ExpandTreeItem(a, 1);
    // The tree animates its expansion; while it does it ignores double clicks.
    EXPECT_TRUE(tree->isAnimated());
    tree->setAnimated(false);

    // On a top-level item the double click toggles it and reports nothing.
    DoubleClick(OnText(a));
    EXPECT_FALSE(static_cast<QTreeWidgetItem*>(a)->isExpanded());
    DoubleClick(OnText(a));
    EXPECT_TRUE(static_cast<QTreeWidgetItem*>(a)->isExpanded());
    DoubleClick(OnText(a), Qt::RightButton);
    EXPECT_TRUE(static_cast<QTreeWidgetItem*>(a)->isExpanded());
    EXPECT_TRUE(TakeCalls().empty());

    // On a child, right of its check zone, it is reported with the viewport position.
    tree->ExpandTreeItem(a1, 1);
    const QPoint at = OnText(a1);
    DoubleClick(at);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"dbclick a1"}));
    ASSERT_EQ(sink.points.size(), 1u);
    EXPECT_EQ(sink.points[0].x, at.x());
    EXPECT_EQ(sink.points[0].y, at.y());
    // The tree's own handling does not run for a child, so the closing release is a click.
    Release(tree->viewport(), at);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"click a1 0"}));
    DoubleClick(OnBox(a1));
    EXPECT_TRUE(TakeCalls().empty());
    Release(tree->viewport(), OnBox(a1));
    TakeCalls();

    // A child with a back icon reports a release right of its check zone as well.
    EXPECT_EQ(tree->columnCount(), 1);
    tree->SetItemIconBack(a1, L"missing.png");
    EXPECT_EQ(tree->columnCount(), 1);
    tree->SetItemIconBack(a1, WritePng("back.png", QSize(8, 8), Qt::red).c_str());
    EXPECT_EQ(tree->columnCount(), 2);
    TakeCalls();
    Press(tree->viewport(), OnText(a1));
    Release(tree->viewport(), OnText(a1));
    // a1 was the last item released on in its check zone: its click runs the check
    // propagation (nothing to change here) instead of reaching the sink.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"dbclick a1"}));

    // Keys only reach the sink: the current item does not move.
    tree->setCurrentItem(static_cast<QTreeWidgetItem*>(b));
    TakeCalls();
    QTest::keyClick(tree, Qt::Key_Up);
    QTest::keyClick(tree, Qt::Key_Space, Qt::ShiftModifier);
    const std::string shift = std::to_string(Qt::ShiftModifier);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"key 0 " + std::to_string(Qt::Key_Up),
                                                     "key " + shift + " " + std::to_string(Qt::Key_Shift),
                                                     "key " + shift + " " + std::to_string(Qt::Key_Space)}));
    EXPECT_EQ(tree->currentItem(), b);
    EXPECT_EQ(tree->GetCheck(b), 0);
}

TEST_F(TreeFixture, SkinColoursAndStateIcons) {
    UITreeCtrlStyle style;
    style.unread[0] = L"ignored";
    style.textColor = L"102030";
    style.hilightColor = L"FF8000";
    style.onImage = WritePng("on.png", QSize(6, 6), Qt::green);
    style.offImage = WritePng("off.png", QSize(6, 6), Qt::red);
    // Before a skin the state icons are empty.
    void* early = Add(L"early");
    tree->SetItemData(early, 9);
    EXPECT_EQ(tree->SetItemIcon(DWORD{9}, 1), 1);
    EXPECT_TRUE(static_cast<QTreeWidgetItem*>(early)->icon(0).isNull());
    EXPECT_EQ(static_cast<QTreeWidgetItem*>(early)->foreground(0).color(), QColor(Qt::white));

    EXPECT_EQ(tree->SetSkin(&style), 1);
    void* a = Add(L"A");
    void* a1 = Add(L"a1", a);
    EXPECT_EQ(static_cast<QTreeWidgetItem*>(a)->foreground(0).color(), QColor(0x10, 0x20, 0x30));
    tree->SetItemHilight(a1, 1);
    EXPECT_EQ(static_cast<QTreeWidgetItem*>(a1)->foreground(0).color(), QColor(0xFF, 0x80, 0x00));

    // The stored value finds a direct child of a top-level item.
    tree->SetItemData(a1, 42);
    EXPECT_EQ(tree->SetItemIcon(DWORD{42}, 1), 1);
    EXPECT_EQ(static_cast<QTreeWidgetItem*>(a1)->icon(0).pixmap(6, 6).toImage().pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(tree->SetItemIcon(DWORD{42}, 0), 1);
    EXPECT_EQ(static_cast<QTreeWidgetItem*>(a1)->icon(0).pixmap(6, 6).toImage().pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(tree->SetItemIcon(DWORD{77}, 1), 0);

    EXPECT_EQ(tree->SetItemIcon(a, style.onImage.c_str()), 1);
    EXPECT_FALSE(static_cast<QTreeWidgetItem*>(a)->icon(0).isNull());
    EXPECT_EQ(tree->SetItemIcon(nullptr, style.onImage.c_str()), 0);

    tree->SetToolTipText(a, L"Tipp ü");
    EXPECT_EQ(static_cast<QTreeWidgetItem*>(a)->toolTip(0), QString::fromUtf8("Tipp ü"));
    tree->SetObjectName(L"DeviceTree");
    EXPECT_EQ(tree->objectName(), "DeviceTree");
    tagRECT client{};
    tree->GetClientRect(&client);
    EXPECT_EQ((std::vector<int>{client.left, client.top, client.right, client.bottom}),
              (std::vector<int>{0, 0, 299, 399}));
    tagRECT moved{5, 5, 104, 54};
    tree->MoveWindow(&moved);
    EXPECT_EQ(tree->geometry(), QRect(5, 5, 100, 50));
}

}  // namespace
