/*
 * Adapts a table widget to the framework's list control. Each row is a set of table items, and
 * chosen cells hold a transparent container view with buttons, check boxes, progress bars or a
 * picture. Three registries map each such widget to its row; row lookups scan them, and after rows
 * are removed RebuildRegistries renumbers the entries from where each widget's container now sits.
 * Clicks, double clicks, edits, header sorts and check changes reach the parent widget as custom
 * events sent synchronously, and some of them also reach the sink. Horizontal scrolling moves the
 * header check box and the operate and progress widgets so they follow their columns.
 */
#include "controls/CSFQTListCtrl.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QScrollBar>

#include "controls/CSFQTButton.h"
#include "controls/CSFQTPictureCtrl.h"
#include "controls/CSFQTProgressCtrl.h"
#include "controls/CSFQTRadioBox.h"
#include "windows/CSFQTView.h"
#include "interfaces/SFCustomEvent.h"
#include "support/SFQTHelpers.h"
#include "support/SFQTLog.h"
#include "support/SFQTWideText.h"

namespace {
constexpr DWORD kCellWidgetStyle = 0x10010000;
constexpr DWORD kProgressStyle = 0x10000000;
constexpr UINT kTransparent = 0xFFFFFFFF;
constexpr int kMsgCommand = 273;
constexpr int kMsgNotify = 78;
constexpr int kCodeClick = 2;
constexpr int kCodeDoubleClick = 3;
constexpr int kCodeHeaderSort = 9;
constexpr int kCodeEdited = 10;

// The summed widths of columns from..to (inclusive), within the table.
int ColumnWidths(const QTableWidget& table, int from, int to) {
    int sum = 0;
    // A negative from starts at column 0, and the sum stops at the last column; from past to gives
    // 0. With widths 50, 60 and 70, from 1 to 2 gives 130.
    for (int c = std::max(from, 0); c <= to && c < table.columnCount(); ++c) sum += table.columnWidth(c);
    return sum;
}
}  // namespace

CSFQTListCtrl::CSFQTListCtrl(ISFListCtrlEvent* sink) : QTableWidget(nullptr), CSFListCtrl(sink) {
    auto* header = new QHeaderView(Qt::Horizontal, this);
    setHorizontalHeader(header);
    header->setDefaultAlignment(Qt::AlignLeft);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    // With no edit triggers, cells are edited only through the explicit editItem and
    // persistent-editor calls further down.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header->setStretchLastSection(true);
    header->setSectionsClickable(true);
    setFocusPolicy(Qt::NoFocus);

    connect(this, &QTableWidget::itemDoubleClicked, this, &CSFQTListCtrl::OnItemDBClicked);
    // The horizontal scroll value drives OnHeaderPosChanged, and OnrangeChanged keeps the range's
    // maximum for it.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CSFQTListCtrl::OnHeaderPosChanged);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &CSFQTListCtrl::OnrangeChanged);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CSFQTListCtrl::OnVerPosBarChanged);
    connect(horizontalScrollBar(), &QScrollBar::sliderMoved, this, &CSFQTListCtrl::OnHeaderPosChanged1);
}

CSFQTListCtrl::~CSFQTListCtrl() {
    // The cell containers call back into this object's view-sink part when they go; delete
    // them while that part is still alive rather than with the base widget's children.
    for (const QPointer<CSFQTView>& container : m_containers) delete container.data();
}

int CSFQTListCtrl::Create(DWORD, const tagRECT& rect, void* parent, UINT id, bool) {
    // The style and the trailing flag are ignored, and the return is always 1.
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    setParent(static_cast<QWidget*>(parent));
    m_id = static_cast<int32_t>(id);
    return 1;
}

int CSFQTListCtrl::SetSkin(ListCtrlStyle* style) {
    if (style == nullptr) return 0;
    m_skinImage = QPixmap(SFQTGetSkinPath() + QString::fromStdWString(style->image));
    for (size_t i = 0; i < std::size(style->pieces); ++i) {
        const ListCtrlStyle::Piece& piece = style->pieces[i];
        // A piece with an empty rect keeps whatever an earlier SetSkin gave it.
        if (piece.rect.empty()) continue;
        SkinPiece& target = m_pieces[i];
        target.rect = SFQTParseRect(piece.rect.c_str());
        target.present = true;
        // Only the exact mode text "stretch" sets stretch; any other mode leaves it false.
        target.stretch = piece.mode == L"stretch";
    }
    m_headerHeight = style->headerHeight;
    // The row height applies only to rows inserted afterwards; existing rows keep theirs.
    m_rowHeight = style->rowHeight;
    m_evenColour = SFQTParseColor(style->evenRowColor.c_str());
    m_oddColour = SFQTParseColor(style->oddRowColor.c_str());
    horizontalHeader()->setFixedHeight(m_headerHeight);
    return 1;
}

