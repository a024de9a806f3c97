// The "system.multiSec" envelope of send-and-wait: which methods travel in it, the device's
// encryption information, the wrap of a request body and the unwrap of the device's answer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAESEncryptDecrypt;
class CDevice;
class CDeviceRegistry;
class CModuleContext;
class CReqBase;
class CReqSecurityGetEncryptInfo;
class CRequestDispatch;

// The methods whose requests travel in the "system.multiSec" envelope when the device offers it.
const std::vector<std::string>& SecureMethods();
bool IsSecureMethod(const std::string& method);

class CSecureEnvelope {
public:
    static constexpr int32_t kEncryptInfoWaitMs = 3000;

    CSecureEnvelope(CModuleContext* context, CDeviceRegistry& registry, CRequestDispatch& dispatch)
        : m_context(context), m_registry(registry), m_dispatch(dispatch) {}
    CSecureEnvelope(const CSecureEnvelope&) = delete;
    CSecureEnvelope& operator=(const CSecureEnvelope&) = delete;

    // 0 and the secure request's text, or QB_ERROR_ENCRYPT_FAILED ("Encrypt data error" logged).
    int32_t WrapMultiSec(CDevice* device, const char* body, uint32_t& length, CAESEncryptDecrypt& encryptor,
                         std::unique_ptr<char[]>& wrapped);
    int32_t UnwrapMultiSec(const char* answer, uint32_t length, CReqBase* request, CAESEncryptDecrypt& encryptor);
    // "Security.getEncryptInfo": 0 with the information in the request, or an SDK error code.
    int32_t QueryEncryptInfo(CDevice* device, CReqSecurityGetEncryptInfo& request, int32_t timeoutMs);

private:
    CModuleContext* m_context;
    CDeviceRegistry& m_registry;
    CRequestDispatch& m_dispatch;
};
