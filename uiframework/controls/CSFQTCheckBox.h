// The skinned check box: CSFCheckBox on QPushButton, drawn from eight images (checked or
// not, by normal, hover, pressed and disabled) refitted to its size; it keeps its own
// check state and reports changes to the sink and to the parent window's message map.
#pragma once

#include <QPixmap>
#include <QPushButton>

#include "interfaces/SFControlInterfaces.h"

class SF_API CSFQTCheckBox : public QPushButton, public CSFCheckBox {
    Q_OBJECT

public:
    explicit CSFQTCheckBox(ISFCheckBoxEvent* sink);
    ~CSFQTCheckBox() override;

    int Create(const char* text, DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    void SetCheck(int check) override;
    int GetCheck(int* check) const override;
    int GetWindowTextW(wchar_t* buffer, int size) const override;
    void SetWindowTextW(const wchar_t* text) override;
    int SetSkin(ImageCheckBox* style) override;
    void EnableWindow(int enable) override;

    int VisualState() const { return m_state; }
    const QPixmap& Image(int index) const { return m_images[index]; }

public slots:
    void OnCheckStateChanged();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetState(int state);
    void Refit(QSize size);

    int32_t m_state = 2;  // 0 hover, 1 pressed, 2 normal
    bool m_checked = false;
    int32_t m_id = 0;
    QPixmap m_images[8];  // the ImageCheckBox fields in order
};
