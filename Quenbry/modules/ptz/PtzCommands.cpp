// The 27 commands of QB_ControlPTZ: each copies the host's record into a complete local one
// and sends the command's request on the handle's instance.
#include <cstring>

#include "device/DeviceFunMdl.h"
#include "modules/ptz/PTZFunMdl.h"
#include "ptz/ReqPtzAuxControl.h"
#include "ptz/ReqPtzChange.h"
#include "ptz/ReqPtzGotoPreset.h"
#include "ptz/ReqPtzIndexCommands.h"
#include "ptz/ReqPtzMenuControl.h"
#include "ptz/ReqPtzMove.h"
#include "ptz/ReqPtzMoveContinuously.h"
#include "ptz/ReqPtzNamedItem.h"
#include "ptz/ReqPtzSimpleCommands.h"
#include "ptz/ReqPtzTourPoint.h"
#include "quenbry/quenbry.h"

namespace {

// A zero vector that carries its own size. The move, continuous-move and preset records use it as
// the default for their target and speed fields.
constexpr PtzVector kEmptyVector{sizeof(PtzVector), 0, 0, 0};

// The default record is taken by value and the converter overwrites it from the caller's record.
// Each command therefore reads a complete local record with this library's size. For example,
// PtzIndexParam starts as {size, 0}; once nIndex 3 is copied in, 3 is what gets sent.
template <class Record>
Record Copied(const void* param, void (*copier)(const Record*, Record*), Record local) {
    copier(static_cast<const Record*>(param), &local);
    return local;
}

template <class Request>
int32_t SendMove(CDeviceFunMdl* devices, CDevice* device, const CReqEnvelope& envelope, const void* param,
                 int32_t waitMs) {
    // The target is always sent. A nonzero bNoSpeed sends a null speed, so the request carries no
    // speed at all. The pointers into `move` stay valid because the request is sent before `move`
    // goes out of scope.
    const PtzMoveParam move =
        Copied(param, &ParamConvertPtzMove, PtzMoveParam{sizeof(PtzMoveParam), kEmptyVector, kEmptyVector, 0});
    Request request;
    request.SetParams(envelope, &move.stuTarget, move.bNoSpeed ? nullptr : &move.stuSpeed);
    return devices->Dispatch()->SendRequestAndWait(device, &request, waitMs);
}

template <class Request>
int32_t SendChange(CDeviceFunMdl* devices, CDevice* device, const CReqEnvelope& envelope, const void* param,
                   int32_t waitMs) {
    // Focus and iris share this path: a single float change value taken from the caller's record.
    const PtzChangeParam change = Copied(param, &ParamConvertPtzChange, PtzChangeParam{sizeof(PtzChangeParam), 0});
    Request request;
    request.SetParams(envelope, change.fChange);
    return devices->Dispatch()->SendRequestAndWait(device, &request, waitMs);
}

// Reads no record at all. RunCommand still requires one through its HasRecord check before any
// case runs.
template <class Request>
int32_t SendPlain(CDeviceFunMdl* devices, CDevice* device, const CReqEnvelope& envelope, int32_t waitMs) {
    Request request;
    request.SetParams(envelope);
    return devices->Dispatch()->SendRequestAndWait(device, &request, waitMs);
}

template <class Request>
int32_t SendIndex(CDeviceFunMdl* devices, CDevice* device, const CReqEnvelope& envelope, const void* param,
                  int32_t waitMs) {
    // The removal, tour start/stop and pattern stop/replay commands send nothing but this one
    // index.
    const PtzIndexParam index = Copied(param, &ParamConvertPtzIndex, PtzIndexParam{sizeof(PtzIndexParam), 0});
    Request request;
    request.SetParams(envelope, index.nIndex);
    return devices->Dispatch()->SendRequestAndWait(device, &request, waitMs);
}

template <class Request>
int32_t SendNamed(CDeviceFunMdl* devices, CDevice* device, const CReqEnvelope& envelope, const void* param,
                  int32_t waitMs) {
    // The default item has index 0 and an empty name. The preset, tour and pattern-record requests
    // receive whatever index and name the converter copies in.
    const PtzNamedItemParam named = Copied(param, &ParamConvertPtzNamedItemParam,
                                           PtzNamedItemParam{sizeof(PtzNamedItemParam), {sizeof(PtzNamedItem), 0, {}}});
    Request request;
    request.SetParams(envelope, named.stuItem.nIndex, named.stuItem.szName);
    return devices->Dispatch()->SendRequestAndWait(device, &request, waitMs);
}

template <class Request>
int32_t SendTourPoint(CDeviceFunMdl* devices, CDevice* device, const CReqEnvelope& envelope, const void* param,
                      int32_t waitMs) {
    // Both indexes default to 0: the tour's index and the preset index of the point that is added
    // or removed.
    const PtzTourPointParam point =
        Copied(param, &ParamConvertPtzTourPoint, PtzTourPointParam{sizeof(PtzTourPointParam), 0, 0});
    Request request;
    request.SetParams(envelope, point.nIndex, point.nPresetIndex);
    return devices->Dispatch()->SendRequestAndWait(device, &request, waitMs);
}

}  // namespace

