// A ready-made sink for a small modal busy dialog: a 100 x 100 window centred on the
// screen showing an animated image, closed by a UI message (275, 275) with id 2.
#pragma once

#include <memory>
#include <string>

#include <QLabel>
#include <QPointer>

#include "interfaces/SFWindowEvents.h"

class CSFDialog;
class QMovie;

class SF_API CProgressDlgEventImp : public ISFDialogEvent {
public:
    // image: the animation's file name relative to the skin root; width and height: the
    // size of the label that shows it.
    CProgressDlgEventImp(const wchar_t* image, int width, int height);
    ~CProgressDlgEventImp() override;
    CProgressDlgEventImp(const CProgressDlgEventImp&) = delete;
    CProgressDlgEventImp& operator=(const CProgressDlgEventImp&) = delete;

    const SF_MSGMAP* GetSFMessageMap() const override;
    int* GetThisMessageIDs() override;
    // 1 (modeless Create): nothing. 0 (DoModalDlg): builds the busy view and centres it.
    int OnDlgInit(int how) override;

    // Whoever creates the dialog for this sink stores it here; the sink does not own it.
    void SetDialog(CSFDialog* dialog) { m_dialog = dialog; }
    CSFDialog* Dialog() const { return m_dialog; }
    QLabel* AnimationLabel() const { return m_label; }
    QMovie* Movie() const { return m_movie.get(); }

private:
    void OnCloseMessage(WPARAM wParam, LPARAM lParam);

    CSFDialog* m_dialog = nullptr;
    QPointer<QLabel> m_label;  // a child of the dialog window, which owns it
    std::wstring m_image;
    int m_width;
    int m_height;
    std::unique_ptr<QMovie> m_movie;
};
