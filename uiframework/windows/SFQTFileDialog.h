// The framework's modal file dialog: picks an existing file (with name filters) or a
// folder, always with the toolkit's own dialog, and opens where the last choice was.
#pragma once

#include "interfaces/SFBaseTypes.h"
#include "interfaces/SFExport.h"

// The caller's record for folder mode: the chosen folder lands in `folder`, which lies
// 1040 wide characters from the record's start.
struct SFFolderDialogBlock {
    wchar_t head[1040];
    wchar_t folder[520];
};

// Nothing creates it; it only gives the dialog's code a class name.
class SF_API CSFQTFileDialog {
public:
    virtual ~CSFQTFileDialog() = default;
};

// open != 0: pick a file; its path goes into buffer (size wide characters). open == 0:
// pick a folder; its path goes into block->folder. The path is written without a
// terminating zero, so the caller passes a zero-filled buffer; a path that would not
// leave room for that zero is refused. Returns 1 when a path was delivered, else 0.
// defaultExtension, fileName, reserved and flags are not used.
SF_API int SFQTShowFileDialog(SFFolderDialogBlock* block, wchar_t* buffer, UINT size, int open,
                              const wchar_t* defaultExtension, const wchar_t* fileName, UINT reserved, UINT flags,
                              const wchar_t* filter, void* parent);
