#include "app/GravlinApp.h"

#include "pages/BatchPage.h"
#include "app/ConfigXMLPersistImp.h"
#include "app/CrashHandler.h"
#include "app/LanguageTable.h"
#include "app/MainFrameEventImp.h"
#include "app/MsgDlgEventImp.h"
#include "app/UIConfig.h"
#include "app/UserFiles.h"
#include "batch/VideoTables.h"

#include "controls/SFControlFactory.h"
#include <SFMessageLoops.h>
#include <SFStreamConvert.h>
#include <SFTask.h>

#include <QApplication>
#include <QTranslator>

#include <memory>

int RunGravlin(QApplication& app, const std::function<void(CMainFrameEventImp&)>& shown) {
    SFInitApplication(&app);
    InstallCrashHandler(true);
    QuivraBase::TaskTraceSwitch = 0;
    QuivraBase::SetTaskTraceLevel(0);
    SFUIInitialize();

    // Both may be missing: the framework then keeps Qt's own look and draws without images.
    const std::wstring appDir = SFGetAppDir();
    SFLoadStyleSheet(appDir + L"/Style.css");
    SFSetSkinPath((appDir + L"/Skin/").c_str());

    // The defaults ship in the tool's folder; the user's own settings live where the tool may
    // write, which is the user's config folder when the tool's folder is read-only.
    const std::string folder = SF_SOFT_BASE::CSFStreamConvert(appDir.c_str(), 65001).GetMultiByteString();
    CUIConfig& config = GetUIConfig();
    config.SetFileName(SettingsFileToWrite(folder));
    config.SetPersistent(std::make_unique<CConfigXMLPersistImp>("", SettingsFileToRead(folder)));
    config.Load();
    LanguageNumber = config.m_nLanguage;

    std::unique_ptr<QTranslator> translator;
    if (config.m_nLanguage == 1) {
        SF_SOFT_BASE::CSFStreamConvert dir(appDir.c_str(), 65001);
        auto candidate = std::make_unique<QTranslator>();
        if (candidate->load(QString::fromStdString(dir.GetMultiByteString() + "/qt_zh_CN.qm"), QString(),
                            QString(), QString())) {
            QCoreApplication::installTranslator(candidate.get());
            translator = std::move(candidate);
        }
    }

    InstallToolMessageBox();
    QuivraBase::CSFMessageLoops loops;
    loops.Start();
    BuildYuvTables();

    std::shared_ptr<CMainFrameEventImp> frame = CMainFrameEventImp::CreateMainFrame();
    if (shown) shown(*frame);
    QApplication::exec();

    // The main window is closed; the network library was cleaned up by its close.
    SFUIUninitialize();
    frame.reset();
    loops.Stop();
    SetMessageBoxHandler({});
    if (translator) QCoreApplication::removeTranslator(translator.get());
    return 0;
}
