// The skinned frameless dialog: the toolkit implementation of CSFDialog on QDialog. Its
// look comes from a DialogStyle; everything that happens to it goes to its
// ISFDialogEvent sink, and custom events sent to it run the sink's message map.
#pragma once

#include <memory>

#include <QDialog>

#include "windows/CSFQTSkinFrame.h"
#include "interfaces/SFWindowInterfaces.h"

class QLabel;

class SF_API CSFQTDialog : public QDialog, public CSFDialog {
    Q_OBJECT

public:
    // The flags given here do not survive: the dialog is always a frameless dialog window.
    CSFQTDialog(ISFDialogEvent* sink, QWidget* parent, Qt::WindowFlags flags);
    ~CSFQTDialog() override;

    int CreateDlg(void* parent) override;
    int DoModalDlg() override;
    int Create(const wchar_t* caption, void* parent) override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    void MFCOK() override;
    void MFCCancel() override;
    void CenterWindow(void** reference) override;
    void SetSkin(DialogStyle* style) override;
    void Screen2Client(tagPOINT* point) override;
    void Screen2Client(tagRECT* rect) override;
    void GetDlgClientRect(tagRECT* out) override;
    void GetDlgWindowRect(tagRECT* out) override;
    void SendDlgMessage(UINT message, UINT wParam, LONG lParam) override;
    int IsDlgZoomed() override;
    void SetDrawBackGround(int draw) override;
    int DlgIsWindow() override;
    int SetDlgWindowPos(void* after, int x, int y, int cx, int cy, UINT flags) override;
    int ModifyDlgStyleEx(DWORD remove, DWORD add, UINT flags) override;
    void SetWindowTextW(const wchar_t* text) override;
    void SetDlgIcon(UINT iconId) override;
    void SetDlgIcon(const wchar_t* path) override;
    int IsDlgVisible() override;
    void EnableNcLBtnDown(int enable) override;
    UINT SetDlgTimer(UINT id, UINT interval) override;
    int KillDlgTimer(UINT id) override;
    void SetSizeRoundCorner(const wchar_t* size) override;
    void MacShowFullScreen(bool on) override;
    void MacShowMinimize(bool on) override;
    void MacShowMaximize(bool on) override;
    int HasFocus() override;
    void SetFocus() override;
    int IsActiveWindow() override;
    void ActiveWindow() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The composed frame as the last resize built it (null before); for inspection.
    const QImage& ComposedBackground() const { return m_frame.Composed(); }
    QLabel* CaptionLabel() const { return m_caption; }

signals:
    void sgnClose();
    void sgnMaximized();
    void sgnMinimized();
    void sgnNormal();

public slots:
    void OnSwitchSize();
    void accept() override;
    void reject() override;

protected:
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LayoutCaption(const QString& text);
    bool Maximized() const { return windowState().testFlag(Qt::WindowMaximized); }

    CSFQTSkinFrame m_frame;
    QLabel* m_caption = nullptr;  // a child: the dialog owns it
};
