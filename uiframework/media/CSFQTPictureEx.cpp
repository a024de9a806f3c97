/*
 * Shows an animated image from the skin folder, centred in the label. Load points the label at its
 * own QMovie and starts it. ShowWindow starts or stops playback along with visibility, and
 * SetAnimation pauses or resumes it. SetAnimation does nothing and returns 0 until a loaded movie
 * is valid.
 */
#include "media/CSFQTPictureEx.h"

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

CSFQTPictureEx::CSFQTPictureEx(ISFPictureExEvent* sink) : QLabel(nullptr), CSFPictureEx(sink), m_movie(new QMovie(this)) {
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setAutoFillBackground(true);
}

CSFQTPictureEx::~CSFQTPictureEx() = default;

int CSFQTPictureEx::Create(const wchar_t*, DWORD, const tagRECT& rc, void* parent, UINT) {
    // Create treats the rectangle as inclusive, so left 0 and right 99 give a width of 100.
    setGeometry(rc.left, rc.top, rc.right - rc.left + 1, rc.bottom - rc.top + 1);
    setParent(static_cast<QWidget*>(parent));
    return 1;
}

void CSFQTPictureEx::ShowWindow(int show) {
    setVisible(show != 0);
    if (show != 0)
        m_movie->start();
    else
        m_movie->stop();
}

void CSFQTPictureEx::MoveWindow(tagRECT* rc) {
    if (rc != nullptr) setGeometry(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
}

int CSFQTPictureEx::Load(const wchar_t* path, int) {
    m_movie->stop();
    setMovie(m_movie);
    m_movie->setFileName(SFQTGetSkinPath() + SFQTWideToQString(path));
    m_movie->start();
    return 1;
}

int CSFQTPictureEx::SetAnimation(int on) {
    if (!m_movie->isValid()) return 0;
    if (on != 0) {
        // A paused movie resumes from its current frame; a stopped or never-started one starts
        // from the beginning.
        if (m_movie->state() == QMovie::Paused)
            m_movie->setPaused(false);
        else
            m_movie->start();
    } else {
        m_movie->setPaused(true);
    }
    return 1;
}
