/*
 * Serves the user module's four list queries and the entry point for its user operations. Every
 * list query runs through one template. It checks the arguments and, for some lists, checks that
 * the device offers the method. It then opens a "userManager" service instance for objectId, sends
 * a heap-built request and converts each answered record into the host's array. OperateUser checks
 * the host's wrapper, converts it into a complete local record and hands the operation, payload
 * and wait to RunOperation.
 */
#include "modules/user/UserFunMdl.h"

#include <new>

#include "UserRecords.h"
#include "VersionedCopy.h"
#include "core/ModuleContext.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "device/ServiceInstance.h"
#include "quenbry/quenbry.h"
#include "userManager/ReqUserManagerLists.h"

template <class Request, class Record>
int32_t CUserFunMdl::ListQuery(CDevice* device, void* records, int32_t capacity, int32_t* count, uint32_t objectId,
                               int32_t waitMs, const char* checkedMethod, void (*copier)(const Record*, Record*)) {
    // Set first, so every failure after a non-null count leaves -1 there.
    if (count) *count = -1;
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // Null records are accepted only with a capacity of 0 or less; a successful query then fills
    // nothing and leaves a count of 0.
    if (!count || (!records && capacity > 0)) return QB_ERROR_INVALID_PARAM;
    // Only the user and active-user lists pass a method to check; the authority and group lists go
    // straight to the service instance.
    if (checkedMethod) {
        const int32_t supported = CheckMethod(device, checkedMethod, waitMs);
        if (supported != 0) return supported;
    }
    CServiceInstance instance(m_context, device, "userManager", objectId);
    if (instance.Result() != 0) return instance.Result();
    // Large records: the request lives on the heap.
    std::unique_ptr<Request> query(new (std::nothrow) Request());
    if (!query) return QB_ERROR_CREATE_FAILED;
    query->SetEnvelope(Envelope(device, instance.Id()));
    const int32_t result = Dispatch()->SendRequestAndWait(device, query.get(), waitMs);
    if (result != 0) return result;
    *count = 0;
    for (const auto& record : query->Records()) {
        if (*count >= capacity) break;
        copier(record.get(), HostListElement<Record>(records, static_cast<uint32_t>(*count)));
        ++*count;
    }
    return 0;
}

int32_t CUserFunMdl::GetUserList(CDevice* device, void* records, int32_t capacity, int32_t* count, uint32_t objectId,
                                 int32_t waitMs) {
    return ListQuery<CReqUserManagerGetUserInfoAll, UserInfoRecord>(
        device, records, capacity, count, objectId, waitMs, "userManager.getUserInfoAll", &ParamConvertUserInfo);
}

int32_t CUserFunMdl::GetUserAuthorityList(CDevice* device, void* records, int32_t capacity, int32_t* count,
                                          uint32_t objectId, int32_t waitMs) {
    return ListQuery<CReqUserManagerGetAuthorityList, UserAuthorityEntry>(
        device, records, capacity, count, objectId, waitMs, nullptr, &ParamConvertUserAuthority);
}

int32_t CUserFunMdl::GetUserGroupList(CDevice* device, void* records, int32_t capacity, int32_t* count,
                                      uint32_t objectId, int32_t waitMs) {
    return ListQuery<CReqUserManagerGetGroupInfoAll, UserGroupRecord>(
        device, records, capacity, count, objectId, waitMs, nullptr, &ParamConvertUserGroupInfo);
}

int32_t CUserFunMdl::GetActiveUserList(CDevice* device, void* records, int32_t capacity, int32_t* count,
                                       uint32_t objectId, int32_t waitMs) {
    return ListQuery<CReqUserManagerGetActiveUserInfoAll, ActiveUserRecord>(
        device, records, capacity, count, objectId, waitMs, "userManager.getActiveUserInfoAll",
        &ParamConvertActiveUserInfo);
}

int32_t CUserFunMdl::OperateUser(CDevice* device, const void* input, void* /*reserved*/) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // dwSize is read as signed, so 0 and any size of 0x80000000 or more are refused.
    if (!input || static_cast<int32_t>(static_cast<const OperateUserParam*>(input)->dwSize) <= 0)
        return QB_ERROR_INVALID_PARAM;
    OperateUserParam local{sizeof(OperateUserParam), 0, nullptr, 0};
    ParamConvertOperateUser(static_cast<const OperateUserParam*>(input), &local);
    if (!local.pParam) return QB_ERROR_INVALID_PARAM;
    // Operations outside QB_USER_ADD_GROUP..QB_USER_GET_USER_INFO give -1, not a QB error code,
    // and nothing is sent.
    if (local.nOperation < QB_USER_ADD_GROUP || local.nOperation > QB_USER_GET_USER_INFO) return -1;
    // local.pParam is already non-null here, so RunOperation never gets a null payload.
    return RunOperation(device, local.nOperation, local.pParam, local.nWaitMs);
}