void CSFQTListCtrl::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // Right and bottom are inclusive here, hence the +1; Create uses the plain difference.
    MoveWindow(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

DWORD CSFQTListCtrl::GetItemData(int row) const {
    // Item data lives in the Qt::UserRole of the row's column-0 item. The result is -1 for a row
    // out of range and 0 when that item is missing.
    if (!RowInRange(row)) return static_cast<DWORD>(-1);
    const QTableWidgetItem* cell = item(row, 0);
    return cell == nullptr ? 0 : static_cast<DWORD>(cell->data(Qt::UserRole).toInt());
}

int CSFQTListCtrl::GetItemText(int row, int column, wchar_t* buffer, int size) const {
    if (!RowInRange(row) || !ColumnInRange(column)) return -1;
    // A row or column out of range gives -1, and a missing buffer gives 0. Text "abc" with size 2
    // copies "ab" and returns 2.
    if (buffer == nullptr || size <= 0) return 0;
    const QTableWidgetItem* cell = item(row, column);
    const std::wstring text = cell == nullptr ? std::wstring() : cell->text().toStdWString();
    // Callers hand in zero-filled buffers and read up to the first zero: no terminator is written.
    const int count = std::min(size, static_cast<int>(text.size()));
    std::copy_n(text.data(), count, buffer);
    return count;
}

int CSFQTListCtrl::SetItemData(int row, DWORD value) {
    if (!RowInRange(row)) return 0;
    QTableWidgetItem* cell = item(row, 0);
    // Returns 1 for any row in range, even when there is no column-0 item to hold the value.
    if (cell != nullptr) cell->setData(Qt::UserRole, static_cast<int>(value));
    return 1;
}

int CSFQTListCtrl::SetItemText(int row, int column, const wchar_t* text) {
    if (!RowInRange(row) || !ColumnInRange(column)) return 0;
    // A fresh item replaces the old one, which setItem deletes, so any data stored on the old item
    // is lost; for column 0 that includes the item data. The column alignment from
    // SetColumnTextAlign applies only to items made after it.
    auto* cell = new QTableWidgetItem(SFQTWideToQString(text));
    if (m_columnAlign.contains(column)) cell->setData(Qt::TextAlignmentRole, m_columnAlign.value(column));
    setItem(row, column, cell);
    // Recolours the whole row, which undoes any SetRowColor highlight on it.
    ColourRow(row);
    return 1;
}

int CSFQTListCtrl::InsertColumn(int column, const wchar_t* heading, int hidden, int, int) {
    // Valid positions run from 0 to the current count, so inserting at the end is allowed.
    if (column < 0 || column > columnCount()) return -1;
    m_headerLabels.insert(column, SFQTWideToQString(heading));
    setColumnCount(static_cast<int>(m_headerLabels.size()));
    // Every column is reset to an equal share, which drops widths set earlier: a 300-pixel table
    // with 3 columns gives 100 each.
    const int each = width() / columnCount();
    for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, each);
    if (hidden == 1) setColumnHidden(column, true);
    setHorizontalHeaderLabels(m_headerLabels);
    return column;
}

int CSFQTListCtrl::InsertItem(int row, const wchar_t* text) {
    // Edit notifications are switched off here and come back only when a double click on the edit
    // column reconnects them.
    disconnect(this, &QTableWidget::itemChanged, this, &CSFQTListCtrl::OnWidgetItemChanged);
    if (row < 0 || row > rowCount()) return -1;
    insertRow(rowCount());
    auto* cell = new QTableWidgetItem(SFQTWideToQString(text));
    if (m_columnAlign.contains(0)) cell->setData(Qt::TextAlignmentRole, m_columnAlign.value(0));
    setItem(row, 0, cell);
    setRowHeight(row, m_rowHeight);
    ColourRow(row);
    return row;
}

void CSFQTListCtrl::ColourRow(int row) {
    if (rowCount() == 0 || !RowInRange(row)) return;
    // Row 0 takes the even colour and row 1 the odd one, and so on; cells without an item stay
    // uncoloured.
    const QColor& colour = row % 2 == 0 ? m_evenColour : m_oddColour;
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* cell = item(row, c)) cell->setBackground(colour);
}

int CSFQTListCtrl::DeleteAllItems() {
    // Clearing the rows drops their cell widgets too, so the registries are emptied to match. The
    // header check box is not a cell widget and stays.
    setRowCount(0);
    m_buttons.clear();
    m_checks.clear();
    m_progresses.clear();
    return 1;
}

void CSFQTListCtrl::RemoveRowsDescending(const std::set<int>& rows, std::initializer_list<int> widgetColumns) {
    // Rows go highest first, so each removal leaves the indexes still to be removed unchanged: for
    // {1, 3}, row 3 goes before row 1.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it < 0 || *it >= rowCount()) continue;
        for (int column : widgetColumns)
            if (column >= 0) removeCellWidget(*it, column);
        removeRow(*it);
    }
    // The surviving rows have moved up, so the registry rows must be recomputed before any lookup
    // by row.
    RebuildRegistries();
}

