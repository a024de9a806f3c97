// The skinned frameless dialog: the toolkit implementation of CSFDialog on QDialog. Its
// look comes from a DialogStyle; everything that happens to it goes to its
// ISFDialogEvent sink, and custom events sent to it run the sink's message map.
#pragma once

#include <QDialog>

#include "windows/CSFQTSkinnedWindow.h"

class SF_API CSFQTDialog : public CSFQTSkinnedWindow<QDialog> {
    Q_OBJECT

public:
    // The flags given here do not survive: the dialog is always a frameless dialog window.
    CSFQTDialog(ISFDialogEvent* sink, QWidget* parent, Qt::WindowFlags flags);

    int DoModalDlg() override;
    void CenterWindow(void** reference) override;
    int IsDlgZoomed() override;
    int ModifyDlgStyleEx(DWORD remove, DWORD add, UINT flags) override;
    void SetWindowTextW(const wchar_t* text) override;
    void SetDlgIcon(UINT iconId) override;
    void SetDlgIcon(const wchar_t* path) override;
    void MacShowMaximize(bool on) override;
    int HasFocus() override;
    void SetFocus() override;
    int IsActiveWindow() override;
    void ActiveWindow() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void AcceptDlg() override { accept(); }
    void RejectDlg() override { reject(); }
    void RequestState(CSFQTSkinFrame::Action action) override;
    UINT KeyCode(int key) const override;
    void LayoutCaption(const QString& text) override;
    bool CountsAsMaximized() const override { return windowState().testFlag(Qt::WindowMaximized); }
};
