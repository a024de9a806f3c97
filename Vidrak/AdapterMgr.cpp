/*
 * Builds the process-wide list of adapter entries and places decoders on them; each entry pairs an
 * OpenCL GPU device that supports DX9 media sharing with the Direct3D 9Ex adapter it belongs to.
 * TestOCLPlatform must run first: it adds one unmatched entry (adapter index -1) for each
 * qualifying device of an Intel or AMD platform. AddAdapter then passes each Direct3D adapter to
 * MatchAdapter, which asks OpenCL for the adapter's preferred device and records the adapter index
 * on the matching entry. AdjustAdapter then drops the entries that stayed unmatched. SelectAdapter
 * and GiveBack count the decoders on each entry under the same recursive lock that guards setup.
 */
#include "AdapterMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "VidrakLog.h"

namespace vidrak {

namespace {

constexpr const char* kSource = "AdapterMgr";

// Classifies a platform by its name: 0 when the name contains "Intel", 1 when it contains "AMD", 9
// otherwise, and 4 when the query fails. Intel is tested first, so a name containing both counts
// as Intel.
int sGetPlatformType(cl_platform_id platform) {
    size_t size = 0;
    cl_int error = cldx9::clGetPlatformInfo(platform, CL_PLATFORM_NAME, 0, nullptr, &size);
    if (error != CL_SUCCESS) {
        std::printf("%s, errcode=%d\n", "clGetPlatformInfo failed", error);
        VIDRAK_LOG(kLogError, kSource, "sGetPlatformType", "%s, errcode=%d\n", "clGetPlatformInfo failed", error);
        return 4;
    }
    std::string name(size, '\0');
    error = cldx9::clGetPlatformInfo(platform, CL_PLATFORM_NAME, size, name.data(), nullptr);
    if (error != CL_SUCCESS) {
        std::printf("%s, errcode=%d\n", "clGetPlatformInfo failed", error);
        VIDRAK_LOG(kLogError, kSource, "sGetPlatformType", "%s, errcode=%d\n", "clGetPlatformInfo failed", error);
        return 4;
    }
    // The reported size includes the terminator; trimming to strlen keeps the trailing zero out of
    // the string before it is searched.
    name.resize(std::strlen(name.c_str()));
    std::printf("platformName %s \n", name.c_str());
    if (name.find("Intel") != std::string::npos) return 0;
    if (name.find("AMD") != std::string::npos) return 1;
    return 9;
}

// Returns 0 only when the device's extension string lists cl_khr_dx9_media_sharing, and 4 when a
// query fails or the extension is absent.
int sCheckDeviceSupportOCLDX9Shr(cl_device_id device) {
    size_t size = 0;
    cl_int error = cldx9::clGetDeviceInfo(device, CL_DEVICE_EXTENSIONS, 0, nullptr, &size);
    if (error != CL_SUCCESS) {
        std::printf("%s, errcode=%d\n", "clGetDeviceInfo failed", error);
        VIDRAK_LOG(kLogError, kSource, "sCheckDeviceSupportOCLDX9Shr", "%s, errcode=%d\n", "clGetDeviceInfo failed", error);
        return 4;
    }
    std::string extensions(size, '\0');
    error = cldx9::clGetDeviceInfo(device, CL_DEVICE_EXTENSIONS, size, extensions.data(), nullptr);
    if (error != CL_SUCCESS) {
        std::printf("%s, errcode=%d\n", "clGetDeviceInfo_2 failed", error);
        VIDRAK_LOG(kLogError, kSource, "sCheckDeviceSupportOCLDX9Shr", "%s, errcode=%d\n", "clGetDeviceInfo_2 failed", error);
        return 4;
    }
    return extensions.find("cl_khr_dx9_media_sharing") != std::string::npos ? 0 : 4;
}

}  // namespace

HRESULT CreateDecoderDevice(IDirect3D9Ex* d3d, UINT adapter, HWND window, IDirect3DDevice9Ex** device) {
    D3DDISPLAYMODE mode{};
    HRESULT hr = d3d->GetAdapterDisplayMode(adapter, &mode);
    if (FAILED(hr)) return hr;
    D3DPRESENT_PARAMETERS parameters{};
    // The back buffer takes the adapter's current display format. A null window falls back to the
    // shell window, so callers without a window still get a device.
    parameters.BackBufferFormat = mode.Format;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = 1;
    parameters.Flags = D3DPRESENTFLAG_VIDEO;
    return d3d->CreateDeviceEx(adapter, D3DDEVTYPE_HAL, window ? window : GetShellWindow(),
                               D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &parameters, nullptr, device);
}

int CAdapterMgr::TestOCLPlatform() {
    static constexpr const char* kFunction = "CAdapterMgr::TestOCLPlatform";
    // The unlocked read returns a cached result quickly; the reread under the lock keeps two
    // threads from both filling the list. Failures return 4 without caching, so a later call scans
    // again.
    if (int cached = m_platformResult; cached != -1) return cached;
    std::lock_guard guard(m_lock);
    if (int cached = m_platformResult; cached != -1) return cached;
    cl_uint count = 0;
    cl_int error = cldx9::clGetPlatformIDs(0, nullptr, &count);
    if (error != CL_SUCCESS) {
        std::printf("%s, errcode=%d\n", "clGetPlatformIDs failed", error);
        VIDRAK_LOG(kLogError, kSource, kFunction, "%s, errcode=%d\n", "clGetPlatformIDs failed", error);
        return 4;
    }
    if (count == 0) {
        VIDRAK_LOG(kLogError, kSource, kFunction, "err is %s\n", GetErrorName(4));
        return 4;
    }
    std::vector<cl_platform_id> platforms(count);
    error = cldx9::clGetPlatformIDs(count, platforms.data(), nullptr);
    if (error != CL_SUCCESS) {
        std::printf("%s, errcode=%d\n", "clGetPlatformIDs_2 failed", error);
        VIDRAK_LOG(kLogError, kSource, kFunction, "%s, errcode=%d\n", "clGetPlatformIDs_2 failed", error);
        return 4;
    }
    for (cl_uint p = 0; p < count; ++p) {
        int type = sGetPlatformType(platforms[p]);
        // Only Intel (0) and AMD (1) platforms are scanned; a platform whose GPU query fails or
        // finds no GPU is skipped.
        if (type != 0 && type != 1) continue;
        cl_uint devices = 0;
        if (cldx9::clGetDeviceIDs(platforms[p], CL_DEVICE_TYPE_GPU, 0, nullptr, &devices) != CL_SUCCESS || devices == 0)
            continue;
        std::vector<cl_device_id> ids(devices);
        if (cldx9::clGetDeviceIDs(platforms[p], CL_DEVICE_TYPE_GPU, devices, ids.data(), nullptr) != CL_SUCCESS) continue;
        for (cl_uint d = 0; d < devices; ++d) {
            if (sCheckDeviceSupportOCLDX9Shr(ids[d]) != 0) {
                std::printf("nPlatformIdx=%d, deviceIdx=%d, not support cl_khr_dx9_media_sharing\n", int(p), int(d));
                VIDRAK_LOG(kLogWarning, kSource, kFunction,
                           "nPlatformIdx=%d, deviceIdx=%d, not support cl_khr_dx9_media_sharing\n", int(p), int(d));
                continue;
            }
            cl_uint vendor = 0;
            cldx9::clGetDeviceInfo(ids[d], CL_DEVICE_VENDOR_ID, sizeof vendor, &vendor, nullptr);
            // The braced order gives adapterIndex -1 and curThread 0; the vendor id is later
            // compared with the Direct3D adapter's vendor in MatchAdapter.
            m_listAdapterCtx.push_back({-1, 0, vendor, type, platforms[p], ids[d]});
            std::printf("m_listAdapterCtx pushback size is %d\n", int(m_listAdapterCtx.size()));
        }
    }
    // 1 means no device qualified; once cached, later calls skip the scan.
    int result = m_listAdapterCtx.empty() ? 1 : 0;
    m_platformResult = result;
    return result;
}

// Uses the platform of the first unmatched entry with the adapter's vendor, creates a temporary
// device on the adapter and asks that platform for its preferred devices. The adapter index goes
// to the unmatched same-vendor entry whose device is the first preferred one. The temporary device
// is released on every path after creation.
void CAdapterMgr::MatchAdapter(IDirect3D9Ex* d3d, UINT adapter) {
    static constexpr const char* kFunction = "CAdapterMgr::AddAdapter";
    D3DADAPTER_IDENTIFIER9 info{};
    if (FAILED(d3d->GetAdapterIdentifier(adapter, 0, &info))) return;
    std::printf("info.Description=%s\n", info.Description);
    VIDRAK_LOG(kLogError, kSource, kFunction, "info.Description=%s, VendorId is %d\n", info.Description, int(info.VendorId));
    auto open = [&](const AdapterCtx& ctx) { return ctx.vendorId == info.VendorId && ctx.adapterIndex == -1; };
    auto candidate = std::find_if(m_listAdapterCtx.begin(), m_listAdapterCtx.end(), open);
    if (candidate == m_listAdapterCtx.end()) return;
    IDirect3DDevice9Ex* device = nullptr;
    if (FAILED(CreateDecoderDevice(d3d, adapter, 0, &device))) return;
    auto fetch = reinterpret_cast<clGetDeviceIDsFromDX9MediaAdapterKHR_fn>(
        cldx9::clGetExtensionFunctionAddressForPlatform(candidate->platform, "clGetDeviceIDsFromDX9MediaAdapterKHR"));
    if (!fetch) {
        std::printf("no api clGetDeviceIDsFromDX9MediaAdapterKHR exist\n");
        device->Release();
        return;
    }
    cl_dx9_media_adapter_type_khr type = CL_ADAPTER_D3D9EX_KHR;
    cl_uint count = 0;
    // The first call only counts devices and the second fills them. The vector holds at least one
    // element, so data() is usable even when the count is 0.
    cl_int error = fetch(candidate->platform, 1, &type, &device, CL_PREFERRED_DEVICES_FOR_DX9_MEDIA_ADAPTER_KHR, 0, nullptr, &count);
    std::vector<cl_device_id> devices(count ? count : 1);
    if (error == CL_SUCCESS && count > 0)
        error = fetch(candidate->platform, 1, &type, &device, CL_PREFERRED_DEVICES_FOR_DX9_MEDIA_ADAPTER_KHR, count,
                      devices.data(), nullptr);
    if (error == CL_SUCCESS && count > 0) {
        // Only devices[0] is compared; the break leaves at most one entry per adapter.
        for (AdapterCtx& ctx : m_listAdapterCtx)
            if (open(ctx) && ctx.device == devices[0]) {
                ctx.adapterIndex = int32_t(adapter);
                break;
            }
        cldx9::clReleaseDevice(devices[0]);
    }
    device->Release();
}

// Expects TestOCLPlatform to have filled the list; with an empty list nothing matches and the
// result is 1.
int CAdapterMgr::AddAdapter() {
    static constexpr const char* kFunction = "CAdapterMgr::AddAdapter";
    if (int cached = m_adapterResult; cached != -1) return cached;
    std::lock_guard guard(m_lock);
    if (int cached = m_adapterResult; cached != -1) return cached;
    IDirect3D9Ex* d3d = nullptr;
    HRESULT hr = Direct3DCreate9Ex(D3D_SDK_VERSION, &d3d);
    // A successful result with a null object is handled apart from a failed result; both return 4
    // without caching.
    if (!d3d && SUCCEEDED(hr)) {
        VIDRAK_LOG(kLogError, kSource, kFunction, "err is %s\n", GetErrorName(4));
        return 4;
    }
    if (FAILED(hr)) {
        std::printf("%s, errcode=%d\n", "CreateDeviceEx failed", int(hr));
        VIDRAK_LOG(kLogError, kSource, kFunction, "%s, errcode=%d\n", "CreateDeviceEx failed", int(hr));
        return 4;
    }
    UINT adapters = d3d->GetAdapterCount();
    if (adapters == 0) {
        VIDRAK_LOG(kLogError, kSource, kFunction, "err is %s\n", GetErrorName(3));
        d3d->Release();
        return 3;
    }
    std::printf("nTotalAdaptorCnt=%d\n", int(adapters));
    // Adapters are matched in index order, and an entry matched by an earlier adapter is no longer
    // open for later ones.
    for (UINT i = 0; i < adapters; ++i) MatchAdapter(d3d, i);
    d3d->Release();
    std::printf("before AdjustAdapter m_listAdapterCtx size() is %d\n", int(m_listAdapterCtx.size()));
    AdjustAdapter();
    int result = m_listAdapterCtx.empty() ? 1 : 0;
    m_adapterResult = result;
    return result;
}

void CAdapterMgr::AdjustAdapter() {
    // Unmatched entries are removed, then the rotate moves the first Intel entry to the front and
    // keeps the others in order. Example: [AMD a, AMD b, Intel c] becomes [Intel c, AMD a, AMD b].
    std::erase_if(m_listAdapterCtx, [](const AdapterCtx& ctx) { return ctx.adapterIndex == -1; });
    auto intel = std::find_if(m_listAdapterCtx.begin(), m_listAdapterCtx.end(),
                              [](const AdapterCtx& ctx) { return ctx.platformType == 0; });
    if (intel != m_listAdapterCtx.end()) std::rotate(m_listAdapterCtx.begin(), intel, intel + 1);
}

// Starts from the front entry. Above 1920x1080 in either dimension, only an Intel front entry is
// accepted, otherwise 3. Above 1280x720, an Intel front keeps the decoder while it has fewer than
// 16. From 16 on, the first later entry with fewer than 2 is used, else Intel again; a non-Intel
// front is used as is. Example: 1920x1080 falls in the middle tier because 1920 > 1280. At or
// below 1280x720 the front entry is always chosen.
int CAdapterMgr::SelectAdapter(uint32_t width, uint32_t height, int32_t* adapterIndex, cl_platform_id* platform) {
    std::lock_guard guard(m_lock);
    if (m_listAdapterCtx.empty()) return 3;
    AdapterCtx* chosen = &m_listAdapterCtx.front();
    const bool firstIntel = chosen->platformType == 0;
    const char* note = nullptr;
    if (width > 1920 || height > 1080) {
        if (!firstIntel) return 3;
    } else if (width > 1280 || height > 720) {
        if (!firstIntel) {
            note = "NoIntel? it->curThread is %d\n";
        } else if (chosen->curThread < 16) {
            note = "Occur Intel it->curThread is %d\n";
        } else {
            auto other = std::find_if(m_listAdapterCtx.begin() + 1, m_listAdapterCtx.end(),
                                      [](const AdapterCtx& ctx) { return ctx.curThread < 2; });
            if (other != m_listAdapterCtx.end()) {
                chosen = &*other;
                note = "Occur AMD it->curThread is %d\n";
            } else {
                note = "Occur Intel Again it->curThread is %d\n";
            }
        }
    }
    // The count is raised under the lock; each placed decoder must be returned through GiveBack
    // with the adapter index given here.
    ++chosen->curThread;
    if (note) std::printf(note, chosen->curThread);
    *adapterIndex = chosen->adapterIndex;
    *platform = chosen->platform;
    return 0;
}

// Creates its own Direct3D object on each call and answers true when it cannot, so a creation
// failure takes the same path as the listed device id.
bool CAdapterMgr::CheckSpecialAdapter(int32_t adapterIndex) {
    static constexpr const char* kFunction = "CAdapterMgr::CheckSpecialAdapter";
    IDirect3D9Ex* d3d = nullptr;
    HRESULT hr = Direct3DCreate9Ex(D3D_SDK_VERSION, &d3d);
    if (!d3d && SUCCEEDED(hr)) {
        VIDRAK_LOG(kLogError, kSource, kFunction, "err is %s\n", GetErrorName(4));
        return true;
    }
    if (FAILED(hr)) {
        std::printf("%s, errcode=%d\n", "CreateDeviceEx failed", int(hr));
        VIDRAK_LOG(kLogError, kSource, kFunction, "%s, errcode=%d\n", "CreateDeviceEx failed", int(hr));
        return true;
    }
    D3DADAPTER_IDENTIFIER9 info{};
    bool special = false;
    if (SUCCEEDED(d3d->GetAdapterIdentifier(UINT(adapterIndex), 0, &info)) && info.DeviceId == 0x0162) {
        std::printf("Occur adapter 0x0162, Vidrak will use low performance.\n");
        special = true;
    }
    d3d->Release();
    return special;
}

void CAdapterMgr::GiveBack(int32_t adapterIndex) {
    std::lock_guard guard(m_lock);
    // Lowers the count of the first entry with that adapter index; an index not in the list is
    // ignored. Each adapter is matched at most once, so indices are unique.
    for (AdapterCtx& ctx : m_listAdapterCtx)
        if (ctx.adapterIndex == adapterIndex) {
            --ctx.curThread;
            return;
        }
}

std::vector<AdapterCtx> CAdapterMgr::Adapters() {
    std::lock_guard guard(m_lock);
    // Returns a copy taken under the lock, so callers read a snapshot that later placements do not
    // change.
    return m_listAdapterCtx;
}

}  // namespace vidrak
