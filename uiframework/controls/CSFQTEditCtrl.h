// The framework's single-line edit on QLineEdit: flat look, optional password echo and
// letters-and-digits input, and two notifications to its sink: every text change, and
// the end of an edit (once per Return, once per other loss of focus).
#pragma once

#include <QLineEdit>

#include "interfaces/SFControlInterfaces.h"

class CSFQTEditCtrl : public QLineEdit, public CSFEditCtrl {
    Q_OBJECT
public:
    explicit CSFQTEditCtrl(ISFEditCtrlEvent* sink);
    ~CSFQTEditCtrl() override = default;

    int Create(DWORD style, const tagRECT& rect, void* parent, UINT id, bool password) override;
    void SetCursor() override {}
    int SetSkin(const wchar_t* image) override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    int GetWindowTextW(wchar_t* buffer, int size) const override;
    void SetWindowTextW(const wchar_t* text) override;
    void EnableWindow(int enable) override;
    void SetReadOnly(int readOnly) override;
    void GetEditCtrolPos(tagRECT& out) override;
    void SetRegExp() override;
    void SetObjectName(const wchar_t* name) override;

public slots:
    void OnTextChange(const QString& strText);
    void OnKeyPressed();
    void editingFinishe();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ReportEnter();

    int32_t m_id = -1;
    // Edit-finished signals still to swallow after a Return: the Return reports the end
    // of the edit itself, and the focus it gives up and its own key handling each bring one.
    int32_t m_skip = 0;
    // Set by every edit-finished signal, so that a focus loss the toolkit stays silent
    // about can still be reported.
    bool m_finishedSeen = false;
};
