/*
 * Builds the batch page: translated labels and eight image buttons on one view, each button routed
 * by the message map to a handler. A job handler runs PrepareJob, which takes the page's busy
 * flag, asks for a workbook, checks that it opens and can be saved back, and reads one sheet. If
 * that succeeds, the rows go to the batch scheduler, or for password creation to the dialog. Every
 * refusal on the way releases the busy flag; a successful preparation leaves it set.
 */
#include "app/GravlinEventImp.h"

#include "app/CreatPwdInfoDlg.h"
#include "app/LanguageTable.h"
#include "app/MainFrameEventImp.h"
#include "workbook/SaveToExcel.h"
#include "app/UIConfig.h"
#include "batch/BatchScheduler.h"

#include "controls/SFControlFactory.h"
#include "windows/SFQTFileDialog.h"
#include <SFStreamConvert.h>

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QWidget>

namespace {
// One fixed label: its text is a language-table key and is translated when the view is created.
struct StaticSpec {
    const wchar_t* text;
    tagRECT rect;
    UINT align;
    int size;  // 0 keeps the default
    bool bold;
};

// Images in the order normal, hover, pressed, disabled, as OnCreate assigns them.
struct ButtonSpec {
    UINT id;
    const wchar_t* images[4];
    tagRECT rect;
};

const StaticSpec kStatics[] = {
    {L"Step 1:Please open batch operation template, fill in content you want to modify and save", {30, 15, 800, 40}, 0, 17, true},
    {L"Open Excel Template", {140, 60, 355, 80}, 36, 17, false},
    {L"Quickly creat operation template", {140, 80, 355, 105}, 36, 0, false},
    {L"Step 2: Please select modified template for the following operation", {30, 190, 800, 215}, 0, 17, true},
    {L"Batch Modify IP", {140, 235, 285, 255}, 36, 17, false},
    {L"Quickly modify ip", {140, 255, 285, 280}, 36, 0, false},
    {L"Creat Password", {425, 235, 570, 255}, 36, 17, false},
    {L"Quickly creat password", {425, 255, 570, 280}, 36, 0, false},
    {L"Modify Password", {710, 235, 855, 255}, 36, 16, false},
    {L"Quickly modify password", {709, 255, 855, 280}, 36, 0, false},
    {L"Batch Upgrade", {140, 355, 285, 375}, 36, 17, false},
    {L"Quickly upgrade device", {140, 375, 285, 400}, 36, 0, false},
    {L"WhiteListAdd", {425, 355, 570, 375}, 36, 17, false},
    {L"Quickly add whitelist", {425, 375, 570, 400}, 36, 0, false},
    {L"BlackListAdd", {710, 355, 855, 375}, 36, 17, false},
    {L"Quickly add blacklist", {710, 375, 855, 400}, 36, 0, false},
    {L"Config Encode", {140, 475, 285, 495}, 36, 17, false},
    {L"Quickly config encode", {140, 495, 285, 520}, 36, 0, false},
};

// Eight entries, filling m_buttons in this order.
const ButtonSpec kButtons[] = {
    {CGravlinEventImp::kTemplate, {L"EXCEL_nor.png", L"EXCEL_hover.png", L"EXCEL_pres.png", L"EXCEL_dis.png"}, {45, 50, 355, 140}},
    {CGravlinEventImp::kModifyIP, {L"BatchIpModify_nor.png", L"BatchIpModify_hover.png", L"BatchIpModify_pres.png", L"BatchIpModify_dis.png"}, {45, 225, 285, 315}},
    {CGravlinEventImp::kCreatePwd, {L"CreatPwd_nor.png", L"CreatPwd_hover.png", L"CreatPwd_pres.png", L"CreatPwd_dis.png"}, {330, 225, 570, 315}},
    {CGravlinEventImp::kModifyPwd, {L"ModifyPwd_nor.png", L"ModifyPwd_hover.png", L"ModifyPwd_pres.png", L"ModifyPwd_dis.png"}, {615, 225, 855, 315}},
    {CGravlinEventImp::kUpgrade, {L"BatchUpdate_nor.png", L"BatchUpdate_hov.png", L"BatchUpdate_pre.png", L"BatchUpdate_dis.png"}, {45, 345, 285, 435}},
    {CGravlinEventImp::kWhiteList, {L"AddWhiteList_nor.png", L"AddWhiteList_hov.png", L"AddWhiteList_pre.png", L"AddWhiteList_dis.png"}, {330, 345, 570, 435}},
    {CGravlinEventImp::kBlackList, {L"AddBlackList_nor.png", L"AddBlackList_hov.png", L"AddBlackList_pre.png", L"AddBlackList_dis.png"}, {615, 345, 855, 435}},
    {CGravlinEventImp::kEncode, {L"BatchEncode_nor.png", L"BatchEncode_hov.png", L"BatchEncode_pre.png", L"BatchEncode_dis.png"}, {45, 465, 285, 555}},
};

std::string ToUtf8(const std::wstring& text) {
    SF_SOFT_BASE::CSFStreamConvert convert(text.c_str(), 65001);
    return convert.GetMultiByteString();
}
}  // namespace

