/*
 * Runs a modal QFileDialog that picks either one existing file or a folder. A shared last path is
 * read when each dialog is built and overwritten after an accepted choice, so the next dialog
 * opens there. Results reach the caller by copying wide characters into caller-owned memory, with
 * no terminator written.
 */
#include "windows/SFQTFileDialog.h"

#include <algorithm>
#include <memory>

#include <QFileDialog>
#include <QStringList>
#include <QWidget>

#include "support/SFQTLog.h"
#include "support/SFQTWideText.h"

namespace {
// Where the next dialog opens: the root of the file system at first, then the last choice.
QString& LastPath() {
    // The function-local static is initialised on the first call only and then shared by every
    // later dialog.
    static QString path = QStringLiteral("/");
    return path;
}

// Writes text without a terminator; refuses (false) when it would not leave room for one.
bool WritePath(const QString& text, wchar_t* buffer, size_t capacity) {
    const std::wstring wide = text.toStdWString();
    // A 5-character path needs a capacity of at least 6; the last slot is never written, so the
    // caller's zero there ends the string. A null buffer is refused.
    if (buffer == nullptr || wide.size() + 1 > capacity) return false;
    std::copy(wide.begin(), wide.end(), buffer);
    return true;
}

std::unique_ptr<QFileDialog> MakeDialog(void* parent) {
    // A null parent makes the dialog a top-level window.
    auto dialog = std::make_unique<QFileDialog>(static_cast<QWidget*>(parent), QString(), QString(), QString());
    dialog->setDirectory(LastPath());
    return dialog;
}
}  // namespace

int SFQTShowFileDialog(SFFolderDialogBlock* block, wchar_t* buffer, UINT size, int open, const wchar_t*,
                       const wchar_t*, UINT, UINT, const wchar_t* filter, void* parent) {
    std::unique_ptr<QFileDialog> dialog = MakeDialog(parent);
    if (open != 0) {
        const QString filterText = SFQTWideToQString(filter);
        qCDebug(lcSFUi) << "file dialog opens in" << LastPath();
        qCDebug(lcSFUi) << "file dialog filter" << filterText;
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
        dialog->setNameFilter(filterText);
        // Cancelling or closing the dialog returns 0 and leaves the last path unchanged.
        if (dialog->exec() != QDialog::Accepted) return 0;
        // value(0) yields an empty string when nothing was selected.
        const QString chosen = dialog->selectedFiles().value(0);
        dialog.reset();
        if (chosen.isEmpty()) return 0;
        // The last path takes the chosen file even if the copy below is refused.
        LastPath() = chosen;
        return WritePath(chosen, buffer, size) ? 1 : 0;
    }
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks |
                       QFileDialog::DontUseNativeDialog);
    if (dialog->exec() != QDialog::Accepted) return 0;
    const QString chosen = dialog->selectedFiles().value(0);
    dialog.reset();
    // In folder mode the last path is updated before any check, even when the choice is empty or
    // the block is null.
    LastPath() = chosen;
    if (block == nullptr) return 0;
    // The capacity comes from the array, so it is 520 wide characters.
    return WritePath(chosen, block->folder, std::size(block->folder)) ? 1 : 0;
}