void CSFQTListCtrl::DeleteSelectedItems(std::set<int>& rows) {
    // The selected rows are added to the caller's set, which is not cleared first. Rows already in
    // the set are removed too, and the set reports all of them.
    GetSelectRow(rows);
    RemoveRowsDescending(rows, {m_roles.progressColumn});
}

void CSFQTListCtrl::DeleteCheckedRows(std::set<int>& rows) {
    for (int row = 0; row < rowCount(); ++row) {
        // Only rows whose box in the check registry is checked are added; rows already in the set
        // go as well.
        if (IsCheck(row) == 0) continue;
        const QTableWidgetItem* cell = item(row, 0);
        rows.insert(cell != nullptr ? cell->row() : row);
    }
    RemoveRowsDescending(rows, {m_roles.checkColumn, m_roles.progressColumn});
}

void CSFQTListCtrl::RebuildRegistries() {
    // Maps each container still in a cell to its current row.
    QHash<const QWidget*, int> rowOfContainer;
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            if (const QWidget* container = cellWidget(row, column)) rowOfContainer.insert(container, row);
    auto rebuild = [&rowOfContainer](auto& registry) {
        for (auto it = registry.begin(); it != registry.end();) {
            // Each registered widget's parent is the container it was added to. An entry whose
            // container is no longer in any cell is dropped, and every other entry takes its
            // container's new row.
            const auto found = rowOfContainer.constFind(it.key()->parentWidget());
            if (found == rowOfContainer.cend()) {
                it = registry.erase(it);
            } else {
                it.value() = found.value();
                ++it;
            }
        }
    };
    rebuild(m_buttons);
    rebuild(m_checks);
    rebuild(m_progresses);
}

void CSFQTListCtrl::SetItemSelected(int* rows, int count, bool select) {
    if (rows == nullptr || columnCount() == 0) return;
    const int last = std::min(count, rowCount());
    for (int row = 0; row < last; ++row)
        setRangeSelected(QTableWidgetSelectionRange(row, 0, row, columnCount() - 1), select);
}

int CSFQTListCtrl::SetColumnWidth(int column, int width) {
    setColumnWidth(column, width);
    return 1;
}

void CSFQTListCtrl::SetColumnTextAlign(int column, UINT format) {
    // Only the low byte counts. The bit of value 2 right-aligns and wins over the bit of value 1,
    // which centres. Value 4 adds vertical centring, value 16 swaps single-line for wrap-anywhere
    // without clipping, and value 32 swaps word wrap for single-line. Format 6 gives AlignRight |
    // AlignVCenter.
    const UINT bits = format & 0xFFu;
    int flags = (bits & 2u) != 0 ? Qt::AlignRight : (bits & 1u) != 0 ? Qt::AlignHCenter : Qt::AlignLeft;
    if ((bits & 4u) != 0) flags |= Qt::AlignVCenter;
    if ((bits & 16u) != 0) flags = (flags & ~Qt::TextSingleLine) | Qt::TextDontClip | Qt::TextWrapAnywhere;
    if ((bits & 32u) != 0) flags = (flags & ~Qt::TextWordWrap) | Qt::TextSingleLine;
    // The flags are only stored; items created afterwards by SetItemText or InsertItem take them.
    m_columnAlign.insert(column, flags);
}

void CSFQTListCtrl::SetItemIcon(int row, int column, const wchar_t* image) {
    if (QTableWidgetItem* cell = item(row, column)) cell->setIcon(QIcon(SFQTWideToQString(image)));
}

void CSFQTListCtrl::SetObjectName(const wchar_t* name) {
    const QString text = SFQTWideToQString(name);
    setObjectName(text);
    // The header gets the same name so style sheets can select it too.
    horizontalHeader()->setObjectName(text);
}

void CSFQTListCtrl::SetHorizontalHeaderVisible(int show) { horizontalHeader()->setVisible(show != 0); }

void CSFQTListCtrl::SetToolTipText(int row, int column, const wchar_t* text) {
    if (QTableWidgetItem* cell = item(row, column)) cell->setToolTip(SFQTWideToQString(text));
}

void CSFQTListCtrl::SetColumnHeaderText(int column, const wchar_t* text) {
    if (column < 0 || column >= m_headerLabels.size()) return;
    m_headerLabels[column] = SFQTWideToQString(text);
    setHorizontalHeaderLabels(m_headerLabels);
}

void CSFQTListCtrl::SetSelectionStyle(UINT mode) {
    // Values 0 to 4 map directly onto NoSelection, SingleSelection, MultiSelection,
    // ExtendedSelection and ContiguousSelection. Any other value leaves the mode unchanged.
    if (mode <= 4) setSelectionMode(static_cast<QAbstractItemView::SelectionMode>(mode));
}

