// How the application obtains its windows and controls without naming a toolkit class:
// one creation function per kind, returning the neutral interface of a new widget that
// has no parent and is hidden until its Create gives it parent, geometry and id; the
// release functions; and the framework's entry points (application, skin root, style
// sheet, application folder, file dialog, custom events). GUI thread only.
#pragma once

#include <string>

#include <qnamespace.h>

#include "interfaces/SFControlInterfaces.h"
#include "interfaces/SFListTreeInterfaces.h"
#include "interfaces/SFMediaInterfaces.h"
#include "windows/SFQTFileDialog.h"
#include "interfaces/SFWindowInterfaces.h"

class QApplication;
class QWidget;

// Creation: each returns null when the object cannot be allocated. A sink may be null.
SF_API CSFDialog* SFCreateDialog(ISFDialogEvent* sink, QWidget* parent, Qt::WindowFlags flags);
SF_API CSFDialog* SFCreateMainWindow(ISFDialogEvent* sink, QWidget* parent);
SF_API CSFButton* SFCreateButton(ISFButtonEvent* sink);
SF_API CSFCheckBox* SFCreateCheckBox(ISFCheckBoxEvent* sink);
SF_API CSFRadioBox* SFCreateRadioBox(ISFRadioBoxEvent* sink);
SF_API CSFEditCtrl* SFCreateEditCtrl(ISFEditCtrlEvent* sink);
SF_API CSFGroupBox* SFCreateGroupBox(ISFGroupBoxEvent* sink);
SF_API CSFStatic* SFCreateStatic(ISFStaticEvent* sink);
SF_API CSFPictureCtrl* SFCreatePictureCtrl(ISFPictureCtrlEvent* sink);
SF_API CSFSliderCtrl* SFCreateSliderCtrl(ISFSliderCtrlEvent* sink);
SF_API CSFProgressCtrl* SFCreateProgressCtrl(ISFProgressCtrlEvent* sink);
SF_API CSFListCtrl* SFCreateListCtrl(ISFListCtrlEvent* sink);
SF_API CSFView* SFCreateView(ISFViewEvent* sink);
SF_API CSFMenu* SFCreateMenu(ISFMenuEvent* sink);
SF_API CSFFrameWnd* SFCreateFrame(ISFFrameEvent* sink);
SF_API CSFChildWnd* SFCreateChildWnd(ISFChildWndEvent* sink);
SF_API CSFComboBox* SFCreateComboBox(ISFComboBoxEvent* sink);
SF_API CSFListBox* SFCreateListBox(ISFListBoxEvent* sink);
SF_API CSFTreeCtrl* SFCreateTreeCtrl(ISFTreeCtrlEvent* sink);
// kind: 0 date, 1 time with seconds, 2 time without seconds.
SF_API CSFDateTimeCtrl* SFCreateDateTimeCtrl(ISFDateTimeCtrlEvent* sink, int kind);
SF_API CSFIPAddressCtrl* SFCreateIPAddressCtrl(ISFIPAddressCtrlEvent* sink);
SF_API CSFScrollArea* SFCreateScrollArea(ISFScrollAreaEvent* sink);
SF_API CSFNumSpiner* SFCreateNumSpiner(ISFNumSpinerEvent* sink);
// Kinds the framework offers as interfaces only: always null, nothing is allocated.
SF_API CSFTabCtrl* SFCreateTabCtrl(ISFTabCtrlEvent* sink);
SF_API CSFMonthCalCtrl* SFCreateMonthCalCtrl(ISFMonthCalCtrlEvent* sink);
SF_API CSFControlBar* SFCreateControlBar(ISFControlBarEvent* sink);
SF_API CSFWndTabBar* SFCreateWndTabBar(ISFWndTabBarEvent* sink);
SF_API CSFPlayControlPanel* SFCreatePlayControlPanel(IPlayControlEvent* sink);

