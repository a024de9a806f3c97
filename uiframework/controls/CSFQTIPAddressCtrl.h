// The framework's IP address control: four octet fields and three dot labels laid out in
// a read-only, frameless line edit that serves as frame and background. The address is
// read back as bytes or as one 32-bit value; each read reports how many fields are blank.
// The control never calls its sink.
#pragma once

#include <array>

#include <QLabel>
#include <QLineEdit>

#include "interfaces/SFControlInterfaces.h"
#include "controls/IPFieldItem.h"

class CSFQTIPAddressCtrl : public QLineEdit, public CSFIPAddressCtrl {
    Q_OBJECT
public:
    explicit CSFQTIPAddressCtrl(ISFIPAddressCtrlEvent* sink);

    int Create(DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin() override { return 0; }
    void ShowWindow(int show) override { setVisible(show != 0); }
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    void SetAddress(DWORD address) override;
    void SetAddress(BYTE b1, BYTE b2, BYTE b3, BYTE b4) override;
    int GetAddress(DWORD& address) override;
    int GetAddress(BYTE& b1, BYTE& b2, BYTE& b3, BYTE& b4) override;
    void ClearAddress() override;
    void EnableWindow(int enable) override;

    // Field k (0 to 3, most significant first) and dot k (0 to 2); null before Create.
    IPFieldItem* Field(int k) const { return m_fields[static_cast<size_t>(k)]; }
    QLabel* Dot(int k) const { return m_dots[static_cast<size_t>(k)]; }

private:
    bool HasFields() const { return m_fields[0] != nullptr; }

    int32_t m_id = -1;
    std::array<IPFieldItem*, 4> m_fields{};  // children of this edit
    std::array<QLabel*, 3> m_dots{};         // children of this edit
};
