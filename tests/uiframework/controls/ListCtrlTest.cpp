/*
 * Tests a table-based list control that reports in two ways: framework custom events sent to its
 * Qt parent, and calls on the ISFListCtrlEvent sink given to its constructor. The fixture builds
 * the list under a recording Parent and writes the radio and button images through SkinTest. Each
 * test then drives the list by direct calls or by simulated clicks, and checks the cells, the
 * widgets in them, and the recorded events. The areas covered are columns, rows and texts, row
 * colours and skin, selection, header sorting, check boxes, cell buttons and progress bars,
 * pictures, header scrolling, editing, and per-page column roles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QWidget>

#include "controls/CSFQTButton.h"
#include "controls/CSFQTListCtrl.h"
#include "controls/CSFQTProgressCtrl.h"
#include "controls/CSFQTRadioBox.h"
#include "interfaces/SFCustomEvent.h"
#include "uiframework/SkinTestSupport.h"

namespace {

// One recorded event; value and column stay -1 when the event carries no record to decode.
struct Received {
    int message, code, lParam;
    int value;  // the column number for a sort; the record's row for a notification
    int column;
};

// The list's Qt parent: records every framework event it gets, reading the record
// behind wParam while it is valid.
class Parent : public QWidget {
public:
    std::vector<Received> events;

protected:
    void customEvent(QEvent* event) override {
        if (event->type() != SFCustomEventType()) return;
        const auto* e = static_cast<CSFCustomEvent*>(event);
        Received r{e->m_nMessage, e->m_nCode, e->m_lParam, -1, -1};
        // Message 78 with code 9 carries a pointer to the sorted column's number. Message 78 with
        // any other code carries a row record, which is read right here while it is valid. Other
        // messages, such as 273, keep -1.
        if (e->m_nMessage == 78 && e->m_nCode == 9) r.value = *static_cast<int32_t*>(e->m_wParam);
        if (e->m_nMessage == 78 && e->m_nCode != 9) {
            const auto* record = static_cast<SFListItemActivate*>(e->m_wParam);
            r.value = record->iItem;
            r.column = record->iSubItem;
        }
        events.push_back(r);
    }
};

// Records each button call as (control id, row) and each mouse-release value, so tests can check
// what the list told its sink.
class Sink : public ISFListCtrlEvent {
public:
    std::vector<std::pair<int, int>> buttons;
    std::vector<int> releases;
    void OnButton(int id, int row) override { buttons.emplace_back(id, row); }
    void Selection_OnMouseRelease(int any) override { releases.push_back(any); }
};

std::wstring Text(const CSFListCtrl& list, int row, int column) {
    wchar_t buffer[64] = {};
    return list.GetItemText(row, column, buffer, 63) < 0 ? L"<none>" : std::wstring(buffer);
}

class ListCtrlTest : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        // The parent is held by a unique_ptr so TearDown can destroy it, and the list with it,
        // before the sink member goes; the list never outlives its sink.
        m_parentWidget = std::make_unique<Parent>();
        m_parentWidget->resize(400, 300);
        m_list = new CSFQTListCtrl(&m_sink);
        // The control id 77 given here comes back as lParam in the list's row events.
        ASSERT_EQ(m_list->Create(0, tagRECT{0, 0, 300, 200}, m_parentWidget.get(), 77, false), 1);
        m_list->ShowWindow(1);
        m_parentWidget->show();
        std::wstring* radio[8] = {&m_radio.checkedNormal,   &m_radio.checkedHover,   &m_radio.checkedPressed,
                                  &m_radio.uncheckedNormal, &m_radio.uncheckedHover, &m_radio.uncheckedPressed,
                                  &m_radio.checkedDisabled, &m_radio.uncheckedDisabled};
        // All eight radio states share one blue image; WritePng returns the path of the file it
        // writes.
        for (std::wstring* f : radio) *f = WritePng("radio.png", QSize(16, 16), Qt::blue);
        m_button.normal = m_button.hover = m_button.pressed = m_button.disabled =
            WritePng("button.png", QSize(24, 24), Qt::green);
    }
    void TearDown() override {
        m_parentWidget.reset();  // takes the list with it
        SkinTest::TearDown();
    }

    // Three columns and the given rows of "name" / "size" texts.
    void Fill(const std::vector<std::pair<std::wstring, std::wstring>>& rows) {
        m_list->InsertColumn(0, L"Id", 0, 0, 0);
        m_list->InsertColumn(1, L"Name", 0, 0, 0);
        m_list->InsertColumn(2, L"Size", 0, 0, 0);
        int row = 0;
        for (const auto& [name, size] : rows) {
            m_list->InsertItem(row, std::to_wstring(row).c_str());
            m_list->SetItemText(row, 1, name.c_str());
            m_list->SetItemText(row, 2, size.c_str());
            ++row;
        }
    }
    QPoint CentreOf(QWidget* w) { return QPoint(w->width() / 2, w->height() / 2); }

    std::unique_ptr<Parent> m_parentWidget;
    Parent& m_parent_() { return *m_parentWidget; }
    Sink m_sink;
    CSFQTListCtrl* m_list = nullptr;
    ImageRadioBox m_radio;
    ImageButtonStyle m_button;
};

TEST_F(ListCtrlTest, ColumnsRowsAndTextsInAndOut) {
    EXPECT_EQ(m_list->GetItemCount(), 0);
    EXPECT_EQ(Text(*m_list, 0, 0), L"<none>");
    EXPECT_EQ(m_list->InsertColumn(0, L"A", 0, 0, 0), 0);
    EXPECT_EQ(m_list->InsertColumn(2, L"X", 0, 0, 0), -1);  // one past the end
    EXPECT_EQ(m_list->InsertColumn(1, L"B", 0, 0, 0), 1);
    // A third argument of 1 hides the column; columns start 100 pixels wide.
    EXPECT_EQ(m_list->InsertColumn(2, L"C", 1, 0, 0), 2);
    EXPECT_EQ(m_list->columnCount(), 3);
    EXPECT_EQ(m_list->columnWidth(0), 100);
    EXPECT_TRUE(m_list->isColumnHidden(2));
    EXPECT_EQ(m_list->horizontalHeaderItem(1)->text(), "B");

    EXPECT_EQ(m_list->InsertItem(0, L"zero"), 0);
    EXPECT_EQ(m_list->InsertItem(1, L"one"), 1);
    // With two rows, index 3 is refused with -1. SetItemText returns 1 on success and 0 when the
    // row or the column does not exist.
    EXPECT_EQ(m_list->InsertItem(3, L"x"), -1);
    EXPECT_EQ(m_list->SetItemText(1, 1, L"sechs6"), 1);
    EXPECT_EQ(m_list->SetItemText(1, 3, L"x"), 0);
    EXPECT_EQ(m_list->SetItemText(2, 0, L"x"), 0);
    EXPECT_EQ(m_list->GetItemCount(), 2);
    EXPECT_EQ(Text(*m_list, 1, 1), L"sechs6");
    // Rows are 30 pixels high until a skin sets another height.
    EXPECT_EQ(m_list->rowHeight(1), 30);

    wchar_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    // With a limit of 3, exactly three characters are written and the count is returned.
    EXPECT_EQ(m_list->GetItemText(1, 1, buffer, 3), 3);
    EXPECT_EQ(std::wstring(buffer, 8), L"sec#####");  // exactly three written, nothing past them

    EXPECT_EQ(m_list->SetItemData(1, 4242), 1);
    EXPECT_EQ(m_list->GetItemData(1), 4242u);
    // A row that does not exist reads as all ones.
    EXPECT_EQ(m_list->GetItemData(5), 0xFFFFFFFFu);

    // Inserting at row 0 of two rows appends a row and overwrites row 0's first cell.
    EXPECT_EQ(m_list->InsertItem(0, L"again"), 0);
    EXPECT_EQ(m_list->GetItemCount(), 3);
    EXPECT_EQ(Text(*m_list, 0, 0), L"again");
}

TEST_F(ListCtrlTest, RowColoursAlignmentAndSkin) {
    Fill({{L"a", L"1"}, {L"b", L"2"}});
    // Without a skin, row 0 gets (252, 252, 252) and row 1 gets (246, 247, 250).
    EXPECT_EQ(m_list->item(0, 1)->background().color(), QColor(252, 252, 252));
    EXPECT_EQ(m_list->item(1, 2)->background().color(), QColor(246, 247, 250));

    m_list->SetColumnTextAlign(1, 0x8824);
    // The text is set again after the alignment change, and the item's alignment is then checked.
    m_list->SetItemText(0, 1, L"left");
    EXPECT_EQ(m_list->item(0, 1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine));
    m_list->SetColumnTextAlign(2, 0x2 | 0x4);
    m_list->SetItemText(0, 2, L"right");
    EXPECT_EQ(m_list->item(0, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    ListCtrlStyle style;
    style.image = WritePng("list.png", QSize(10, 10), Qt::red);
    style.evenRowColor = L"f6f7fa";
    style.oddRowColor = L"FcFcFc";
    style.headerHeight = 28;
    style.rowHeight = 22;
    // SetSkin refuses a null style with 0. A real style sets the header height and, for rows added
    // afterwards, the row height and colours; the hex colour strings are read case-insensitively.
    EXPECT_EQ(m_list->SetSkin(nullptr), 0);
    EXPECT_EQ(m_list->SetSkin(&style), 1);
    EXPECT_EQ(m_list->horizontalHeader()->height(), 28);
    m_list->InsertItem(2, L"c");
    m_list->InsertItem(3, L"d");
    EXPECT_EQ(m_list->item(2, 0)->background().color(), QColor(246, 247, 250));
    EXPECT_EQ(m_list->item(3, 0)->background().color(), QColor(252, 252, 252));
    EXPECT_EQ(m_list->rowHeight(3), 22);
    EXPECT_EQ(m_list->rowHeight(0), 30);  // rows inserted before keep theirs

    m_list->SetRowColor(1);
    // SetRowColor paints the whole row in (230, 110, 100).
    EXPECT_EQ(m_list->item(1, 1)->background().color(), QColor(230, 110, 100));
}

TEST_F(ListCtrlTest, SelectionInAndOut) {
    Fill({{L"a", L"1"}, {L"b", L"2"}, {L"c", L"3"}});
    int ignored[2] = {2, 2};
    m_list->SetItemSelected(ignored, 2, true);  // rows 0 and 1 whatever the array holds
    EXPECT_EQ(m_list->IsSelected(0), 1);
    EXPECT_EQ(m_list->IsSelected(1), 1);
    EXPECT_EQ(m_list->IsSelected(2), 0);
    std::set<int> rows;
    m_list->GetSelectRow(rows);
    EXPECT_EQ(rows, (std::set<int>{0, 1}));

    // A click on a row selects it, tells the sink and sends the row's record up.
    m_list->SetItemSelected(ignored, 3, false);
    const QRect cell = m_list->visualItemRect(m_list->item(2, 1));
    Click(m_list->viewport(), cell.center());
    EXPECT_EQ(m_list->IsSelected(2), 1);
    ASSERT_FALSE(m_sink.releases.empty());
    EXPECT_EQ(m_sink.releases.back(), 1);
    ASSERT_FALSE(m_parent_().events.empty());
    const Received r = m_parent_().events.back();
    // The row event is message 78, code 2, with the list's id 77 as lParam and the clicked row 2
    // in its record.
    EXPECT_EQ((std::vector<int>{r.message, r.code, r.lParam, r.value}), (std::vector<int>{78, 2, 77, 2}));

    std::set<int> removed;
    // The removed rows' indices are returned through the set.
    m_list->DeleteSelectedItems(removed);
    EXPECT_EQ(removed, (std::set<int>{2}));
    EXPECT_EQ(m_list->GetItemCount(), 2);
}

TEST_F(ListCtrlTest, HeaderClickSortsBothWaysAndReportsTheColumn) {
    Fill({{L"b", L"2"}, {L"c", L"3"}, {L"a", L"1"}});
    QHeaderView* header = m_list->horizontalHeader();
    auto column = [&](int c) {
        std::wstring s;
        for (int r = 0; r < m_list->GetItemCount(); ++r) s += Text(*m_list, r, c);
        return s;
    };
    // Clicks 5 pixels into the section so the click lands on the intended column.
    auto clickHeader = [&](int c) {
        Click(header->viewport(), QPoint(header->sectionViewportPosition(c) + 5, header->height() / 2));
    };

    clickHeader(1);  // sorting not yet enabled: nothing
    EXPECT_EQ(column(1), L"bca");
    EXPECT_TRUE(m_parent_().events.empty());

    m_list->SetHeaderSortEnable(1);
    clickHeader(1);
    // One event is sent per sort: message 78, code 9, and the column number (1).
    EXPECT_EQ(column(1), L"cba");  // first click: descending
    ASSERT_EQ(m_parent_().events.size(), 1u);
    EXPECT_EQ((std::vector<int>{m_parent_().events[0].message, m_parent_().events[0].code, m_parent_().events[0].value}),
              (std::vector<int>{78, 9, 1}));
    clickHeader(2);
    EXPECT_EQ(column(2), L"123");  // the order flag is shared: ascending on the next column
    clickHeader(2);
    EXPECT_EQ(column(2), L"321");
    clickHeader(0);  // never sorts the first column
    EXPECT_EQ(column(2), L"321");
    EXPECT_FALSE(header->isSortIndicatorShown());
    // Only the three sorting clicks were reported; the click on column 0 sent nothing.
    EXPECT_EQ(m_parent_().events.size(), 3u);

    // EmitHeadClickFun sorts as a click would; after the last descending sort, the shared flag
    // gives ascending order here.
    m_list->EmitHeadClickFun(1);
    EXPECT_EQ(column(1), L"abc");
    EXPECT_EQ(m_parent_().events.back().value, 1);
}

TEST_F(ListCtrlTest, CellCheckBoxesAndTheHeaderCheckBox) {
    Fill({{L"a", L"1"}, {L"b", L"2"}, {L"c", L"3"}});
    m_list->InsertColumnCheck(0, m_radio);
    for (int r = 0; r < 3; ++r) m_list->SetItemCheckWidget(r, 0, m_radio);
    ASSERT_NE(m_list->HeaderCheckBox(), nullptr);
    auto* box1 = m_list->cellWidget(1, 0)->findChild<CSFQTRadioBox*>();
    ASSERT_NE(box1, nullptr);
    // The 16-pixel box is centred vertically: (30 - 16) / 2 = 7.
    EXPECT_EQ(box1->geometry(), QRect(10, 7, 16, 16));  // centred in a 30-pixel row

    // Checking the header box checks every row and sends message 273 with lParam 2132.
    Click(m_list->HeaderCheckBox(), QPoint(8, 8));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(m_list->IsCheck(r), 1) << r;
    ASSERT_EQ(m_parent_().events.size(), 1u);
    EXPECT_EQ((std::vector<int>{m_parent_().events[0].message, m_parent_().events[0].lParam}),
              (std::vector<int>{273, 2132}));

    // Unchecking one row also clears the header box and sends lParam 2133.
    Click(box1, QPoint(8, 8));
    EXPECT_EQ(m_list->IsCheck(1), 0);
    EXPECT_EQ(m_list->HeaderCheckBox()->GetCheck(), 0);
    EXPECT_EQ(m_parent_().events.back().lParam, 2133);

    // SetCheck returns 1 for an existing row and 0 for a missing one.
    EXPECT_EQ(m_list->SetCheck(1, 1), 1);
    EXPECT_EQ(m_list->SetCheck(9, 1), 0);
    m_list->SetCheck(0, 0);
    std::set<int> removed;
    // Row 0 was just unchecked, while rows 1 and 2 are still checked, so those two go.
    m_list->DeleteCheckedRows(removed);
    EXPECT_EQ(removed, (std::set<int>{1, 2}));
    EXPECT_EQ(m_list->GetItemCount(), 1);
    // The remaining row's box is still reachable; the removed rows' boxes are not.
    EXPECT_EQ(m_list->SetCheck(0, 1), 1);
    EXPECT_EQ(m_list->IsCheck(0), 1);
    EXPECT_EQ(m_list->SetCheck(1, 1), 0);
    EXPECT_EQ(m_list->SetCheck(2, 1), 0);
}

TEST_F(ListCtrlTest, OperateButtonsAndProgressBarsReportTheirRow) {
    m_list->InsertColumn(0, L"Id", 0, 0, 0);
    // Eight columns and five rows give room for the operate column (7) and the progress column
    // (6).
    for (int c = 1; c <= 7; ++c) m_list->InsertColumn(c, L"c", 0, 0, 0);
    for (int r = 0; r < 5; ++r) m_list->InsertItem(r, std::to_wstring(r).c_str());

    m_list->SetItemWidget(4, 2, nullptr, L"second", nullptr, m_button, m_button, m_button);
    auto buttons = m_list->cellWidget(4, 2)->findChildren<CSFQTButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->ControlId(), 2134);
    // The 24-pixel button sits at x 10 and is centred vertically: (30 - 24) / 2 = 3.
    EXPECT_EQ(buttons[0]->geometry(), QRect(10, 3, 24, 24));

    m_parent_().events.clear();
    Click(buttons[0], QPoint(12, 12));
    EXPECT_EQ(m_list->IsSelected(4), 1);
    // A button click first selects its row and sends the row event (row 4, column 0), then sends
    // message 273 with the button's id 2134; the sink also gets (2134, 4).
    ASSERT_EQ(m_parent_().events.size(), 2u);
    const Received first = m_parent_().events[0];
    EXPECT_EQ((std::vector<int>{first.message, first.code, first.value, first.column}),
              (std::vector<int>{78, 2, 4, 0}));
    EXPECT_EQ((std::vector<int>{m_parent_().events[1].message, m_parent_().events[1].lParam}),
              (std::vector<int>{273, 2134}));
    ASSERT_EQ(m_sink.buttons.size(), 1u);
    EXPECT_EQ(m_sink.buttons[0], std::make_pair(2134, 4));

    // Adding an operate button in column 7 also places a progress bar with id 1113 in that cell,
    // beside the "Go" button with id 555.
    m_list->AddOperateBtn(3, 7, L"Go", 555, m_button, 40, 20);
    auto* bar = m_list->cellWidget(3, 7)->findChild<CSFQTProgressCtrl*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetCtrlId(), 1113);
    // SetProgress finds the bar by row alone.
    m_list->SetProgress(3, 64);
    EXPECT_EQ(bar->value(), 64);
    m_list->SetItemShow(3, 7, 1113, false);
    EXPECT_TRUE(bar->isHidden());

    m_list->SetItemProgress(1, 6, 900, ImageProgressCtrlStyle{});
    m_list->SetProgress(1, 30);
    EXPECT_EQ(m_list->cellWidget(1, 6)->findChild<CSFQTProgressCtrl*>()->value(), 30);

    auto* go = m_list->cellWidget(3, 7)->findChild<CSFQTButton*>();
    m_list->SetBtnEnable(3, false);
    EXPECT_FALSE(go->isEnabled());
    m_list->DeleteOneOperateBtn(3, 7, 555);
    EXPECT_TRUE(go->isHidden());

    // After everything goes, nothing reaches the deleted widgets.
    EXPECT_EQ(m_list->DeleteAllItems(), 1);
    m_list->SetProgress(3, 10);
    m_list->SetBtnEnable(4, true);
}

TEST_F(ListCtrlTest, PicturesMakeAColumnSortableWhileCheckBoxesDoNot) {
    Fill({{L"b", L"2"}, {L"a", L"1"}});
    m_list->SetHeaderSortEnable(1);
    for (int r = 0; r < 2; ++r) m_list->SetItemCheckWidget(r, 2, m_radio);
    // Check boxes in column 2 keep that column from sorting, and no event is sent.
    m_list->OnHeaderClicked(2);
    EXPECT_EQ(Text(*m_list, 0, 2), L"2");
    EXPECT_TRUE(m_parent_().events.empty());
    const std::wstring png = WritePng("dot.png", QSize(16, 16), Qt::black);
    for (int r = 0; r < 2; ++r) m_list->SetItemPicture(r, 1, png.c_str());
    // Pictures in column 1 do not stop it sorting: the rows are reordered so "a" comes first, and
    // one event is sent.
    m_list->EmitHeadClickFun(1);
    EXPECT_EQ(Text(*m_list, 0, 1), L"a");
    EXPECT_EQ(m_parent_().events.size(), 1u);
}

TEST_F(ListCtrlTest, TheHeaderCheckBoxFollowsHorizontalScrolling) {
    Fill({});
    m_list->InsertColumnCheck(0, m_radio);
    QWidget* box = m_list->HeaderCheckContainer();
    ASSERT_NE(box, nullptr);
    // Scrolling the header away from position 0 hides the header check box, and returning to 0
    // shows it again.
    m_list->OnHeaderPosChanged(3);  // scrolled away from the first column of an empty list
    EXPECT_TRUE(box->isHidden());
    m_list->OnHeaderPosChanged(0);
    EXPECT_FALSE(box->isHidden());
}

TEST_F(ListCtrlTest, DoubleClickOnAnEditableColumnOpensAnEditorAndReports) {
    Fill({{L"a", L"1"}});
    m_list->EditorMode(1);
    // Double-clicking a cell in the editable column opens an editor and sends message 78 with code
    // 3 and the column.
    m_list->OnItemDBClicked(m_list->item(0, 1));
    EXPECT_TRUE(m_list->isPersistentEditorOpen(m_list->item(0, 1)));
    ASSERT_EQ(m_parent_().events.size(), 1u);
    EXPECT_EQ((std::vector<int>{m_parent_().events[0].message, m_parent_().events[0].code, m_parent_().events[0].column}),
              (std::vector<int>{78, 3, 1}));
}

TEST_F(ListCtrlTest, ColumnRolesComeFromThePage) {
    // A page whose list has no check column, edits column 2, keeps its operate buttons in
    // column 1 and the progress bars in column 3.
    SFListColumnRoles roles;
    roles.checkColumn = -1;
    roles.editColumn = 2;
    roles.operateColumn = 1;
    roles.progressColumn = 3;
    m_list->SetColumnRoles(roles);
    m_list->InsertColumn(0, L"Id", 0, 0, 0);
    for (int c = 1; c <= 3; ++c) m_list->InsertColumn(c, L"c", 0, 0, 0);
    for (int r = 0; r < 2; ++r) {
        m_list->InsertItem(r, std::to_wstring(1 - r).c_str());
        for (int c = 1; c <= 3; ++c) m_list->SetItemText(r, c, L"x");
    }

    // A progress bar is added only in the page's progress column (3); the button in column 1 gets
    // none.
    m_list->AddOperateBtn(0, 3, L"Go", 555, m_button, 40, 20);
    auto* bar = m_list->cellWidget(0, 3)->findChild<CSFQTProgressCtrl*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetCtrlId(), 1113);
    m_list->AddOperateBtn(0, 1, L"Go", 556, m_button, 40, 20);
    EXPECT_EQ(m_list->cellWidget(0, 1)->findChild<CSFQTProgressCtrl*>(), nullptr);

    // Scrolled to the end, the operate and progress widgets sit where their columns end up.
    m_list->InsertColumnCheck(0, m_radio);
    m_list->OnrangeChanged(0, 0);
    m_list->OnHeaderPosChanged(0);
    const int right = m_list->width();
    // At the far scroll position the last column ends at the list's right edge. Column 3 therefore
    // starts at the width minus its own width, and column 1 starts at the width minus columns 1 to
    // 3.
    EXPECT_EQ(m_list->cellWidget(0, 1)->x(),
              right - m_list->columnWidth(1) - m_list->columnWidth(2) - m_list->columnWidth(3));
    EXPECT_EQ(m_list->cellWidget(0, 3)->x(), right - m_list->columnWidth(3));

    // Without a check column the first column sorts.
    m_list->SetHeaderSortEnable(1);
    m_list->OnHeaderClicked(0);
    // The first click sorts descending, so the row with text "1" comes first; the event names
    // column 0.
    EXPECT_EQ(Text(*m_list, 0, 0), L"1");
    ASSERT_EQ(m_parent_().events.size(), 1u);
    EXPECT_EQ(m_parent_().events[0].value, 0);

    // Edits are reported for the page's edit column only.
    m_list->SetItemEditable(0, 2);
    m_list->OnWidgetItemDBClicked(m_list->model()->index(0, 2));
    m_list->item(0, 2)->setText("changed");
    ASSERT_EQ(m_parent_().events.size(), 2u);
    EXPECT_EQ((std::vector<int>{m_parent_().events[1].message, m_parent_().events[1].code,
                                m_parent_().events[1].column}),
              (std::vector<int>{78, 10, 2}));
    m_list->OnWidgetItemDBClicked(m_list->model()->index(0, 1));
    m_list->item(0, 2)->setText("again");
    EXPECT_EQ(m_parent_().events.size(), 2u);
}

}  // namespace
