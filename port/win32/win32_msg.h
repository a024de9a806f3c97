// A window message in the shape the Windows message loop delivers it, for windows that
// react to native messages the toolkit hands over as "windows_generic_MSG".
#pragma once

#include "win32/win32_types.h"

struct tagMSG {
    void* hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    LONG ptX;
    LONG ptY;
};
using MSG = tagMSG;