int CSFQTListCtrl::IsSelected(int row) {
    const QTableWidgetItem* cell = RowInRange(row) ? item(row, 0) : nullptr;
    // Judged by the column-0 item alone; a row out of range or without that item gives 0.
    return cell != nullptr && cell->isSelected() ? 1 : 0;
}

void CSFQTListCtrl::GetSelectRow(std::set<int>& rows) {
    for (const QTableWidgetItem* cell : selectedItems()) rows.insert(cell->row());
}

// Hides the column header; the constructor already hides the row header.
void CSFQTListCtrl::SetVerticalHeaderHide() { horizontalHeader()->hide(); }

void CSFQTListCtrl::SetSortIndicatorShown(int show) { horizontalHeader()->setSortIndicatorShown(show != 0); }

void CSFQTListCtrl::SetRowColor(int row) {
    // This fixed highlight lasts until ColourRow runs for the row again, as SetItemText makes it
    // do.
    if (!RowInRange(row)) return;
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* cell = item(row, c)) cell->setBackground(QColor(230, 110, 100));
}

// ---- cell widgets ----

CSFQTView* CSFQTListCtrl::MakeContainer(int row, int column, bool listIsSink) {
    // An out-of-range cell gives null, and the callers then add nothing. A container placed on a
    // cell that already has a widget replaces it.
    if (!RowInRange(row) || !ColumnInRange(column)) return nullptr;
    // Only AddOneOperateBtn and SetItemPicture make this list the container's event sink.
    auto* container = new CSFQTView(listIsSink ? static_cast<ISFViewEvent*>(this) : nullptr);
    container->setParent(this);
    container->SetBGClr(kTransparent);
    // Tracked so the destructor can delete the container while the sink part still exists.
    Track(container);
    setCellWidget(row, column, container);  // the table owns it from here on
    return container;
}

void CSFQTListCtrl::SetItemCheckWidget(int row, int column, ImageRadioBox style) {
    CSFQTView* container = MakeContainer(row, column, false);
    if (container == nullptr) return;
    // The box reports clicks to this list through RADIO_OnClicked, and every row box shares the
    // row check id.
    auto box = std::make_unique<CSFQTRadioBox>(this);
    box->SetSkin(&style);
    box->Create(L"", kCellWidgetStyle, tagRECT{0, 0, 16, 16}, container, kRowCheckId);
    box->setFixedSize(16, 16);
    container->SetChildOffset(CentredY(16));
    container->AddChildRadio(box.get());
    // The box is released only after the container has taken it; the registry keeps its row for
    // lookups.
    m_checks.insert(box.release(), row);
}

int CSFQTListCtrl::InsertColumnCheck(int, ImageRadioBox style) {
    auto container = std::make_unique<CSFQTView>(nullptr);
    container->setParent(this);
    // Centres the 16-pixel box in the header: a 30-pixel header gives an offset of 7.
    const int y = (m_headerHeight - 16) / 2;
    // Sits over the header's left end as a plain child rather than a cell widget;
    // OnHeaderPosChanged moves it when scrolling.
    container->setGeometry(0, 0, 36, m_headerHeight);
    auto box = std::make_unique<CSFQTRadioBox>(this);
    box->SetSkin(&style);
    box->Create(L"", kCellWidgetStyle, tagRECT{0, 0, 16, 16}, container.get(), kHeaderCheckId);
    container->SetChildOffset(y);
    container->AddChildRadio(box.get());
    // A second call replaces the remembered header box and container; the old ones stay children
    // of this list.
    m_headerCheck = box.release();
    container->show();
    m_headerCheckContainer = container.release();
    Track(m_headerCheckContainer.data());
    return 0;
}

QWidget* CSFQTListCtrl::HeaderCheckContainer() const { return m_headerCheckContainer.data(); }

void CSFQTListCtrl::SetItemProgress(int row, int column, UINT id, ImageProgressCtrlStyle style) {
    CSFQTView* container = MakeContainer(row, column, false);
    if (container == nullptr) return;
    auto bar = std::make_unique<CSFQTProgressCtrl>(this);
    bar->SetSkin(&style);
    // Each bar is 100 by 16 and starts at position 0.
    bar->Create(kProgressStyle, tagRECT{0, 0, 100, 16}, container, id);
    bar->SetPos(0);
    bar->ModifyStyleEx(0x20000, 0, 32);
    container->SetChildOffset(CentredY(16));
    container->AddChildProgress(bar.get());
    m_progresses.insert(bar.release(), row);
}

