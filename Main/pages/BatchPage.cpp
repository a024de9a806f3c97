/*
 * Keeps the installed message box in one function-local handler; ShowMessageBox forwards to it, or
 * returns 0 while none is set.
 */
#include "pages/BatchPage.h"

#include <utility>

std::atomic<bool> BatchPageBusy{false};

namespace {
// Built on its first call, whatever the start-up order of other globals.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}
}  // namespace

int ShowMessageBox(const std::wstring& message, const std::wstring& title, void* parent, int buttons, int icon) {
    const MessageBoxHandler& handler = Handler();
    return handler ? handler(message, title, parent, buttons, icon) : 0;
}

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }
