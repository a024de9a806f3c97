// The function module for users, groups and their rights. It keeps no state: every call runs
// on a "userManager" instance of its own (or the caller's) and copies the answer out.
#pragma once

#include <cstdint>

#include "core/FunMdlBase.h"

class CUserFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // (device, record array, capacity, count out, service object or 0, wait): the count is -1
    // first and the number of records filled on success; records past the capacity are dropped.
    virtual int32_t GetUserList(CDevice* device, void* records, int32_t capacity, int32_t* count, uint32_t objectId,
                                int32_t waitMs);
    virtual int32_t GetUserAuthorityList(CDevice* device, void* records, int32_t capacity, int32_t* count,
                                         uint32_t objectId, int32_t waitMs);
    virtual int32_t GetUserGroupList(CDevice* device, void* records, int32_t capacity, int32_t* count,
                                     uint32_t objectId, int32_t waitMs);
    virtual int32_t GetActiveUserList(CDevice* device, void* records, int32_t capacity, int32_t* count,
                                      uint32_t objectId, int32_t waitMs);
    // One of the ten operations of QB_UserOperationParam: 0 or a code; -1 for an unknown one.
    virtual int32_t OperateUser(CDevice* device, const void* input, void* reserved);

private:
    template <class Request, class Record>
    int32_t ListQuery(CDevice* device, void* records, int32_t capacity, int32_t* count, uint32_t objectId,
                      int32_t waitMs, const char* checkedMethod, void (*copier)(const Record*, Record*));
    int32_t RunOperation(CDevice* device, int32_t operation, void* param, int32_t waitMs);
};
