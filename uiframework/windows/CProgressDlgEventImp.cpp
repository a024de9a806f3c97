/*
 * A dialog sink that fills its dialog with an animated busy image. On modal init it puts a label
 * inside the dialog's window, plays a movie loaded from the skin root into it, and then sizes the
 * dialog to 100 x 100 and centres it. Its message map sends the close message to OnCloseMessage,
 * which cancels the dialog that was stored through SetDialog.
 */
#include "windows/CProgressDlgEventImp.h"

#include <QLabel>
#include <QMovie>
#include <QWidget>

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"
#include "interfaces/SFWindowInterfaces.h"

CProgressDlgEventImp::CProgressDlgEventImp(const wchar_t* image, int width, int height)
    : m_image(image != nullptr ? image : L""), m_width(width), m_height(height) {
    ResetThisMessageIDs();
}

CProgressDlgEventImp::~CProgressDlgEventImp() = default;

const SF_MSGMAP* CProgressDlgEventImp::GetSFMessageMap() const {
    // The table is static, so it is built once and shared by every instance; its last entry marks
    // the end.
    static const SF_MSGMAP_ENTRY entries[] = {
        SFMsgMapEntry<&CProgressDlgEventImp::OnCloseMessage>(SF_WM_UIMESSAGE, SF_WM_UIMESSAGE, 2, 2, SFSig_uimsg),
        SFMsgMapEnd(),
    };
    static const SF_MSGMAP map{entries};
    return &map;
}

int* CProgressDlgEventImp::GetThisMessageIDs() { return CachedThisMessageIDs(); }

int CProgressDlgEventImp::OnDlgInit(int how) {
    if (how == 1) return 1;
    // These offsets centre the label in the 100 x 100 window. For example, a width of 40 gives x =
    // 30; a size above 100 gives a negative offset.
    const int x = (100 - m_width) / 2;
    const int y = (100 - m_height) / 2;
    auto* window = static_cast<QWidget*>(GetUIWnd());
    if (window == nullptr) return 0;  // no dialog made for this sink: nothing to show in
    // m_label is a QPointer, so it reads null again once the dialog window has destroyed it, and a
    // later init makes a new label.
    if (m_label == nullptr) {
        m_label = new QLabel(window);
        m_label->setGeometry(x, y, m_width, m_height);
    }
    // The movie is made once per sink and reused by later inits.
    if (!m_movie) m_movie = std::make_unique<QMovie>(SFQTGetSkinPath() + SFQTWideToQString(m_image.c_str()));
    m_label->setMovie(m_movie.get());
    m_movie->start();
    // Without a stored dialog the animation still plays, but the window is neither resized nor
    // centred.
    if (m_dialog != nullptr) {
        m_dialog->MoveWindow(0, 0, 100, 100);
        m_dialog->CenterWindow(nullptr);
    }
    return 0;
}

void CProgressDlgEventImp::OnCloseMessage(WPARAM, LPARAM) {
    if (m_dialog != nullptr) m_dialog->MFCCancel();
}
