// What the batch job engine needs of the batch operations page and of the message box, kept
// small so that the engine can run without them: the page's window (the parent of the
// completion messages), the page's busy flag, and the message box itself.
#pragma once

#include "interfaces/SFListColumnRoles.h"

#include <atomic>
#include <functional>
#include <string>

// The column layout of the tool's device lists, which the page gives every list it builds:
// row check boxes first, the editable cell in column 5, the operate buttons in column 6 and
// the upgrade button with its progress bar in column 7.
inline constexpr SFListColumnRoles kBatchListColumns{0, 5, 6, 7};

class IBatchPage {
public:
    virtual ~IBatchPage() = default;
    // The page's native window; null when it has none.
    virtual void* GetUIWnd() = 0;
};

// Set while the page reads a workbook or a job runs; the job's result handler clears it.
extern std::atomic<bool> BatchPageBusy;

// Shows a modal message (already translated) and returns when it is closed. Until the tool's
// message box is installed with SetMessageBoxHandler, nothing is shown.
int ShowMessageBox(const std::wstring& message, const std::wstring& title, void* parent, int buttons, int icon);

using MessageBoxHandler =
    std::function<int(const std::wstring& message, const std::wstring& title, void* parent, int buttons, int icon)>;
// Installs the message box (GUI thread); an empty handler removes it.
void SetMessageBoxHandler(MessageBoxHandler handler);
