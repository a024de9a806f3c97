// The animated picture: an animated image file from the skin folder, centred in a label,
// started and stopped by its owner.
#pragma once

#include <QLabel>
#include <QMovie>

#include "interfaces/SFMediaInterfaces.h"

class CSFQTPictureEx : public QLabel, public CSFPictureEx {
    Q_OBJECT

public:
    explicit CSFQTPictureEx(ISFPictureExEvent* sink);
    ~CSFQTPictureEx() override;

    int Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin() override { return 0; }
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int, int, int, int) override {}
    int Draw() override { return 0; }
    int Load(const wchar_t* path, int) override;
    int SetAnimation(int on) override;

    QMovie* Movie() const { return m_movie; }

private:
    QMovie* m_movie;  // a child of the label
};