void CSFQTListCtrl::AddOperateBtn(int row, int column, const wchar_t* text, int id, ImageButtonStyle style, int width,
                                  int height) {
    CSFQTView* container = MakeContainer(row, column, false);
    if (container == nullptr) return;
    container->SetChildOffset(CentredY(height));
    // The button is added only when there is text, which also serves as its tooltip.
    if (text != nullptr) {
        auto button = std::make_unique<CSFQTButton>(nullptr);
        button->Create(text, kCellWidgetStyle, tagRECT{0, 0, width, height}, container, static_cast<UINT>(id));
        button->SetSkin(&style);
        button->SetToolTipText(text);
        button->SetTextColor(0xffffff);
        container->AddChildButton(button.get());
        connect(button.get(), &QPushButton::clicked, this, &CSFQTListCtrl::OnClicked);
        m_buttons.insert(button.release(), row);
    }
    // On the progress column the same container also gets a bar with kOperateProgressId,
    // registered to the same row, where SetProgress and SetItemShow can find it.
    if (column == m_roles.progressColumn) {
        auto bar = std::make_unique<CSFQTProgressCtrl>(this);
        bar->Create(kProgressStyle, tagRECT{0, 0, width, height}, container, kOperateProgressId);
        bar->SetPos(0);
        bar->ModifyStyleEx(0x20000, 0, 32);
        container->AddChildProgress(bar.get());
        m_progresses.insert(bar.release(), row);
    }
}

void CSFQTListCtrl::AddOneOperateBtn(int row, int column, int id, const wchar_t* tip, ImageButtonStyle style,
                                     int width, int height, int x) {
    // This list is the container's event sink here.
    CSFQTView* container = MakeContainer(row, column, true);
    if (container == nullptr) return;
    if (tip != nullptr) {
        auto button = std::make_unique<CSFQTButton>(nullptr);
        button->Create(L"", kCellWidgetStyle, tagRECT{0, 0, width, height}, container, static_cast<UINT>(id));
        button->setFixedSize(width, height);
        // The button is placed at x directly rather than through AddChildButton.
        button->move(x, CentredY(height));
        button->SetSkin(&style);
        button->SetToolTipText(tip);
        connect(button.get(), &QPushButton::clicked, this, &CSFQTListCtrl::OnClicked);
        m_buttons.insert(button.release(), row);
    }
    // UserRole 1 on the cell marks its column as sortable even though the cell holds a widget; see
    // OnHeaderClicked. On column 0 this also overwrites the item data.
    if (QTableWidgetItem* cell = item(row, column)) cell->setData(Qt::UserRole, 1);
}

void CSFQTListCtrl::SetItemWidget(int row, int column, const wchar_t* tip1, const wchar_t* tip2, const wchar_t* tip3,
                                  ImageButtonStyle style1, ImageButtonStyle style2, ImageButtonStyle style3) {
    CSFQTView* container = MakeContainer(row, column, false);
    if (container == nullptr) return;
    container->SetChildOffset(CentredY(24));
    // Each non-null tip adds a 24 by 24 button with its own fixed id. A null tip skips that slot,
    // and the other buttons keep their ids.
    const wchar_t* tips[3] = {tip1, tip2, tip3};
    ImageButtonStyle* styles[3] = {&style1, &style2, &style3};
    const UINT ids[3] = {kFirstButtonId, kSecondButtonId, kThirdButtonId};
    for (int i = 0; i < 3; ++i) {
        if (tips[i] == nullptr) continue;
        auto button = std::make_unique<CSFQTButton>(nullptr);
        button->Create(L"", kCellWidgetStyle, tagRECT{0, 0, 24, 24}, container, ids[i]);
        button->setFixedSize(24, 24);
        button->SetSkin(styles[i]);
        button->SetToolTipText(tips[i]);
        container->AddChildButton(button.get());
        connect(button.get(), &QPushButton::clicked, this, &CSFQTListCtrl::OnClicked);
        m_buttons.insert(button.release(), row);
    }
}

void CSFQTListCtrl::SetItemPicture(int row, int column, const wchar_t* image) {
    CSFQTView* container = MakeContainer(row, column, true);
    if (container == nullptr) return;
    if (image != nullptr) {
        auto picture = std::make_unique<CSFQTPictureCtrl>(nullptr);
        picture->Create(L"", kCellWidgetStyle, tagRECT{0, 0, 16, 16}, container, 0);
        // The picture sits 100 pixels from the container's left edge.
        picture->move(100, CentredY(16));
        picture->SetImage(image);
        picture.release();  // owned by the container
    }
    // Marks the column as sortable, as AddOneOperateBtn does.
    if (QTableWidgetItem* cell = item(row, column)) cell->setData(Qt::UserRole, 1);
}

// ---- lookups by row ----

int CSFQTListCtrl::SetCheck(int row, int check) {
    // Scans the registry, in hash order, for the first box on this row; returns 1 if one was set,
    // else 0.
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        if (it.value() != row) continue;
        it.key()->SetCheck(check);
        return 1;
    }
    return 0;
}