CGravlinEventImp::CGravlinEventImp(const std::shared_ptr<CMainFrameEventImp>& owner) : m_owner(owner) {}

CGravlinEventImp::~CGravlinEventImp() = default;

// OnCreate calls shared_from_this, which needs the page to be owned by a shared_ptr already.
// Making it here, before CreateView, keeps that true.
std::shared_ptr<CGravlinEventImp> CreateGravlinPage(const std::shared_ptr<CMainFrameEventImp>& owner) {
    auto page = std::make_shared<CGravlinEventImp>(owner);
    page->CreateView();
    return page;
}

const SF_MSGMAP* CGravlinEventImp::GetSFMessageMap() const {
    // Each job button's id, as both the low and the high bound, routes to its handler. The static
    // table is built once and shared by every call.
    static const SF_MSGMAP_ENTRY entries[] = {
        SFMsgMapEntry<&CGravlinEventImp::OnBtnExcelTemplate>(273, 0, kTemplate, kTemplate),
        SFMsgMapEntry<&CGravlinEventImp::OnBtnBatchUpgrade>(273, 0, kUpgrade, kUpgrade),
        SFMsgMapEntry<&CGravlinEventImp::OnBtnAddWhiteList>(273, 0, kWhiteList, kWhiteList),
        SFMsgMapEntry<&CGravlinEventImp::OnBtnAddBlackList>(273, 0, kBlackList, kBlackList),
        SFMsgMapEntry<&CGravlinEventImp::OnBtnBatchModifyIP>(273, 0, kModifyIP, kModifyIP),
        SFMsgMapEntry<&CGravlinEventImp::OnBtnModifyPwd>(273, 0, kModifyPwd, kModifyPwd),
        SFMsgMapEntry<&CGravlinEventImp::OnBtnCreatPwd>(273, 0, kCreatePwd, kCreatePwd),
        SFMsgMapEntry<&CGravlinEventImp::OnBtnConfigEncode>(273, 0, kEncode, kEncode),
        SFMsgMapEnd(),
    };
    static const SF_MSGMAP map{entries};
    return &map;
}

int CGravlinEventImp::CreateView() {
    m_view = SFCreateView(this);
    m_view->SetBGClr(0xFFFFFF);
    m_view->SetFrameClr(0xFFFFFF, 1);
    std::shared_ptr<CMainFrameEventImp> owner = m_owner.lock();
    // Without a live owner the view is created with no parent.
    void* parent = owner ? owner->ISFDialogEvent::GetUIWnd() : nullptr;
    m_view->Create(nullptr, L"", 0x50000000, tagRECT{68, 0, 1000, 62}, parent, 102);
    return 0;
}

int CGravlinEventImp::OnCreate() {
    void* wnd = ISFViewEvent::GetUIWnd();
    // Labels are created and left to their parent window; no pointer to them is kept.
    for (const StaticSpec& spec : kStatics) {
        CSFStatic* text = SFCreateStatic(nullptr);
        text->SetTextAlignFlag(spec.align);
        if (spec.size != 0) text->SetTextSize(spec.size);
        if (spec.bold) text->SetTextBold(1);
        text->Create(TranslateText(spec.text), 0x10010000, spec.rect, wnd, static_cast<UINT>(-1));
    }
    size_t i = 0;
    for (const ButtonSpec& spec : kButtons) {
        ImageButtonStyle style;
        style.normal = spec.images[0];
        style.hover = spec.images[1];
        style.pressed = spec.images[2];
        style.disabled = spec.images[3];
        CSFButton* button = SFCreateButton(nullptr);
        button->SetSkin(&style);
        button->SetTextColor(0);
        button->Create(L"", 0x10000000, spec.rect, wnd, spec.id);
        m_buttons[i++] = button;
    }
    // Created only after the controls exist; both the scheduler and the password dialog hold the
    // page.
    m_scheduler = CBatchScheduler::Create(shared_from_this());
    m_pwdDlg = CreateCreatPwdDlg(shared_from_this());
    return 1;
}

// The view is going and takes its controls with it.
void CGravlinEventImp::OnDestroy() {
    m_view = nullptr;
    m_buttons.fill(nullptr);
}

// Both message and title go through the language table, so a message passed here is a key, and a
// text with no entry is shown as given.
void CGravlinEventImp::Tell(const wchar_t* message) {
    ShowMessageBox(TranslateText(message), TranslateText(L"Attention"), GetUIWnd(), 0, 0);
}

void CGravlinEventImp::OnBtnExcelTemplate() {
    const std::wstring dir = SFGetAppDir();
    // Language 1 selects the Chinese-named template; every other number uses the English one.
    const std::wstring name = GetUIConfig().m_nLanguage == 1 ? L"/批量操作模板.xlsx" : L"/GravlimTemplet.xlsx";
    const QString path = QString::fromStdWString(dir + name);
    // Leaves the template readable only by its owner before handing it to the system's default
    // handler; a failed hand-off is reported.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) Tell(L"Open Failed,Please confim install Excel");
}

template <class Record, class Read>
bool CGravlinEventImp::PrepareJob(std::vector<Record>& records, Read read) {
    // A second job button while one is running is refused without touching the flag.
    if (BatchPageBusy) {
        Tell(L"Setting,please wait...");
        return false;
    }
    BatchPageBusy = true;
    SFFolderDialogBlock block{};
    std::wstring buffer(520, L'\0');
    // A result of 0 means no file was chosen, so the flag is released quietly.
    if (SFShowFileDialog(&block, buffer.data(), 520, 1, nullptr, nullptr, 0, 0x800006, L"*.xlsx;;*.xls",
                         GetUIWnd()) == 0) {
        BatchPageBusy = false;
        return false;
    }
    // The dialog writes into a fixed 520-character buffer; cutting at the first null stops
    // trailing zeros from reaching the path.
    buffer.resize(wcsnlen(buffer.c_str(), buffer.size()));
    const std::string path = ToUtf8(buffer);
    CSaveToExcel excel;
    const wchar_t* refusal = nullptr;
    // OpenExcel is tried only once the install check passes, and both failures give the same
    // message. Saving to the same path then tests that the file can be written back.
    if (excel.CheckExcelInstalled() != 0 || !excel.OpenExcel(path))
        refusal = L"Microsoft Excel file not installed,Please install Microsoft office 2007/2010";
    else if (!excel.SaveAsExcel(path))
        refusal = L"This excel file has been opend,please save as anthor file.";
    if (refusal != nullptr) {
        BatchPageBusy = false;
        // Closed even when opening failed, before the message box blocks.
        excel.CloseExcel();
        Tell(refusal);
        return false;
    }
    (excel.*read)(records);
    const std::string unreadable = excel.GetErrorText();
    excel.CloseExcel();
    // A non-empty error text from the reader refuses the job; the workbook is already closed, and
    // the text is shown through the language table.
    if (!unreadable.empty()) {
        BatchPageBusy = false;
        Tell(QString::fromStdString(unreadable).toStdWString().c_str());
        return false;
    }
    return true;
}

void CGravlinEventImp::OnBtnBatchUpgrade() {
    std::vector<DEVICE_BATCHTEMPLATE> records;
    if (PrepareJob(records, &CSaveToExcel::ReadUpgradeSheet)) m_scheduler->StartUpgrade(records);
}

void CGravlinEventImp::OnBtnAddWhiteList() {
    std::vector<DEVICE_ADDWHITETEMPLATE> records;
    if (PrepareJob(records, &CSaveToExcel::ReadWhiteListSheet)) m_scheduler->AddWhiteList(records);
}

void CGravlinEventImp::OnBtnAddBlackList() {
    std::vector<DEVICE_ADDBLACKTEMPLATE> records;
    if (PrepareJob(records, &CSaveToExcel::ReadBlackListSheet)) m_scheduler->AddBlackList(records);
}

void CGravlinEventImp::OnBtnBatchModifyIP() {
    std::vector<DEVICE_IPMODIFYTEMPLATE> records;
    if (PrepareJob(records, &CSaveToExcel::ReadModifyIPSheet)) m_scheduler->StartModifyIP(records);
}

void CGravlinEventImp::OnBtnModifyPwd() {
    std::vector<DEVICE_MODIFYPWDTEMPLATE> records;
    if (PrepareJob(records, &CSaveToExcel::ReadPasswordSheet)) m_scheduler->StartModifyPwd(records);
}

void CGravlinEventImp::OnBtnCreatPwd() {
    std::vector<DEVICE_MODIFYPWDTEMPLATE> records;
    // Reads the same sheet as password modification; only what follows differs.
    if (!PrepareJob(records, &CSaveToExcel::ReadPasswordSheet)) return;
    // The dialog starts the job, or releases the busy flag when it is left without one.
    m_pwdDlg->SetDevices(records);
    CSFDialog* dialog = m_pwdDlg->GetDialog();
    // Without a dialog window, no one would release the busy flag, so it is released here.
    if (dialog == nullptr) {
        BatchPageBusy = false;
        return;
    }
    dialog->CenterWindow(nullptr);
    // Modal, so the handler returns only once the dialog has been left.
    dialog->DoModalDlg();
}

void CGravlinEventImp::OnBtnConfigEncode() {
    std::vector<DEVICE_CFGENCODETEMPLATE> records;
    if (PrepareJob(records, &CSaveToExcel::ReadEncodeSheet)) m_scheduler->ConfigEncode(records);
}
