// The records of the PTZ commands and queries. They cross the exported interface as they are,
// so the request layer uses the public layouts under the names it knows them by. Records with a
// pointer take their natural layout; the others keep their fixed sizes.
#pragma once

#include <cstddef>

#include "quenbry/quenbry.h"

using PtzControlInput = QB_PTZControlParam;
using PtzVector = QB_PtzVector;
using PtzMoveParam = QB_PtzMoveParam;
using PtzMoveContinuouslyParam = QB_PtzMoveContinuouslyParam;
using PtzChangeParam = QB_PtzChangeParam;
using PtzMenuKeyParam = QB_PtzMenuKeyParam;
using PtzAuxParam = QB_PtzAuxParam;
using PtzEmptyParam = QB_PtzEmptyParam;
using PtzIndexParam = QB_PtzIndexParam;
using PtzTourPointParam = QB_PtzTourPointParam;
using PtzNamedItem = QB_PtzNamedItem;
using PtzNamedItemParam = QB_PtzNamedItemParam;
using PtzGotoPresetParam = QB_PtzGotoPresetParam;
using PtzProtocolCaps = QB_PtzProtocolCaps;

static_assert(sizeof(PtzVector) == 16);
static_assert(sizeof(PtzMoveParam) == 40);
static_assert(sizeof(PtzMoveContinuouslyParam) == 24);
static_assert(sizeof(PtzChangeParam) == 8);
static_assert(sizeof(PtzMenuKeyParam) == 8);
static_assert(sizeof(PtzIndexParam) == 8);
static_assert(sizeof(PtzTourPointParam) == 12);
static_assert(sizeof(PtzNamedItem) == 72);
static_assert(sizeof(PtzNamedItemParam) == 76);
static_assert(sizeof(PtzGotoPresetParam) == 28);
static_assert(sizeof(PtzProtocolCaps) == 8432);
static_assert(offsetof(PtzProtocolCaps, nMonAddrMin) + sizeof(int32_t) == 100);
static_assert(offsetof(PtzProtocolCaps, szAuxs) == 180);

void ParamConvertPtzControl(const PtzControlInput* source, PtzControlInput* destination);
void ParamConvertPtzVector(const PtzVector* source, PtzVector* destination);
// The three moves share one layout and one rule: the nested vectors count with their own dwSize
// (16 when that is 0) in the bounds of everything after them.
void ParamConvertPtzMove(const PtzMoveParam* source, PtzMoveParam* destination);
void ParamConvertPtzMoveContinuously(const PtzMoveContinuouslyParam* source, PtzMoveContinuouslyParam* destination);
void ParamConvertPtzChange(const PtzChangeParam* source, PtzChangeParam* destination);
void ParamConvertPtzMenuControl(const PtzMenuKeyParam* source, PtzMenuKeyParam* destination);
// The function text stays the host's; only its address is copied.
void ParamConvertPtzAuxControl(const PtzAuxParam* source, PtzAuxParam* destination);
void ParamConvertPtzIndex(const PtzIndexParam* source, PtzIndexParam* destination);
void ParamConvertPtzTourPoint(const PtzTourPointParam* source, PtzTourPointParam* destination);
// One preset, tour or pattern; nothing when either dwSize is 0.
void ParamConvertPtzNamedItem(const PtzNamedItem* source, PtzNamedItem* destination);
void ParamConvertPtzNamedItemParam(const PtzNamedItemParam* source, PtzNamedItemParam* destination);
void ParamConvertPtzGotoPreset(const PtzGotoPresetParam* source, PtzGotoPresetParam* destination);
void ParamConvertPtzProtocolCaps(const PtzProtocolCaps* source, PtzProtocolCaps* destination);

// The names each command's copy goes by.
inline constexpr auto ParamConvertPtzMoveAbsolutely = &ParamConvertPtzMove;
inline constexpr auto ParamConvertPtzMoveRelatively = &ParamConvertPtzMove;
inline constexpr auto ParamConvertPtzMoveDirectly = &ParamConvertPtzMove;
inline constexpr auto ParamConvertPtzFocusManually = &ParamConvertPtzChange;
inline constexpr auto ParamConvertPtzAdjustIris = &ParamConvertPtzChange;
inline constexpr auto ParamConvertPtzRemovePreset = &ParamConvertPtzIndex;
inline constexpr auto ParamConvertPtzRemoveTour = &ParamConvertPtzIndex;
inline constexpr auto ParamConvertPtzStartTour = &ParamConvertPtzIndex;
inline constexpr auto ParamConvertPtzStopTour = &ParamConvertPtzIndex;
inline constexpr auto ParamConvertPtzStopPatternRecord = &ParamConvertPtzIndex;
inline constexpr auto ParamConvertPtzRemovePattern = &ParamConvertPtzIndex;
inline constexpr auto ParamConvertPtzStartPatternReplay = &ParamConvertPtzIndex;
inline constexpr auto ParamConvertPtzStopPatternReplay = &ParamConvertPtzIndex;
inline constexpr auto ParamConvertPtzAddTourPoint = &ParamConvertPtzTourPoint;
inline constexpr auto ParamConvertPtzRemoveTourPoint = &ParamConvertPtzTourPoint;
inline constexpr auto ParamConvertPtzPreset = &ParamConvertPtzNamedItem;
inline constexpr auto ParamConvertPtzTour = &ParamConvertPtzNamedItem;
inline constexpr auto ParamConvertPtzPattern = &ParamConvertPtzNamedItem;
inline constexpr auto ParamConvertPtzSetPreset = &ParamConvertPtzNamedItemParam;
inline constexpr auto ParamConvertPtzSetTour = &ParamConvertPtzNamedItemParam;
inline constexpr auto ParamConvertPtzStartPatternRecord = &ParamConvertPtzNamedItemParam;
