// The secure envelope inside send-and-wait: the device's encryption information, the wrap of a
// request body and the unwrap of the device's answer.
#include "AESEncryptDecrypt.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "core/ModuleContext.h"
#include "wire/MultiSecEnvelope.h"
#include "security/ReqSecurityGetEncryptInfo.h"
#include "SdkLog.h"

namespace {
constexpr uint32_t kLogCodeEncrypt = 0x90000000;
}  // namespace

int32_t CDeviceFunMdl::QueryEncryptInfo(CDevice* device, CReqSecurityGetEncryptInfo& request, int32_t timeoutMs) {
    if (!IsListed(device)) return QB_ERROR_INVALID_HANDLE;
    request.SetParams(CReqEnvelope{device->SessionId(), m_context->NextRequestId(), 0});
    return SendRequestAndWait(device, &request, timeoutMs);
}

int32_t CDeviceFunMdl::WrapMultiSec(CDevice* device, const char* body, uint32_t& length, CAESEncryptDecrypt& encryptor,
                                    std::unique_ptr<char[]>& wrapped) {
    wrapped.reset();
    // The encryption information is asked again for every secure request. The key is the
    // encryptor's own, drawn for this send alone.
    CReqSecurityGetEncryptInfo info;
    if (!device || QueryEncryptInfo(device, info, kEncryptInfoWaitMs) != 0) {
        SDK_LOG(kLogError, kLogCodeEncrypt, "Encrypt data error");
        return QB_ERROR_ENCRYPT_FAILED;
    }
    return WrapMultiSecBody(body, length, info.Record(), device->SessionId(), m_context->NextRequestId(), encryptor,
                            wrapped);
}

int32_t CDeviceFunMdl::UnwrapMultiSec(const char* answer, uint32_t length, CReqBase* request,
                                      CAESEncryptDecrypt& encryptor) {
    return UnwrapMultiSecAnswer(answer, length, request, encryptor);
}
