// A device service instance held for one module call: the caller's own instance id is used as
// it is and never released here; otherwise "<service>.factory.instance" makes one (default
// wait), and "<service>.destroy" releases it when the holder goes, on success and failure
// alike, without waiting for the answer.
#pragma once

#include <cstdint>
#include <string>

class CDevice;
class CModuleContext;
class CReqFactoryInstanceBase;

class CServiceInstance {
public:
    CServiceInstance(CModuleContext* context, CDevice* device, const char* service, uint32_t givenId = 0,
                     int32_t channel = -1);
    // As above, but a service whose factory takes parameters of its own: the caller's request,
    // its parameters set, is sent (with a fresh envelope) when no id is given.
    CServiceInstance(CModuleContext* context, CDevice* device, const char* service, uint32_t givenId,
                     CReqFactoryInstanceBase& factory);
    ~CServiceInstance() { Release(); }
    CServiceInstance(const CServiceInstance&) = delete;
    CServiceInstance& operator=(const CServiceInstance&) = delete;

    // 0 when an instance is held; otherwise the factory request's code.
    int32_t Result() const { return m_result; }
    // The instance's object id; 0 when none is held.
    uint32_t Id() const { return m_id; }
    // Releases a made instance now; nothing for the caller's or for none.
    void Release();

private:
    // False when the caller gave an id (then held) or there is no device (then the result says so).
    bool MustCreate(uint32_t givenId);
    void Create(CReqFactoryInstanceBase& factory);

    CModuleContext* m_context;
    CDevice* m_device;
    std::string m_service;
    uint32_t m_id = 0;
    int32_t m_result = 0;
    bool m_owned = false;
};
