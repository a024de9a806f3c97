/*
 * Keeps the list of secure method names and wraps and unwraps their requests in the
 * "system.multiSec" envelope. Wrapping first asks the device for its encryption information
 * through the dispatch, as a nested send-and-wait, then wraps the body with that record, the
 * session id and a fresh request id. The dispatch calls into this class and this class calls back
 * into the dispatch, so every secure request costs one extra exchange with the device before its
 * own.
 */
#include "device/SecureEnvelope.h"

#include <algorithm>

#include "AESEncryptDecrypt.h"
#include "core/ModuleContext.h"
#include "device/Device.h"
#include "device/DeviceRegistry.h"
#include "device/RequestDispatch.h"
#include "wire/MultiSecEnvelope.h"
#include "security/ReqSecurityGetEncryptInfo.h"
#include "SdkLog.h"

namespace {
constexpr uint32_t kLogCodeEncrypt = 0x90000000;
}  // namespace

// The pointer is set once on first use, and the C++ rules for local statics make that
// initialization thread-safe.
const std::vector<std::string>& SecureMethods() {
    // Never destroyed: a host thread may still be inside a call while the host's exit runs the
    // static destructors.
    static const std::vector<std::string>* const methods = new std::vector<std::string>{
        "RecordUpdater.insert",   "RecordUpdater.update",    "RecordUpdater.insertEx", "RecordUpdater.updateEx",
        "RecordUpdater.get",      "RecordUpdater.getEx",     "RecordUpdater.remove",   "RecordUpdater.clear",
        "accessControl.openDoor", "accessControl.closeDoor", "RecordFinder.startFind", "RecordFinder.doFind",
        "RecordFinder.stopFind",
    };
    return *methods;
}

// Exact, case-sensitive comparison against the list.
bool IsSecureMethod(const std::string& method) {
    const auto& methods = SecureMethods();
    return std::find(methods.begin(), methods.end(), method) != methods.end();
}

int32_t CSecureEnvelope::QueryEncryptInfo(CDevice* device, CReqSecurityGetEncryptInfo& request, int32_t timeoutMs) {
    // An unlisted device gets QB_ERROR_INVALID_HANDLE without anything being sent.
    if (!m_registry.IsListed(device)) return QB_ERROR_INVALID_HANDLE;
    request.SetParams(CReqEnvelope{device->SessionId(), m_context->NextRequestId(), 0});
    return m_dispatch.SendRequestAndWait(device, &request, timeoutMs);
}

int32_t CSecureEnvelope::WrapMultiSec(CDevice* device, const char* body, uint32_t& length,
                                      CAESEncryptDecrypt& encryptor, std::unique_ptr<char[]>& wrapped) {
    // Cleared first, so on failure the caller finds no wrapped text.
    wrapped.reset();
    // The encryption information is asked again for every secure request. The key is the
    // encryptor's own, drawn for this send alone.
    CReqSecurityGetEncryptInfo info;
    // The wait is the fixed kEncryptInfoWaitMs and not the caller's time-out. Any failure of the
    // query becomes QB_ERROR_ENCRYPT_FAILED, and its own code is lost.
    if (!device || QueryEncryptInfo(device, info, kEncryptInfoWaitMs) != 0) {
        SDK_LOG(kLogError, kLogCodeEncrypt, "Encrypt data error");
        return QB_ERROR_ENCRYPT_FAILED;
    }
    // The envelope gets its own request id, drawn separately from the one encoded inside the body.
    return WrapMultiSecBody(body, length, info.Record(), device->SessionId(), m_context->NextRequestId(), encryptor,
                            wrapped);
}

int32_t CSecureEnvelope::UnwrapMultiSec(const char* answer, uint32_t length, CReqBase* request,
                                        CAESEncryptDecrypt& encryptor) {
    // The encryptor must be the same object that was passed to WrapMultiSec for this send, since
    // its key was drawn there.
    return UnwrapMultiSecAnswer(answer, length, request, encryptor);
}
