/*
 * Implements the factory by forwarding to the CSFQT classes and SFQT helpers: creators pass their
 * arguments to SFFactory::Make for the matching widget class, releasers delete, do nothing or go
 * through ReleaseUnowned, and the message functions wrap two values in a CSFCustomEvent delivered
 * by Qt's event system. The functions keep no state of their own.
 */
#include "controls/SFControlFactory.h"

#include <QApplication>
#include <QDir>

#include "controls/CSFQTButton.h"
#include "controls/CSFQTCheckBox.h"
#include "windows/CSFQTChildWnd.h"
#include "controls/CSFQTComboBox.h"
#include "windows/CSFQTDialog.h"
#include "controls/CSFQTEditCtrl.h"
#include "windows/CSFQTFrame.h"
#include "controls/CSFQTGroupBox.h"
#include "controls/CSFQTListBox.h"
#include "controls/CSFQTListCtrl.h"
#include "windows/CSFQTMainWindow.h"
#include "controls/CSFQTMenu.h"
#include "controls/CSFQTPictureCtrl.h"
#include "controls/CSFQTProgressCtrl.h"
#include "controls/CSFQTRadioBox.h"
#include "controls/CSFQTSliderCtrl.h"
#include "controls/CSFQTStatic.h"
#include "windows/CSFQTView.h"
#include "controls/CSFQTDateTimeCtrl.h"
#include "controls/CSFQTIPAddressCtrl.h"
#include "controls/CSFQTNumSpiner.h"
#include "controls/CSFQTScrollArea.h"
#include "controls/CSFQTTreeCtrl.h"
#include "controls/SFFactoryTemplates.h"
#include "interfaces/SFCustomEvent.h"
#include "support/SFQTHelpers.h"

namespace {
// Given as both of the first two arguments of every CSFCustomEvent built below.
constexpr int kUIMessage = 275;
using SFFactory::Make;
using SFFactory::ReleaseUnowned;
}  // namespace

// Each creator only names the concrete class and hands Make the sink and any further arguments;
// the result is returned as the neutral interface.
CSFDialog* SFCreateDialog(ISFDialogEvent* sink, QWidget* parent, Qt::WindowFlags flags) {
    return Make<CSFQTDialog>(sink, parent, flags);
}
CSFDialog* SFCreateMainWindow(ISFDialogEvent* sink, QWidget* parent) { return Make<CSFQTMainWindow>(sink, parent); }
CSFButton* SFCreateButton(ISFButtonEvent* sink) { return Make<CSFQTButton>(sink); }
CSFCheckBox* SFCreateCheckBox(ISFCheckBoxEvent* sink) { return Make<CSFQTCheckBox>(sink); }
CSFRadioBox* SFCreateRadioBox(ISFRadioBoxEvent* sink) { return Make<CSFQTRadioBox>(sink); }
CSFEditCtrl* SFCreateEditCtrl(ISFEditCtrlEvent* sink) { return Make<CSFQTEditCtrl>(sink); }
CSFGroupBox* SFCreateGroupBox(ISFGroupBoxEvent* sink) { return Make<CSFQTGroupBox>(sink); }
CSFStatic* SFCreateStatic(ISFStaticEvent* sink) { return Make<CSFQTStatic>(sink); }
CSFPictureCtrl* SFCreatePictureCtrl(ISFPictureCtrlEvent* sink) { return Make<CSFQTPictureCtrl>(sink); }
CSFSliderCtrl* SFCreateSliderCtrl(ISFSliderCtrlEvent* sink) { return Make<CSFQTSliderCtrl>(sink); }
CSFProgressCtrl* SFCreateProgressCtrl(ISFProgressCtrlEvent* sink) { return Make<CSFQTProgressCtrl>(sink); }
CSFListCtrl* SFCreateListCtrl(ISFListCtrlEvent* sink) { return Make<CSFQTListCtrl>(sink); }
CSFView* SFCreateView(ISFViewEvent* sink) { return Make<CSFQTView>(sink); }
CSFMenu* SFCreateMenu(ISFMenuEvent* sink) { return Make<CSFQTMenu>(sink); }
CSFFrameWnd* SFCreateFrame(ISFFrameEvent* sink) { return Make<CSFQTFrame>(sink); }
CSFChildWnd* SFCreateChildWnd(ISFChildWndEvent* sink) { return Make<CSFQTChildWnd>(sink); }
CSFComboBox* SFCreateComboBox(ISFComboBoxEvent* sink) { return Make<CSFQTComboBox>(sink); }
CSFListBox* SFCreateListBox(ISFListBoxEvent* sink) { return Make<CSFQTListBox>(sink); }
CSFTreeCtrl* SFCreateTreeCtrl(ISFTreeCtrlEvent* sink) { return Make<CSFQTTreeCtrl>(sink); }
CSFDateTimeCtrl* SFCreateDateTimeCtrl(ISFDateTimeCtrlEvent* sink, int kind) {
    return Make<CSFQTDateTimeCtrl>(sink, kind);
}
CSFIPAddressCtrl* SFCreateIPAddressCtrl(ISFIPAddressCtrlEvent* sink) { return Make<CSFQTIPAddressCtrl>(sink); }
CSFScrollArea* SFCreateScrollArea(ISFScrollAreaEvent* sink) { return Make<CSFQTScrollArea>(sink); }
CSFNumSpiner* SFCreateNumSpiner(ISFNumSpinerEvent* sink) { return Make<CSFQTNumSpiner>(sink); }
CSFTabCtrl* SFCreateTabCtrl(ISFTabCtrlEvent*) { return nullptr; }
CSFMonthCalCtrl* SFCreateMonthCalCtrl(ISFMonthCalCtrlEvent*) { return nullptr; }
CSFControlBar* SFCreateControlBar(ISFControlBarEvent*) { return nullptr; }
CSFWndTabBar* SFCreateWndTabBar(ISFWndTabBarEvent*) { return nullptr; }
CSFPlayControlPanel* SFCreatePlayControlPanel(IPlayControlEvent*) { return nullptr; }

