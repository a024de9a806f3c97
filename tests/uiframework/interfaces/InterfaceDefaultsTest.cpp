/*
 * Checks how the base interface classes behave with no implementation behind them. It covers the
 * values their methods return, and that by-value style records passed to list methods leave no
 * heap copy behind. It also checks that deleting through an interface pointer runs the derived
 * destructor and frees protected members, and what the default event-sink methods return. Leak
 * checks depend on running under AddressSanitizer; without it those tests only check counts and
 * sizes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <type_traits>

#include "interfaces/SFControlInterfaces.h"
#include "interfaces/SFListTreeInterfaces.h"
#include "interfaces/SFMediaInterfaces.h"
#include "interfaces/SFWindowInterfaces.h"

namespace {

// What a bare interface object (no implementation behind it) answers.
TEST(InterfaceDefaults, BareInterfacesAnswerTheirDefaults) {
    // Each interface object is built bare, with nullptr for constructors that take an argument.
    CSFDialog dialog;
    CSFView view(nullptr);
    CSFFrameWnd frame(nullptr);
    CSFScrollArea scroll(nullptr);
    CSFMenu menu(nullptr);
    CSFButton button;
    CSFCheckBox check(nullptr);
    CSFRadioBox radio(nullptr);
    CSFComboBox combo(nullptr);
    CSFListBox listBox(nullptr);
    CSFStatic text;
    CSFSliderCtrl slider(nullptr);
    CSFProgressCtrl progress(nullptr);
    CSFIPAddressCtrl ip(nullptr);
    CSFTabCtrl tab(nullptr);
    CSFListCtrl list(nullptr);
    CSFTreeCtrl tree(nullptr);
    CSFVideoWindow video(nullptr);
    CSFVideoInFocus focus;
    CSFHorizontalScene horizontal;
    CSFVerticalScene vertical;
    CSFSimulationScene simulation;
    CSFPlayProgressPanel panel(nullptr);
    CSFPlayControlPanel control(nullptr);
    // These are shared arguments for the calls in the table. address is a DWORD lvalue for the
    // out-parameter, and position is a null list position.
    const tagRECT rect{0, 0, 10, 10};
    DWORD address = 7;
    void* position = nullptr;

    // Each result is widened to long long so int, BOOL, DWORD and pointer-is-non-null answers fit
    // one table. The what text names the failing method.
    struct Case {
        const char* what;
        long long expected;
        std::function<long long()> actual;
    };
    const Case cases[] = {
        {"CSFDialog::DoModalDlg", -1, [&] { return dialog.DoModalDlg(); }},
        {"CSFDialog::Create", 0, [&] { return dialog.Create(L"x", nullptr); }},
        {"CSFDialog::IsDlgVisible", 0, [&] { return dialog.IsDlgVisible(); }},
        {"CSFDialog::SetDlgTimer", 0, [&] { return dialog.SetDlgTimer(1, 10); }},
        {"CSFView::Create", 0, [&] { return view.Create(nullptr, nullptr, 0, rect, nullptr, 1); }},
        {"CSFView::UnsubclassWindow", 0, [&] { return view.UnsubclassWindow() != nullptr; }},
        {"CSFFrameWnd::CreateChildWnd", 0, [&] { return frame.CreateChildWnd() != nullptr; }},
        {"CSFScrollArea::GetUIWnd", 0, [&] { return scroll.GetUIWnd() != nullptr; }},
        {"CSFMenu::AddAction", 0, [&] { return menu.AddAction(L"a", 1) != nullptr; }},
        {"CSFButton::IsEnabled", 1, [&] { return button.IsEnabled(); }},
        {"CSFButton::Create", 0, [&] { return button.Create(L"b", 0, rect, nullptr, 1); }},
        {"CSFCheckBox::GetCheck", 0, [&] { return check.GetCheck(nullptr); }},
        {"CSFRadioBox::GetCheck", 0, [&] { return radio.GetCheck(); }},
        {"CSFComboBox::GetCurSel", -1, [&] { return combo.GetCurSel(); }},
        {"CSFComboBox::GetCount", 0, [&] { return combo.GetCount(); }},
        {"CSFListBox::GetCurSel", 0, [&] { return listBox.GetCurSel(); }},
        {"CSFStatic::GetGeometry", 0, [&] {
             // ORing the four coordinates gives zero only when every coordinate is zero.
             const tagRECT g = text.GetGeometry();
             return static_cast<long long>(g.left | g.top | g.right | g.bottom);
         }},
        {"CSFSliderCtrl::GetPos", 0, [&] { return slider.GetPos(); }},
        {"CSFProgressCtrl::StepIt", 0, [&] { return progress.StepIt(); }},
        {"CSFIPAddressCtrl::GetAddress", 0, [&] { return ip.GetAddress(address); }},
        {"CSFTabCtrl::InsertItem", 0, [&] { return tab.InsertItem(0, L"t"); }},
        {"CSFListCtrl::IsSelected", 1, [&] { return list.IsSelected(0); }},
        {"CSFListCtrl::IsCheck", 0, [&] { return list.IsCheck(0); }},
        {"CSFListCtrl::GetItemCount", 0, [&] { return list.GetItemCount(); }},
        {"CSFListCtrl::GetNextSelectedItem", 0, [&] { return list.GetNextSelectedItem(position); }},
        {"CSFListCtrl::GetFirstSelectedItemPosition", 0,
         [&] { return list.GetFirstSelectedItemPosition() != nullptr; }},
        {"CSFTreeCtrl::InsertItem", 0, [&] { return tree.InsertItem(L"i", nullptr, nullptr) != nullptr; }},
        {"CSFTreeCtrl::GetCount", 0, [&] { return tree.GetCount(); }},
        {"CSFTreeCtrl::IsAllItemCheck", 0, [&] { return tree.IsAllItemCheck(); }},
        {"CSFVideoWindow::GetCurrentSubWinIndex", -1, [&] { return video.GetCurrentSubWinIndex(); }},
        {"CSFVideoWindow::GetSubWinID", -1, [&] { return video.GetSubWinID(0); }},
        {"CSFVideoWindow::GetSubWinIndexFromID", -1, [&] { return video.GetSubWinIndexFromID(0); }},
        {"CSFVideoWindow::GetCurrentSubWinCount", 0, [&] { return video.GetCurrentSubWinCount(); }},
        {"CSFVideoWindow::SetDefaultLayout", 0, [&] { return video.SetDefaultLayout(DEFAULT_LAYOUT_4); }},
        {"CSFVideoWindow::GetSubWinHandle", 0, [&] { return video.GetSubWinHandle(0) != nullptr; }},
        {"CSFVideoInFocus::Create", 1, [&] { return focus.Create(L"", 0, rect, nullptr, 1); }},
        {"CSFVideoInFocus::SetSkin", 1, [&] { return focus.SetSkin(nullptr); }},
        {"CSFVideoInFocus::AddPointY", 0, [&] { return focus.AddPointY(3); }},
        {"CSFHorizontalScene::Create", 1, [&] { return horizontal.Create(L"", 0, rect, nullptr, 1); }},
        {"CSFVerticalScene::SetSkin", 1, [&] { return vertical.SetSkin(nullptr); }},
        {"CSFSimulationScene::SetSkin", 1, [&] { return simulation.SetSkin(nullptr); }},
        {"CSFPlayProgressPanel::Create", 0, [&] { return panel.Create(0, 0, 0, rect, nullptr, 1); }},
        {"CSFPlayProgressPanel::GetPlayPos", 0, [&] { return panel.GetPlayPos(-1); }},
        {"CSFPlayProgressPanel::GetChannel", 0, [&] { return panel.GetChannel(1) != nullptr; }},
        {"CSFPlayControlPanel::GetControlStatus", 0,
         [&] { return static_cast<long long>(control.GetControlStatus(ControlIdentifier{})); }},
    };
    // Each lambda runs once, in table order, so calls with side effects on shared objects see
    // earlier calls' results.
    for (const auto& c : cases) EXPECT_EQ(c.actual(), c.expected) << c.what;
}

TEST(InterfaceDefaults, RecordsPassedByValueLeaveNoCopyBehind) {
    CSFListCtrl list(nullptr);
    ImageButtonStyle style;
    // 200 wide characters are too long for the small-string buffer, so the text is heap-allocated
    // and any leaked copy is reported.
    style.normal = std::wstring(200, L'n');  // long enough to live on the heap
    ImageProgressCtrlStyle bar{std::wstring(100, L'c'), std::wstring(100, L'b')};
    ImageRadioBox box;
    box.checkedNormal = std::wstring(100, L'r');
    // The same style record is passed by value several times, so each default method receives and
    // drops its own copies.
    list.SetItemWidget(0, 0, L"1", L"2", L"3", style, style, style);
    list.AddOperateBtn(0, 0, L"op", 1, style, 10, 10);
    list.SetItemProgress(0, 1, 2, bar);
    list.SetItemCheckWidget(0, 2, box);
    EXPECT_EQ(list.InsertColumnCheck(0, box), 0);
    EXPECT_EQ(style.normal.size(), 200u);  // the caller's record is untouched; leaks show under ASan
}

TEST(InterfaceDefaults, DeletionThroughTheInterfacesRunsTheImplementationsDestructor) {
    // These compile-time checks make deletion through the interface pointers well-defined.
    static_assert(std::has_virtual_destructor_v<CSFScrollArea>);
    static_assert(std::has_virtual_destructor_v<CSFDialog> && std::has_virtual_destructor_v<CSFListCtrl>);
    struct ScrollImpl : CSFScrollArea {
        explicit ScrollImpl(bool* gone) : CSFScrollArea(nullptr), gone(gone) {}
        // The destructor reports through the caller's flag, which outlives the object.
        ~ScrollImpl() override { *gone = true; }
        bool* gone;
    };
    bool gone = false;
    CSFScrollArea* area = new ScrollImpl(&gone);
    delete area;
    EXPECT_TRUE(gone);

    // The time-line panel's channel map goes with it (leaks show under ASan).
    struct PanelImpl : CSFPlayProgressPanel {
        // Two channel entries each hold a heap-allocated name and a records vector. A base
        // destructor that skipped them would leak both.
        PanelImpl() : CSFPlayProgressPanel(nullptr) {
            PlayProgressChannel channel;
            channel.channelId = 3;
            channel.name = std::wstring(100, L'x');
            channel.records.push_back({1, 10, 20, 2});
            m_channels[3] = channel;
            m_channels[4] = channel;
        }
        size_t count() const { return m_channels.size(); }
    };
    auto* panel = new PanelImpl;
    EXPECT_EQ(panel->count(), 2u);
    // This deletes through the base type, so only a virtual destructor reaches the panel's channel
    // map.
    delete static_cast<CSFPlayProgressPanel*>(panel);
}

TEST(InterfaceDefaults, SinkDefaults) {
    // An empty derived struct inherits every default. An item click defaults to returning 1.
    struct Tree : ISFTreeCtrlEvent {} tree;
    EXPECT_EQ(tree.OnItemClick(nullptr, 0), 1);
    struct Dialog : ISFDialogEvent {
        int OnDlgInit(int) override { return 0; }
    } dialog;
    // The dialog sink's defaults return 0 for close and nullptr for the message map, message ids
    // and window.
    EXPECT_EQ(dialog.Dlg_Close(), 0);
    EXPECT_EQ(dialog.GetSFMessageMap(), nullptr);
    EXPECT_EQ(dialog.GetThisMessageIDs(), nullptr);
    EXPECT_EQ(dialog.GetUIWnd(), nullptr);
    struct View : ISFViewEvent {} view;
    EXPECT_EQ(view.OnCreate(), 0);
    struct Child : ISFChildWndEvent {} child;
    EXPECT_EQ(child.OnCreate(), 0);
    EXPECT_EQ(child.GetUIWnd(), nullptr);
}

}  // namespace
