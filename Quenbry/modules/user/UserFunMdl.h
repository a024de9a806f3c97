// The function module for users, groups and their rights.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CUserFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // (device, record array, capacity, count out, service object or 0, wait): the count is -1
    // first and the number of records filled on success.
    virtual int32_t GetUserList(CDevice*, void*, int32_t, int32_t* count, uint32_t, int32_t) { return Refuse(count); }
    virtual int32_t GetUserAuthorityList(CDevice*, void*, int32_t, int32_t* count, uint32_t, int32_t) { return Refuse(count); }
    virtual int32_t GetUserGroupList(CDevice*, void*, int32_t, int32_t* count, uint32_t, int32_t) { return Refuse(count); }
    virtual int32_t GetActiveUserList(CDevice*, void*, int32_t, int32_t* count, uint32_t, int32_t) { return Refuse(count); }
    virtual int32_t OperateUser(CDevice*, const void*, void*) { return kModuleNotBuilt; }

private:
    static int32_t Refuse(int32_t* count) {
        if (count) *count = -1;
        return kModuleNotBuilt;
    }
};