// Plain delete, whether or not the object has a Qt parent.
void SFReleaseDialog(CSFDialog* dialog) { delete dialog; }
void SFReleaseButton(CSFButton* button) { delete button; }
void SFReleaseStatic(CSFStatic*) {}
void SFReleaseView(CSFView*) {}
void SFReleaseCheckBox(CSFCheckBox* box) { ReleaseUnowned(box); }
void SFReleaseRadioBox(CSFRadioBox* box) { ReleaseUnowned(box); }
void SFReleaseEditCtrl(CSFEditCtrl* edit) { ReleaseUnowned(edit); }
void SFReleaseGroupBox(CSFGroupBox* box) { ReleaseUnowned(box); }
void SFReleasePictureCtrl(CSFPictureCtrl* picture) { ReleaseUnowned(picture); }
void SFReleaseSliderCtrl(CSFSliderCtrl* slider) { ReleaseUnowned(slider); }
void SFReleaseProgressCtrl(CSFProgressCtrl* progress) { ReleaseUnowned(progress); }
void SFReleaseListCtrl(CSFListCtrl* list) { ReleaseUnowned(list); }
void SFReleaseMenu(CSFMenu* menu) { ReleaseUnowned(menu); }
void SFReleaseFrame(CSFFrameWnd* frame) { ReleaseUnowned(frame); }
void SFReleaseChildWnd(CSFChildWnd* child) { ReleaseUnowned(child); }
void SFReleaseComboBox(CSFComboBox* combo) { ReleaseUnowned(combo); }
void SFReleaseListBox(CSFListBox* list) { ReleaseUnowned(list); }
void SFReleaseTreeCtrl(CSFTreeCtrl* tree) { ReleaseUnowned(tree); }
void SFReleaseDateTimeCtrl(CSFDateTimeCtrl* edit) { ReleaseUnowned(edit); }
void SFReleaseIPAddressCtrl(CSFIPAddressCtrl* edit) { ReleaseUnowned(edit); }
void SFReleaseScrollArea(CSFScrollArea* area) { ReleaseUnowned(area); }
void SFReleaseNumSpiner(CSFNumSpiner* spiner) { ReleaseUnowned(spiner); }

// The application is registered even when null; the working directory changes only with one, since
// applicationDirPath needs a running QCoreApplication, and afterwards relative paths resolve
// against the executable's folder rather than the folder the program was started from.
void SFInitApplication(QApplication* app) {
    SFQTSetApplication(app);
    if (app != nullptr) QDir::setCurrent(QCoreApplication::applicationDirPath());
}

void SFUIInitialize() {}
void SFUIUninitialize() {}

void SFSetSkinPath(const wchar_t* path) { SFQTSetSkinPath(path); }

// path is taken by value, so the pointer handed on stays valid for the whole call.
void SFLoadStyleSheet(std::wstring path) { SFQTLoadStyleSheet(path.c_str()); }

std::wstring SFGetAppDir() { return SFQTGetAppDir(); }

void SFGetScreenRect(tagRECT* out) {
    // A null out is left as is and the helper is not called.
    if (out == nullptr) return;
    // The locals start at 0, so any coordinate the helper leaves unset is written out as 0.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    SFQTGetScreenRect(left, top, right, bottom);
    *out = tagRECT{left, top, right, bottom};
}

int SFShowFileDialog(SFFolderDialogBlock* block, wchar_t* buffer, UINT size, int open,
                     const wchar_t* defaultExtension, const wchar_t* fileName, UINT reserved, UINT flags,
                     const wchar_t* filter, void* parent) {
    // A pure pass-through; buffer and size go to the helper unchecked.
    return SFQTShowFileDialog(block, buffer, size, open, defaultExtension, fileName, reserved, flags, filter, parent);
}

void SFSendUIMessage(void* target, intptr_t valueA, uintptr_t valueB) {
    // target must hold the address of the QObject itself, because the void pointer is cast
    // straight to QObject*; a pointer to another base of a multiply derived control would not
    // point at its QObject part.
    if (target == nullptr) return;
    // The event can live on the stack because sendEvent delivers it before returning and does not
    // take it over; valueA is cast to int, so only values within int's range arrive unchanged.
    CSFCustomEvent event(kUIMessage, kUIMessage, reinterpret_cast<void*>(valueB), static_cast<int>(valueA));
    QCoreApplication::sendEvent(static_cast<QObject*>(target), &event);
}

void SFPostUIMessage(void* target, intptr_t valueA, uintptr_t valueB) {
    auto* object = static_cast<QObject*>(target);
    // Unlike SFSendUIMessage, a non-widget QObject is refused here; isWidgetType is called on
    // target, so it must be a live QObject.
    if (object == nullptr || !object->isWidgetType()) return;
    // postEvent takes ownership of the heap event and deletes it after delivery, so nothing is
    // freed here.
    QCoreApplication::postEvent(
        object, new CSFCustomEvent(kUIMessage, kUIMessage, reinterpret_cast<void*>(valueB), static_cast<int>(valueA)));
}
