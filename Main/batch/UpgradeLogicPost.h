// How the worker half hands a job's results to the GUI half; included by the job files.
#pragma once

#include "batch/UpgradeLogic.h"
#include "batch/UpgradeUILogic.h"

#include <SFConcreteTask.h>
#include <SFMessageLoopManager.h>

template <class Method, class... Args>
void CUpgradeLogic::PostResult(Method method, const char* caller, const char* name, Args&&... args) {
    std::shared_ptr<CUpgradeUILogic> ui = m_ui.lock();
    if (!ui) return;  // the GUI half is gone: nobody to hand the result to
    auto task = QuivraBase::CreateTask(method, ui, std::forward<Args>(args)...);
    QuivraBase::SetTaskDebugInfo(task, QuivraBase::ML_MAIN, __FILE__, __LINE__, name, caller, 1);
    if (auto loop = QuivraBase::CSFMessageLoopManager::GetInstance()->GetMessageLoop(QuivraBase::ML_MAIN))
        loop->PostTask(task);
}
