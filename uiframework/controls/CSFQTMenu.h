// The framework's popup menu: text items carrying integer ids, separators and
// sub-menus. The id of an item the user releases the left button over goes to the sink.
#pragma once

#include <QMenu>

#include "interfaces/SFWindowInterfaces.h"

class CSFQTMenu : public QMenu, public CSFMenu {
public:
    explicit CSFQTMenu(ISFMenuEvent* sink);
    ~CSFQTMenu() override = default;

    int Create(DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    int SetSkin(const wchar_t* imagePath) override;
    // The sub-menu, owned by this menu.
    void* AddMenu(const wchar_t* text) override;
    void Popup(int x, int y) override;
    // The item, owned by this menu.
    void* AddAction(const wchar_t* text, int itemId) override;
    void AddSeparator() override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
