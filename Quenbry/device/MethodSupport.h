// Which methods a device offers: its "<service>.listMethod" answers, cached per service in the
// device, and the exception for old door stations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDevice;
class CModuleContext;
class CRequestDispatch;

// A failure that means no answer came (time-out, connection down, nothing could be sent), as
// opposed to an answer that said no.
bool IsUnansweredFailure(int32_t code);

class CMethodSupport {
public:
    enum class Support { Yes, No, Unknown };

    CMethodSupport(CModuleContext* context, CRequestDispatch& dispatch) : m_context(context), m_dispatch(dispatch) {}
    CMethodSupport(const CMethodSupport&) = delete;
    CMethodSupport& operator=(const CMethodSupport&) = delete;

    bool IsMethodSupported(CDevice* device, const char* method, int32_t timeoutMs);
    // The modules' check before they build a request: 0 when supported, QB_ERROR_NOT_SUPPORTED
    // when not; when the device's list of the service did not come, the fetch's failure
    // (QB_ERROR_TIMEOUT, QB_ERROR_SEND_FAILED, QB_ERROR_CREATE_FAILED).
    int32_t CheckMethod(CDevice* device, const char* method, int32_t timeoutMs);
    // Yes, No, or Unknown when the service's list did not come; its failure then goes to
    // `failure`.
    Support Lookup(CDevice* device, const char* method, int32_t timeoutMs, int32_t* failure = nullptr);
    // Fills the cache of one service when it is empty: the fetch result, 0 when it was cached.
    int32_t LoadMethodList(CDevice* device, const char* service, int32_t timeoutMs);
    int32_t FetchMethodList(CDevice* device, std::vector<std::string>& list, const char* listMethod,
                            int32_t timeoutMs);

private:
    // Devices of type "VTO" built on 2015-08-01 or earlier offer methods their lists lack.
    bool IsOldDoorStation(CDevice* device, int32_t timeoutMs);

    CModuleContext* m_context;
    CRequestDispatch& m_dispatch;
};