int CSFQTListCtrl::IsCheck(int row) {
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        if (it.value() == row) return it.key()->GetCheck();
    // A row without a box reads as unchecked.
    return 0;
}

void CSFQTListCtrl::SetAllCheck(int check) {
    // Sets only the header box; the row boxes follow it only when the header box itself is
    // clicked.
    if (m_headerCheck != nullptr) m_headerCheck->SetCheck(check);
}

void CSFQTListCtrl::SetProgress(int row, int position) {
    // Only the first bar found for the row, in hash order, is updated.
    for (auto it = m_progresses.cbegin(); it != m_progresses.cend(); ++it) {
        if (it.value() != row) continue;
        it.key()->SetPos(position);
        return;
    }
}

void CSFQTListCtrl::SetBtnEnable(int row, bool enable) {
    // Affects every button on the row, not only the first.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        if (it.value() == row) it.key()->EnableWindow(enable ? 1 : 0);
}

void CSFQTListCtrl::SetItemShow(int row, int, UINT id, bool show) {
    // The column is ignored. Buttons are searched before progress bars, and only the first widget
    // with this row and id is shown or hidden.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (it.value() != row || it.key()->ControlId() != static_cast<int>(id)) continue;
        it.key()->ShowWindow(show ? 1 : 0);
        return;
    }
    for (auto it = m_progresses.cbegin(); it != m_progresses.cend(); ++it) {
        if (it.value() != row || it.key()->GetCtrlId() != static_cast<int>(id)) continue;
        it.key()->ShowWindow(show ? 1 : 0);
        return;
    }
}

void CSFQTListCtrl::DeleteOneOperateBtn(int row, int, UINT id) {
    // The button is hidden and forgotten but not deleted: it stays in its container, and row
    // lookups no longer reach it.
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        if (it.value() != row || it.key()->ControlId() != static_cast<int>(id)) continue;
        it.key()->hide();
        m_buttons.erase(it);
        return;
    }
}

// ---- sorting ----

void CSFQTListCtrl::SetHeaderSortEnable(int enable) {
    // Disabling only hides the indicator; the connection stays, and OnHeaderClicked checks the
    // enabled flag instead. The connected flag keeps a second enable from connecting twice.
    if (enable == 0) {
        horizontalHeader()->setSortIndicatorShown(false);
    } else if (m_headerSignalConnected == 0) {
        connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CSFQTListCtrl::OnHeaderClicked);
        m_headerSignalConnected = 1;
    }
    m_sortEnabled = enable;
}

void CSFQTListCtrl::EmitHeadClickFun(int column) {
    // Forces the next sort to be ascending, whatever the previous order was.
    m_ascendingNext = true;
    OnHeaderClicked(column);
}

void CSFQTListCtrl::OnHeaderClicked(int column) {
    if (m_sortEnabled == 0) return;
    QHeaderView* header = horizontalHeader();
    // Below the first column (no column), or the check boxes: nothing to sort by.
    if (column < 0 || column == m_roles.checkColumn) {
        header->setSortIndicatorShown(false);
        return;
    }
    // A column whose row-0 cell holds a widget sorts only if that cell's item carries UserRole 1,
    // as AddOneOperateBtn and SetItemPicture set.
    if (cellWidget(0, column) != nullptr) {
        const QTableWidgetItem* first = item(0, column);
        if (first == nullptr || first->data(Qt::UserRole).toInt() != 1) {
            header->setSortIndicatorShown(false);
            return;
        }
    }
    header->setSortIndicatorShown(true);
    // Unless ascending is forced, the order alternates across clicks on any column. After a
    // descending sort the next is ascending; with the flag clear, the next is descending.
    Qt::SortOrder order = Qt::AscendingOrder;
    if (m_ascendingNext) {
        m_ascendingNext = false;
    } else if (m_sortDescending) {
        m_sortDescending = false;
    } else {
        order = Qt::DescendingOrder;
        m_sortDescending = true;
    }
    header->setSortIndicator(column, order);
    sortItems(column, order);
    // The column is copied to a local because the event carries a pointer to it. SendToParent
    // delivers synchronously, so the pointer stays valid while the parent handles the event.
    int32_t clicked = column;
    SendToParent(kMsgNotify, kCodeHeaderSort, &clicked, m_id);
}

// ---- notifications ----

void CSFQTListCtrl::SendToParent(int message, int code, void* wParam, int lParam) {
    QWidget* parent = parentWidget();
    if (parent == nullptr) return;
    // sendEvent delivers before it returns, so wParam may point at the caller's locals. Without a
    // parent, nothing is sent.
    CSFCustomEvent event(message, code, wParam, lParam);
    QCoreApplication::sendEvent(parent, &event);
}

SFListItemActivate CSFQTListCtrl::RecordOf(const QTableWidgetItem* cell) const {
    SFListItemActivate record{};
    record.iItem = cell->row();
    record.iSubItem = cell->column();
    // lParam is this cell's UserRole data, which is the item data only for column 0.
    record.lParam = cell->data(Qt::UserRole).toInt();
    return record;
}