// Release: null is ignored. Dialogs and buttons are deleted; statics and views belong to
// their Qt parent. The other kinds are deleted while they have no Qt parent and are
// otherwise left to it, so that nothing is deleted twice.
SF_API void SFReleaseDialog(CSFDialog* dialog);
SF_API void SFReleaseButton(CSFButton* button);
SF_API void SFReleaseStatic(CSFStatic* text);
SF_API void SFReleaseView(CSFView* view);
SF_API void SFReleaseCheckBox(CSFCheckBox* box);
SF_API void SFReleaseRadioBox(CSFRadioBox* box);
SF_API void SFReleaseEditCtrl(CSFEditCtrl* edit);
SF_API void SFReleaseGroupBox(CSFGroupBox* box);
SF_API void SFReleasePictureCtrl(CSFPictureCtrl* picture);
SF_API void SFReleaseSliderCtrl(CSFSliderCtrl* slider);
SF_API void SFReleaseProgressCtrl(CSFProgressCtrl* progress);
SF_API void SFReleaseListCtrl(CSFListCtrl* list);
SF_API void SFReleaseMenu(CSFMenu* menu);
SF_API void SFReleaseFrame(CSFFrameWnd* frame);
SF_API void SFReleaseChildWnd(CSFChildWnd* child);
SF_API void SFReleaseComboBox(CSFComboBox* combo);
SF_API void SFReleaseListBox(CSFListBox* list);
SF_API void SFReleaseTreeCtrl(CSFTreeCtrl* tree);
SF_API void SFReleaseDateTimeCtrl(CSFDateTimeCtrl* edit);
SF_API void SFReleaseIPAddressCtrl(CSFIPAddressCtrl* edit);
SF_API void SFReleaseScrollArea(CSFScrollArea* area);
SF_API void SFReleaseNumSpiner(CSFNumSpiner* spiner);

// Registers the application and makes its folder the current directory.
SF_API void SFInitApplication(QApplication* app);
// Hooks around the application's life; they do nothing.
SF_API void SFUIInitialize();
SF_API void SFUIUninitialize();
// The folder every skin image name is appended to (no separator is added).
SF_API void SFSetSkinPath(const wchar_t* path);
// Applies the file's text as the application's style sheet once an application is
// registered; a file that cannot be opened changes nothing.
SF_API void SFLoadStyleSheet(std::wstring path);
// The application's folder, "/" separators and no trailing one; the last known value
// (empty at first) while no application is registered.
SF_API std::wstring SFGetAppDir();
// The primary screen, right and bottom inclusive; all 0 without an application.
SF_API void SFGetScreenRect(tagRECT* out);
SF_API int SFShowFileDialog(SFFolderDialogBlock* block, wchar_t* buffer, UINT size, int open,
                            const wchar_t* defaultExtension, const wchar_t* fileName, UINT reserved, UINT flags,
                            const wchar_t* filter, void* parent);
// Delivers the framework event (275, 275, wParam = valueB, lParam = valueA) to target:
// at once, or (post) later through the event loop, for widgets only.
SF_API void SFSendUIMessage(void* target, intptr_t valueA, uintptr_t valueB);
SF_API void SFPostUIMessage(void* target, intptr_t valueA, uintptr_t valueB);
// Makes the running executable the desktop's default program for files with the extension
// (with its dot, letters, digits, "_", "+" and "-" only): a desktop entry under
// $XDG_DATA_HOME/applications and the default in $XDG_CONFIG_HOME/mimeapps.list, with a
// MIME type of its own for an extension the desktop does not know. With notify, the desktop's
// caches are brought up to date after a change. 1 when anything was written, else 0.
SF_API int SFRegisterFileType(const wchar_t* extension, const wchar_t* iconPath, int notify);
// 1 when the association SFRegisterFileType writes is wholly in place, else 0.
SF_API int SFIsFileTypeRegistered(const wchar_t* extension);