int32_t CPTZFunMdl::RunCommand(CDevice* device, uint32_t objectId, int32_t command, const void* param,
                               int32_t waitMs) {
    // Values between the two bounds that match no case, QB_PTZ_RESTART among them, reach the
    // default and send the restart request.
    if (command < QB_PTZ_MOVE_ABSOLUTELY || command > QB_PTZ_RESTART) return QB_ERROR_INVALID_PARAM;
    // Object id 0 names no instance, so it is refused before any request is built.
    if (!HasRecord(param) || objectId == 0) return QB_ERROR_INVALID_PARAM;
    CDeviceFunMdl* devices = m_context->DeviceModule();
    // Every case shares this one envelope, built from the device and the handle's instance.
    const CReqEnvelope envelope = Envelope(device, objectId);
    switch (command) {
    case QB_PTZ_MOVE_ABSOLUTELY: return SendMove<CReqPtzMoveAbsolutely>(devices, device, envelope, param, waitMs);
    case QB_PTZ_MOVE_RELATIVELY: return SendMove<CReqPtzMoveRelatively>(devices, device, envelope, param, waitMs);
    case QB_PTZ_MOVE_DIRECTLY: return SendMove<CReqPtzMoveDirectly>(devices, device, envelope, param, waitMs);
    case QB_PTZ_MOVE_CONTINUOUSLY: {
        // The continuous move sends the speed as its three separate components together with the
        // record's timeout, and has no target.
        const PtzMoveContinuouslyParam move =
            Copied(param, &ParamConvertPtzMoveContinuously,
                   PtzMoveContinuouslyParam{sizeof(PtzMoveContinuouslyParam), kEmptyVector, 0});
        CReqPtzMoveContinuously request;
        request.SetParams(envelope, move.stuSpeed.fX, move.stuSpeed.fY, move.stuSpeed.fZ, move.nTimeout);
        return devices->Dispatch()->SendRequestAndWait(device, &request, waitMs);
    }
    case QB_PTZ_FOCUS_MANUALLY: return SendChange<CReqPtzFocusManually>(devices, device, envelope, param, waitMs);
    case QB_PTZ_ADJUST_IRIS: return SendChange<CReqPtzAdjustIris>(devices, device, envelope, param, waitMs);
    case QB_PTZ_SET_HOME_POSITION: return SendPlain<CReqPtzSetHomePosition>(devices, device, envelope, waitMs);
    case QB_PTZ_GOTO_HOME_POSITION: return SendPlain<CReqPtzGotoHomePosition>(devices, device, envelope, waitMs);
    case QB_PTZ_SET_PRESET: return SendNamed<CReqPtzSetPreset>(devices, device, envelope, param, waitMs);
    case QB_PTZ_GOTO_PRESET: {
        const PtzGotoPresetParam go = Copied(param, &ParamConvertPtzGotoPreset,
                                             PtzGotoPresetParam{sizeof(PtzGotoPresetParam), 0, kEmptyVector, 0});
        CReqPtzGotoPreset request;
        request.SetParams(envelope, go.nIndex, go.bNoSpeed ? nullptr : &go.stuSpeed);
        return devices->Dispatch()->SendRequestAndWait(device, &request, waitMs);
    }
    case QB_PTZ_REMOVE_PRESET: return SendIndex<CReqPtzRemovePreset>(devices, device, envelope, param, waitMs);
    case QB_PTZ_SET_TOUR: return SendNamed<CReqPtzSetTour>(devices, device, envelope, param, waitMs);
    case QB_PTZ_REMOVE_TOUR: return SendIndex<CReqPtzRemoveTour>(devices, device, envelope, param, waitMs);
    case QB_PTZ_ADD_TOUR_POINT: return SendTourPoint<CReqPtzAddTourPoint>(devices, device, envelope, param, waitMs);
    case QB_PTZ_REMOVE_TOUR_POINT:
        return SendTourPoint<CReqPtzRemoveTourPoint>(devices, device, envelope, param, waitMs);
    case QB_PTZ_START_TOUR: return SendIndex<CReqPtzStartTour>(devices, device, envelope, param, waitMs);
    case QB_PTZ_STOP_TOUR: return SendIndex<CReqPtzStopTour>(devices, device, envelope, param, waitMs);
    case QB_PTZ_AUTO_TOUR: return SendPlain<CReqPtzAutoTour>(devices, device, envelope, waitMs);
    case QB_PTZ_START_PATTERN_RECORD:
        return SendNamed<CReqPtzStartPatternRecord>(devices, device, envelope, param, waitMs);
    case QB_PTZ_STOP_PATTERN_RECORD:
        return SendIndex<CReqPtzStopPatternRecord>(devices, device, envelope, param, waitMs);
    case QB_PTZ_REMOVE_PATTERN: return SendIndex<CReqPtzRemovePattern>(devices, device, envelope, param, waitMs);
    case QB_PTZ_START_PATTERN_REPLAY:
        return SendIndex<CReqPtzStartPatternReplay>(devices, device, envelope, param, waitMs);
    case QB_PTZ_STOP_PATTERN_REPLAY:
        return SendIndex<CReqPtzStopPatternReplay>(devices, device, envelope, param, waitMs);
    case QB_PTZ_MENU_CONTROL: {
        // The menu key is sent as the record holds it.
        const PtzMenuKeyParam key = Copied(param, &ParamConvertPtzMenuControl, PtzMenuKeyParam{sizeof(PtzMenuKeyParam), 0});
        CReqPtzMenuControl request;
        request.SetParams(envelope, key.nKey);
        return devices->Dispatch()->SendRequestAndWait(device, &request, waitMs);
    }
    case QB_PTZ_AUX_CONTROL: {
        // The function name defaults to null. bOpen is turned into a bool, so any nonzero value
        // means open.
        const PtzAuxParam aux = Copied(param, &ParamConvertPtzAuxControl, PtzAuxParam{sizeof(PtzAuxParam), nullptr, 0});
        CReqPtzAuxControl request;
        request.SetParams(envelope, aux.szFunction, aux.bOpen != 0);
        return devices->Dispatch()->SendRequestAndWait(device, &request, waitMs);
    }
    // The stop and the restart always wait the library's answer time.
    case QB_PTZ_STOP_MOVE: return SendPlain<CReqPtzStopMove>(devices, device, envelope, kDefaultWait);
    default: return SendPlain<CReqPtzRestartPtz>(devices, device, envelope, kDefaultWait);
    }
}