void CSFQTListCtrl::CloseRememberedEditor() {
    // The position comes from the last double click that opened an editor. If that row is gone,
    // item returns null and nothing is closed.
    if (m_editorRow < 0 || m_editorColumn < 0) return;
    if (QTableWidgetItem* cell = item(m_editorRow, m_editorColumn)) closePersistentEditor(cell);
}

void CSFQTListCtrl::SelectAndNotify(QTableWidgetItem* cell) {
    if (cell == nullptr || parentWidget() == nullptr) return;
    CloseRememberedEditor();
    // Clears every selection and selects the clicked cell's whole row before notifying.
    for (const QTableWidgetSelectionRange& range : selectedRanges()) setRangeSelected(range, false);
    const int row = cell->row();
    if (columnCount() > 0) setRangeSelected(QTableWidgetSelectionRange(row, 0, row, columnCount() - 1), true);
    SFListItemActivate record = RecordOf(cell);
    SendToParent(kMsgNotify, kCodeClick, &record, m_id);
}

void CSFQTListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // The base class handles the release first, so the selection already reflects this click.
    QTableWidget::mouseReleaseEvent(event);
    const QList<QTableWidgetItem*> selected = selectedItems();
    if (m_pSink != nullptr) m_pSink->Selection_OnMouseRelease(selected.isEmpty() ? 0 : 1);
    // Notifies only when the number of selected items equals the column count, as one full row
    // with an item in every cell gives; with 3 columns, that means 3 items.
    if (selected.isEmpty() || selected.size() != columnCount()) return;
    const int column = currentColumn() < 0 ? 0 : currentColumn();
    // Takes the entry at the current column's position in the selection list, or null, in which
    // case SelectAndNotify sends nothing.
    SelectAndNotify(selected.value(column, nullptr));
}

void CSFQTListCtrl::OnClicked() {
    auto* button = qobject_cast<CSFQTButton*>(sender());
    const auto found = m_buttons.constFind(button);
    // Only buttons in the registry count, so one removed by DeleteOneOperateBtn is ignored.
    if (button == nullptr || found == m_buttons.cend()) return;
    const int row = found.value();
    const int id = button->ControlId();
    // Selection and the click notification use the row's column-0 item; without that item, only
    // the sink call and the command go out.
    SelectAndNotify(item(row, 0));
    if (m_pSink != nullptr) m_pSink->OnButton(id, row);
    // The command carries the button id as its lParam.
    SendToParent(kMsgCommand, 0, nullptr, id);
}

void CSFQTListCtrl::RADIO_OnClicked(int checked, int id, tagPOINT) {
    // The header box's id routes to OnAllCheckClicked; any other id, such as the shared row check
    // id, goes to OnCheckClicked.
    if (id == kHeaderCheckId)
        OnAllCheckClicked();
    else
        OnCheckClicked(checked);
}

void CSFQTListCtrl::OnAllCheckClicked() {
    const int state = m_headerCheck != nullptr ? m_headerCheck->GetCheck() : 0;
    // Copies the header box's state onto every row box.
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) it.key()->SetCheck(state);
    SendToParent(kMsgCommand, 0, nullptr, kHeaderCheckId);
}

void CSFQTListCtrl::OnCheckClicked(int checked) {
    qCDebug(lcSFUi) << "CSFQTListCtrl::OnCheckClicked";
    bool all = checked != 0;
    // The header box ends checked only if the clicked box is checked and every row box is too, so
    // unchecking any row clears it.
    for (auto it = m_checks.cbegin(); all && it != m_checks.cend(); ++it) all = it.key()->GetCheck() != 0;
    if (m_headerCheck != nullptr) m_headerCheck->SetCheck(all ? 1 : 0);
    SendToParent(kMsgCommand, 0, nullptr, kRowCheckId);
}

void CSFQTListCtrl::OnLButtonDown(UINT, tagPOINT point) {
    // itemAt reads the point in viewport coordinates; a point that is not over any item changes
    // nothing.
    if (QTableWidgetItem* cell = itemAt(QPoint(point.x, point.y))) setCurrentItem(cell);
}

// ---- editing ----

void CSFQTListCtrl::OnItemDBClicked(QTableWidgetItem* cell) {
    if (cell == nullptr || parentWidget() == nullptr) return;
    CloseRememberedEditor();
    // Only columns in the editable set get an editor, whose position is remembered for
    // CloseRememberedEditor. Every double click is still reported.
    if (m_editableColumns.contains(cell->column())) {
        setCurrentItem(cell);
        openPersistentEditor(cell);
        editItem(cell);
        m_editorRow = cell->row();
        m_editorColumn = cell->column();
    }
    SFListItemActivate record = RecordOf(cell);
    SendToParent(kMsgNotify, kCodeDoubleClick, &record, m_id);
}

