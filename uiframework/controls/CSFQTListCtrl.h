// The framework's list control: a report-style table with one header row, whole-row
// selection, alternating row colours and per-column alignment, whose cells can hold
// check boxes, skinned buttons, progress bars and pictures. It is the sink of the cell
// widgets it makes, and reports clicks, sorting and edits to its sink and, as custom
// events, to its parent window's message map.
#pragma once

#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTableWidget>
#include <QVector>

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFListCtrlStyle.h"
#include "interfaces/SFListTreeInterfaces.h"
#include "interfaces/SFWindowEvents.h"

class CSFQTButton;
class CSFQTProgressCtrl;
class CSFQTRadioBox;
class CSFQTView;

class SF_API CSFQTListCtrl : public QTableWidget,
                             public CSFListCtrl,
                             public ISFRadioBoxEvent,
                             public ISFProgressCtrlEvent,
                             public ISFViewEvent {
    Q_OBJECT

public:
    // Ids the list gives to the cell widgets it makes itself.
    enum : int {
        kRowCheckId = 2133,
        kHeaderCheckId = 2132,
        kFirstButtonId = 2137,
        kSecondButtonId = 2134,
        kThirdButtonId = 2135,
        kOperateProgressId = 1113
    };

    explicit CSFQTListCtrl(ISFListCtrlEvent* sink);
    ~CSFQTListCtrl() override;

    int Create(DWORD style, const tagRECT& rect, void* parent, UINT id, bool flag) override;
    void SetCursor() override {}
    int SetSkin(ListCtrlStyle* style) override;
    void ShowWindow(int show) override { setVisible(show != 0); }
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override { setGeometry(x, y, w, h); }
    int GetCheck(int) const override { return 0; }
    int GetColumn(int, void*) const override { return 0; }
    int GetItemCount() const override { return rowCount(); }
    DWORD GetItemData(int row) const override;
    int GetItemText(int row, int column, wchar_t* buffer, int size) const override;
    void* GetFirstSelectedItemPosition() const override { return nullptr; }
    int GetNextSelectedItem(void*&) const override { return -1; }
    DWORD GetExtendedStyle() override { return 0; }
    int SetCheck(int row, int check) override;
    int SetItemData(int row, DWORD value) override;
    int SetItemText(int row, int column, const wchar_t* text) override;
    int SubItemHitTest(void*) override { return -1; }
    int InsertColumn(int column, const wchar_t* heading, int hidden, int format, int width) override;
    int InsertColumnCheck(int column, ImageRadioBox style) override;
    int InsertItem(int row, const wchar_t* text) override;
    DWORD SetExtendedStyle(DWORD) override { return 0; }
    int DeleteAllItems() override;
    void DeleteSelectedItems(std::set<int>& rows) override;
    void SetItemSelected(int* rows, int count, bool select) override;
    int SetColumnWidth(int column, int width) override;
    void SetColumnTextAlign(int column, UINT format) override;
    void SetItemWidget(int row, int column, const wchar_t* tip1, const wchar_t* tip2, const wchar_t* tip3,
                       ImageButtonStyle style1, ImageButtonStyle style2, ImageButtonStyle style3) override;
    void SetItemProgress(int row, int column, UINT id, ImageProgressCtrlStyle style) override;
    void SetItemCheckWidget(int row, int column, ImageRadioBox style) override;
    void SetItemIcon(int row, int column, const wchar_t* image) override;
    void SetObjectName(const wchar_t* name) override;
    void SetHorizontalHeaderVisible(int show) override;
    void ScrollToBottom() override { scrollToBottom(); }
    void SetToolTipText(int row, int column, const wchar_t* text) override;
    void SetShowGrid(int show) override { setShowGrid(show != 0); }
    void SetColumnHeaderText(int column, const wchar_t* text) override;
    void EnableWindow(int enable) override { setEnabled(enable != 0); }
    void SetSelectionStyle(UINT mode) override;
    void EditorMode(int column) override { m_editableColumns.append(column); }
    int IsSelected(int row) override;
    int IsCheck(int row) override;
    void GetSelectRow(std::set<int>& rows) override;
    void SetHeaderSortEnable(int enable) override;
    void SetColumnHidden(int column, bool hide) override { setColumnHidden(column, hide); }
    void SetVerticalHeaderHide() override;
    void SetSortIndicatorShown(int show) override;
    void SetItemEditable(int row, int column) override;
    void SetItemEdit(int row, int column) override;
    void SetRowColor(int row) override;
    void EmitHeadClickFun(int column) override;
    void AddOperateBtn(int row, int column, const wchar_t* text, int id, ImageButtonStyle style, int width,
                       int height) override;
    void SetBtnEnable(int row, bool enable) override;
    void SetAllCheck(int check) override;
    void SetItemShow(int row, int column, UINT id, bool show) override;
    void SetProgress(int row, int position) override;
    void SetItemPicture(int row, int column, const wchar_t* image) override;
    void DeleteCheckedRows(std::set<int>& rows) override;
    void AddOneOperateBtn(int row, int column, int id, const wchar_t* tip, ImageButtonStyle style, int width,
                          int height, int x) override;
    void DeleteOneOperateBtn(int row, int column, UINT id) override;
    void SetColumnRoles(const SFListColumnRoles& roles) override { m_roles = roles; }
    const SFListColumnRoles& ColumnRoles() const { return m_roles; }

    // Sink of the check boxes the list makes.
    void RADIO_OnClicked(int checked, int id, tagPOINT point) override;
    // Sink of the progress bars the list makes: nothing to do.
    void PROGRESS_OnLButtonDown() override {}
    void PROGRESS_OnLButtonUp() override {}
    void PROGRESS_OnMouseMove() override {}
    // Sink of the cell containers of pictures and single operate buttons: a press on
    // their free area selects the row under it.
    void OnLButtonDown(UINT flags, tagPOINT point) override;

    // The header check box, once InsertColumnCheck has made it.
    CSFQTRadioBox* HeaderCheckBox() const { return m_headerCheck; }
    QWidget* HeaderCheckContainer() const;
    QColor EvenRowColour() const { return m_evenColour; }
    QColor OddRowColour() const { return m_oddColour; }
    int RowHeight() const { return m_rowHeight; }
    int HeaderHeight() const { return m_headerHeight; }

public slots:
    void OnItemDBClicked(QTableWidgetItem* item);
    void OnHeaderPosChanged(int position);
    void OnrangeChanged(int minimum, int maximum);
    void OnVerPosBarChanged(int position);
    void OnHeaderPosChanged1(int position);
    void OnHeaderClicked(int column);
    void OnClicked();
    void OnWidgetItemDBClicked(const QModelIndex& index);
    void OnWidgetItemChanged(QTableWidgetItem* item);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct SkinPiece {
        QRect rect;
        bool present = false;
        bool stretch = false;
    };

    bool RowInRange(int row) const { return row >= 0 && row < rowCount(); }
    bool ColumnInRange(int column) const { return column >= 0 && column < columnCount(); }
    void ColourRow(int row);
    CSFQTView* MakeContainer(int row, int column, bool listIsSink);
    int CentredY(int height) const { return (m_rowHeight - height) / 2; }
    void SendToParent(int message, int code, void* wParam, int lParam);
    void SelectAndNotify(QTableWidgetItem* item);
    SFListItemActivate RecordOf(const QTableWidgetItem* item) const;
    void CloseRememberedEditor();
    void OnAllCheckClicked();
    void OnCheckClicked(int checked);
    // After rows went away: forgets the widgets of removed rows and gives the others the
    // row their cell is in now, so that no lookup by row reaches a deleted widget.
    void RebuildRegistries();
    // Every container the list made, so that its destructor can delete those still alive.
    void Track(CSFQTView* container);
    void RemoveRowsDescending(const std::set<int>& rows, std::initializer_list<int> widgetColumns);

    QPixmap m_skinImage;
    QStringList m_headerLabels;
    int32_t m_id = -1;
    QColor m_evenColour{252, 252, 252};
    QColor m_oddColour{246, 247, 250};
    int32_t m_rowHeight = 30;
    int32_t m_headerHeight = 40;
    int32_t m_editorRow = -1;
    int32_t m_editorColumn = -1;
    bool m_sortDescending = false;
    bool m_ascendingNext = false;
    QVector<int> m_editableColumns;
    QMap<CSFQTButton*, int> m_buttons;
    QMap<CSFQTRadioBox*, int> m_checks;
    QMap<CSFQTProgressCtrl*, int> m_progresses;
    QMap<int, int> m_columnAlign;
    QString m_savedEditText;
    QPointer<CSFQTView> m_headerCheckContainer;
    CSFQTRadioBox* m_headerCheck = nullptr;  // child of the header check container
    int32_t m_sortEnabled = 0;
    int32_t m_headerSignalConnected = 0;
    int32_t m_scrollMaximum = 0;
    SkinPiece m_pieces[20];
    SFListColumnRoles m_roles;
    QVector<QPointer<CSFQTView>> m_containers;
};
