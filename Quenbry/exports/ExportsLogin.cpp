// Login and logout exports.
#include "exports/ExportPatterns.h"

using namespace exports;

extern "C" {

QB_API QB_HANDLE QB_Login(const QB_DeviceLoginParam* pParam, QB_DeviceLoginResult* pResult) {
    return GetManager().DeviceModule()->Logins()->Login(pParam, pResult);
}

QB_API QB_HANDLE QB_StartLogin(const QB_StartLoginParam* pParam, const int32_t* pReserved) {
    return GetManager().DeviceModule()->Logins()->StartLogin(pParam, pReserved);
}

QB_API QB_BOOL QB_StopLogin(QB_HANDLE hLogin) { return ResultToBool(GetManager().DeviceModule()->Logins()->StopLogin(hLogin)); }

// Success is reported as TRUE; a failure as FALSE with its code in the last error.
QB_API QB_BOOL QB_Logout(QB_HANDLE hLogin) { return ResultToBool(GetManager().DeviceModule()->Logout(hLogin)); }

}  // extern "C"