void CSFQTListCtrl::SetItemEditable(int row, int column) {
    QTableWidgetItem* cell = item(row, column);
    if (cell == nullptr) return;
    cell->setFlags(cell->flags() | Qt::ItemIsEditable);
    // One connection however many cells are made editable: a second would report twice.
    connect(this, &QAbstractItemView::doubleClicked, this, &CSFQTListCtrl::OnWidgetItemDBClicked,
            Qt::UniqueConnection);
}

void CSFQTListCtrl::OnWidgetItemDBClicked(const QModelIndex& index) {
    QTableWidgetItem* cell = itemFromIndex(index);
    if (cell == nullptr) return;
    // The old text is saved for SetItemEdit to restore, and changes are reported only while the
    // edit column is being edited. A double click on any other column switches reporting off.
    if (cell->column() == m_roles.editColumn) {
        m_savedEditText = cell->text();
        editItem(cell);
        connect(this, &QTableWidget::itemChanged, this, &CSFQTListCtrl::OnWidgetItemChanged, Qt::UniqueConnection);
    } else {
        disconnect(this, &QTableWidget::itemChanged, this, &CSFQTListCtrl::OnWidgetItemChanged);
    }
}

void CSFQTListCtrl::SetItemEdit(int row, int column) {
    QTableWidgetItem* cell = item(row, column);
    if (cell == nullptr) return;
    // Restoring the saved text must not itself be reported, so the change signal is cut for the
    // write and reconnected only if it was connected before.
    const bool wasConnected =
        disconnect(this, &QTableWidget::itemChanged, this, &CSFQTListCtrl::OnWidgetItemChanged);
    cell->setText(m_savedEditText);
    if (wasConnected)
        connect(this, &QTableWidget::itemChanged, this, &CSFQTListCtrl::OnWidgetItemChanged, Qt::UniqueConnection);
}

void CSFQTListCtrl::OnWidgetItemChanged(QTableWidgetItem* cell) {
    // Every change made while the signal is connected becomes an edited notification carrying the
    // cell's row, column and UserRole data.
    if (cell == nullptr || parentWidget() == nullptr) return;
    SFListItemActivate record = RecordOf(cell);
    SendToParent(kMsgNotify, kCodeEdited, &record, m_id);
}

// ---- scrolling ----

void CSFQTListCtrl::OnHeaderPosChanged(int position) {
    QWidget* headerBox = m_headerCheckContainer.data();
    if (headerBox == nullptr) return;
    // With no rows, the header box shows only when the view is not scrolled. Otherwise it follows
    // the x of the check column's widget: row 1's once scrolled, row 0's when not.
    if (rowCount() == 0) {
        headerBox->setVisible(position == 0);
    } else if (const QWidget* anchor = m_roles.checkColumn < 0 ? nullptr
                                                               : cellWidget(position != 0 ? 1 : 0, m_roles.checkColumn)) {
        headerBox->move(anchor->x(), headerBox->y());
    }
    if (m_progresses.isEmpty()) return;
    // The operate column's and the progress column's widgets stay where their columns begin
    // in view, or, scrolled to the end, where the columns end up against the right edge.
    const int operate = m_roles.operateColumn;
    const int progress = m_roles.progressColumn;
    // The scroll position is used as the index of the first visible column. With widths 50, 60, 70
    // and 80, position 1 and column 3 give 60 + 70 = 130. At the maximum, a 250-pixel table puts
    // column 3 at 250 - 80 = 170.
    auto leftEdge = [this, position](int column) {
        return position < m_scrollMaximum ? ColumnWidths(*this, position, column - 1)
                                          : width() - ColumnWidths(*this, column, columnCount() - 1);
    };
    if (operate < 0) return;
    const int xOperate = leftEdge(operate);
    const int xProgress = progress < 0 ? 0 : leftEdge(progress);
    for (int row = 0; row < rowCount(); ++row) {
        QWidget* buttons = cellWidget(row, operate);
        if (buttons == nullptr) continue;
        buttons->move(xOperate, buttons->y());
        if (QWidget* bar = progress < 0 ? nullptr : cellWidget(row, progress)) bar->move(xProgress, bar->y());
    }
}

// Kept for leftEdge, which treats a position at the maximum as scrolled to the end.
void CSFQTListCtrl::OnrangeChanged(int, int maximum) { m_scrollMaximum = maximum; }

void CSFQTListCtrl::OnVerPosBarChanged(int) {}

void CSFQTListCtrl::OnHeaderPosChanged1(int position) { qCDebug(lcSFUi, "h1 pos change %d", position); }

void CSFQTListCtrl::Track(CSFQTView* container) {
    m_containers.removeAll(nullptr);  // those of removed rows are gone by now
    m_containers.append(container);
}
