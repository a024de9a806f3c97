// The ten operations of QB_OperateUser. Each copies the host's records into complete local
// ones, runs on a "userManager" instance of its own and releases it. Passwords and their
// digests go only into the request body: nothing here logs them.
#include <memory>
#include <new>

#include "UserRecords.h"
#include "core/ModuleContext.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "device/ServiceInstance.h"
#include "modules/user/UserFunMdl.h"
#include "quenbry/quenbry.h"
#include "userManager/ReqUserManagerByName.h"
#include "userManager/ReqUserManagerGetUserInfo.h"
#include "userManager/ReqUserManagerGroupChanges.h"
#include "userManager/ReqUserManagerModifyPassword.h"
#include "userManager/ReqUserManagerPeers.h"
#include "userManager/ReqUserManagerUserChanges.h"

namespace {

// The methods whose absence refuses the operation before anything is sent.
const char* CheckedMethod(int32_t operation) {
    // Only these four operations are checked; every other one gives null and skips the check.
    switch (operation) {
    case QB_USER_ADD_USER: return "userManager.addUser";
    case QB_USER_DELETE_USER: return "userManager.deleteUser";
    case QB_USER_MODIFY_USER: return "userManager.modifyUser";
    case QB_USER_MODIFY_PASSWORD: return "userManager.modifyPassword";
    default: return nullptr;
    }
}

// The device's login challenge, passed with the add-user, modify-user and modify-password
// requests.
LoginDigestContext DigestOf(CDevice* device) {
    return device->LoginChallenge();
}

template <class Request>
std::unique_ptr<Request> NewRequest() {
    // Yields null instead of throwing when allocation fails; every caller turns that into
    // QB_ERROR_CREATE_FAILED.
    return std::unique_ptr<Request>(new (std::nothrow) Request());
}

}  // namespace

// Works in two passes over the operation. The first converts the payload into locals and returns
// -1 for an unknown operation. The second builds and sends the matching request. So a failed
// conversion, method check or allocation returns before any user request is sent.
int32_t CUserFunMdl::RunOperation(CDevice* device, int32_t operation, void* param, int32_t waitMs) {
    // Every record the operation needs, copied and checked before anything is sent.
    std::unique_ptr<UserGroupRecord> group;
    std::unique_ptr<UserInfoRecord> user;
    const char* name = nullptr;
    ModifyPasswordParam password{sizeof(ModifyPasswordParam), nullptr, nullptr, nullptr};
    BlockPeerParam block{sizeof(BlockPeerParam), 0, 0};
    switch (operation) {
    case QB_USER_ADD_GROUP:
    case QB_USER_MODIFY_GROUP: {
        const UserGroupRecord* source = static_cast<const UserGroupRecord*>(param);
        // For a modify, the payload is a ModifyGroupParam that wraps the old name and the new
        // group, not a group record; if either part is missing the result is
        // QB_ERROR_INVALID_PARAM.
        if (operation == QB_USER_MODIFY_GROUP) {
            ModifyGroupParam modify{sizeof(ModifyGroupParam), nullptr, nullptr};
            ParamConvertModifyGroup(static_cast<const ModifyGroupParam*>(param), &modify);
            if (!modify.szName || !modify.pGroup) return QB_ERROR_INVALID_PARAM;
            name = modify.szName;
            source = modify.pGroup;
        }
        // The local group starts as a copy of EmptyUserGroupRecord(), and the host's record is
        // converted onto it.
        group.reset(new (std::nothrow) UserGroupRecord(EmptyUserGroupRecord()));
        if (!group) return QB_ERROR_CREATE_FAILED;
        ParamConvertUserGroupInfo(source, group.get());
        break;
    }
    case QB_USER_ADD_USER:
    case QB_USER_MODIFY_USER:
    // Get-user-info converts the host's record too: its szName becomes the query's key, and the
    // same host record receives the answer.
    case QB_USER_GET_USER_INFO: {
        const UserInfoRecord* source = static_cast<const UserInfoRecord*>(param);
        if (operation == QB_USER_MODIFY_USER) {
            ModifyUserParam modify{sizeof(ModifyUserParam), nullptr, nullptr};
            ParamConvertModifyUser(static_cast<const ModifyUserParam*>(param), &modify);
            if (!modify.szName || !modify.pUser) return QB_ERROR_INVALID_PARAM;
            name = modify.szName;
            source = modify.pUser;
        }
        user.reset(new (std::nothrow) UserInfoRecord(EmptyUserInfoRecord()));
        if (!user) return QB_ERROR_CREATE_FAILED;
        ParamConvertUserInfo(source, user.get());
        break;
    }
    case QB_USER_DELETE_GROUP:
    // The payload is the name itself; OperateUser has already refused a null payload.
    case QB_USER_DELETE_USER: name = static_cast<const char*>(param); break;
    case QB_USER_MODIFY_PASSWORD:
        // The three password strings are used as given; none is checked for null here.
        ParamConvertModifyPassword(static_cast<const ModifyPasswordParam*>(param), &password);
        break;
    // The payload is read as a bare uint32 id; nSeconds stays 0.
    case QB_USER_KICK_OUT: block.nId = *static_cast<const uint32_t*>(param); break;
    case QB_USER_BLOCK_PEER: ParamConvertBlockPeer(static_cast<const BlockPeerParam*>(param), &block); break;
    default: return -1;
    }
    // Runs after conversion, so a malformed payload is refused before any round trip to the
    // device.
    if (const char* method = CheckedMethod(operation)) {
        const int32_t supported = CheckMethod(device, method, waitMs);
        if (supported != 0) return supported;
    }

    // No object id is passed, so each operation opens its own instance.
    CServiceInstance instance(m_context, device, "userManager");
    if (instance.Result() != 0) return instance.Result();
    const CReqEnvelope envelope = Envelope(device, instance.Id());
    CDeviceFunMdl* devices = m_context->DeviceModule();
    // Sends through the device module's dispatcher with the caller's wait; auto& lets one lambda
    // take every request's unique_ptr.
    auto send = [&](auto& request) { return devices->Dispatch()->SendRequestAndWait(device, request.get(), waitMs); };

    switch (operation) {
    case QB_USER_ADD_GROUP: {
        auto request = NewRequest<CReqUserManagerAddGroup>();
        if (!request) return QB_ERROR_CREATE_FAILED;
        request->SetParams(envelope, *group);
        return send(request);
    }
    case QB_USER_MODIFY_GROUP: {
        auto request = NewRequest<CReqUserManagerModifyGroup>();
        if (!request) return QB_ERROR_CREATE_FAILED;
        request->SetParams(envelope, name, *group);
        return send(request);
    }
    case QB_USER_DELETE_GROUP:
    case QB_USER_DELETE_USER: {
        // Both delete requests are held through their shared CReqUserManagerByName base, so one
        // SetParams(envelope, name) serves both.
        std::unique_ptr<CReqUserManagerByName> request;
        if (operation == QB_USER_DELETE_GROUP)
            request = NewRequest<CReqUserManagerDeleteGroup>();
        else
            request = NewRequest<CReqUserManagerDeleteUser>();
        if (!request) return QB_ERROR_CREATE_FAILED;
        request->SetParams(envelope, name);
        return send(request);
    }
    case QB_USER_ADD_USER: {
        auto request = NewRequest<CReqUserManagerAddUser>();
        if (!request) return QB_ERROR_CREATE_FAILED;
        request->SetParams(envelope, *user, DigestOf(device));
        return send(request);
    }
    case QB_USER_MODIFY_USER: {
        auto request = NewRequest<CReqUserManagerModifyUser>();
        if (!request) return QB_ERROR_CREATE_FAILED;
        request->SetParams(envelope, name, *user, DigestOf(device));
        return send(request);
    }
    case QB_USER_MODIFY_PASSWORD: {
        auto request = NewRequest<CReqUserManagerModifyPassword>();
        if (!request) return QB_ERROR_CREATE_FAILED;
        // The arguments go in this order: name, new password, old password, then the digest
        // context.
        request->SetParams(envelope, password.szName, password.szNewPassword, password.szOldPassword,
                           DigestOf(device));
        return send(request);
    }
    case QB_USER_KICK_OUT: {
        auto request = NewRequest<CReqUserManagerKickOut>();
        if (!request) return QB_ERROR_CREATE_FAILED;
        request->SetParams(envelope, block.nId);
        return send(request);
    }
    case QB_USER_BLOCK_PEER: {
        auto request = NewRequest<CReqUserManagerBlockPeer>();
        if (!request) return QB_ERROR_CREATE_FAILED;
        request->SetParams(envelope, block.nId, block.nSeconds);
        return send(request);
    }
    // Reached only by QB_USER_GET_USER_INFO, because the first switch returned -1 for anything
    // else unlisted here, so user is set.
    default: {
        auto request = NewRequest<CReqUserManagerGetUserInfo>();
        if (!request) return QB_ERROR_CREATE_FAILED;
        request->SetParams(envelope, user->szName);
        const int32_t result = send(request);
        // The host's record is overwritten only when the query succeeds; on failure it keeps what
        // the caller passed.
        if (result == 0) ParamConvertUserInfo(&request->User(), static_cast<UserInfoRecord*>(param));
        return result;
    }
    }
}
