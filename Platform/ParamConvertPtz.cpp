/*
 * Copies the pan-tilt-zoom request and capability records member by member through CVersionedCopy.
 * Target and speed vectors go through ParamConvertPtzVector wherever they are nested, and named
 * items go through ParamConvertPtzNamedItem, so each inner record is copied by its own converter.
 * The capability record is the only large one, and it walks lists of int32_t member pointers to
 * keep its many calls short.
 */
#include "PtzRecords.h"
#include "VersionedCopy.h"

#include <initializer_list>

// pParam is handed to Value like the scalar members, and nothing here reads what it refers to, so
// this call converts no record behind it.
void ParamConvertPtzControl(const PtzControlInput* source, PtzControlInput* destination) {
    CVersionedCopy<PtzControlInput> copy(source, destination);
    copy.Value(&PtzControlInput::nCommand);
    copy.Value(&PtzControlInput::pParam);
    copy.Value(&PtzControlInput::nWaitMs);
}

void ParamConvertPtzVector(const PtzVector* source, PtzVector* destination) {
    CVersionedCopy<PtzVector> copy(source, destination);
    copy.Value(&PtzVector::fX);
    copy.Value(&PtzVector::fY);
    copy.Value(&PtzVector::fZ);
}

void ParamConvertPtzMove(const PtzMoveParam* source, PtzMoveParam* destination) {
    CVersionedCopy<PtzMoveParam> copy(source, destination);
    copy.Nested(&PtzMoveParam::stuTarget, &ParamConvertPtzVector);
    copy.Nested(&PtzMoveParam::stuSpeed, &ParamConvertPtzVector);
    copy.Value(&PtzMoveParam::bNoSpeed);
}

void ParamConvertPtzMoveContinuously(const PtzMoveContinuouslyParam* source, PtzMoveContinuouslyParam* destination) {
    CVersionedCopy<PtzMoveContinuouslyParam> copy(source, destination);
    copy.Nested(&PtzMoveContinuouslyParam::stuSpeed, &ParamConvertPtzVector);
    copy.Value(&PtzMoveContinuouslyParam::nTimeout);
}

void ParamConvertPtzChange(const PtzChangeParam* source, PtzChangeParam* destination) {
    CVersionedCopy<PtzChangeParam> copy(source, destination);
    copy.Value(&PtzChangeParam::fChange);
}

void ParamConvertPtzMenuControl(const PtzMenuKeyParam* source, PtzMenuKeyParam* destination) {
    CVersionedCopy<PtzMenuKeyParam> copy(source, destination);
    copy.Value(&PtzMenuKeyParam::nKey);
}

void ParamConvertPtzAuxControl(const PtzAuxParam* source, PtzAuxParam* destination) {
    CVersionedCopy<PtzAuxParam> copy(source, destination);
    copy.Value(&PtzAuxParam::szFunction);
    copy.Value(&PtzAuxParam::bOpen);
}

void ParamConvertPtzIndex(const PtzIndexParam* source, PtzIndexParam* destination) {
    CVersionedCopy<PtzIndexParam> copy(source, destination);
    copy.Value(&PtzIndexParam::nIndex);
}

void ParamConvertPtzTourPoint(const PtzTourPointParam* source, PtzTourPointParam* destination) {
    CVersionedCopy<PtzTourPointParam> copy(source, destination);
    copy.Value(&PtzTourPointParam::nIndex);
    copy.Value(&PtzTourPointParam::nPresetIndex);
}

void ParamConvertPtzNamedItem(const PtzNamedItem* source, PtzNamedItem* destination) {
    CVersionedCopy<PtzNamedItem> copy(source, destination);
    copy.Value(&PtzNamedItem::nIndex);
    copy.Text(&PtzNamedItem::szName);
}

// Adds nothing of its own: the only member it copies is the named item, which is passed on to
// ParamConvertPtzNamedItem.
void ParamConvertPtzNamedItemParam(const PtzNamedItemParam* source, PtzNamedItemParam* destination) {
    CVersionedCopy<PtzNamedItemParam> copy(source, destination);
    copy.Nested(&PtzNamedItemParam::stuItem, &ParamConvertPtzNamedItem);
}

void ParamConvertPtzGotoPreset(const PtzGotoPresetParam* source, PtzGotoPresetParam* destination) {
    CVersionedCopy<PtzGotoPresetParam> copy(source, destination);
    copy.Value(&PtzGotoPresetParam::nIndex);
    copy.Nested(&PtzGotoPresetParam::stuSpeed, &ParamConvertPtzVector);
    copy.Value(&PtzGotoPresetParam::bNoSpeed);
}

void ParamConvertPtzProtocolCaps(const PtzProtocolCaps* source, PtzProtocolCaps* destination) {
    using C = PtzProtocolCaps;
    CVersionedCopy<C> copy(source, destination);
    // Each list holds pointers to int32_t members, so only int32_t fields can go in it. szName and
    // szAuxs split the lists because they are text and take Text and TextTable. The calls are made
    // in the written order of the lists.
    for (int32_t C::*flag : {&C::bPan, &C::bTilt, &C::bZoom, &C::bFocus, &C::bIris}) copy.Value(flag);
    copy.Text(&C::szName);
    for (int32_t C::*field : {&C::nCamAddrMin, &C::nCamAddrMax, &C::nMonAddrMin, &C::nMonAddrMax, &C::bPreset,
                              &C::nPresetMin, &C::nPresetMax, &C::bRemovePreset, &C::bTour, &C::nTourMin,
                              &C::nTourMax, &C::bRemoveTour, &C::bPattern, &C::nPatternMin, &C::nPatternMax,
                              &C::nTiltSpeedMin, &C::nTiltSpeedMax, &C::nPanSpeedMin, &C::nPanSpeedMax, &C::bAutoPan,
                              &C::bAutoScan, &C::bAux, &C::nAuxCount})
        copy.Value(field);
    // szAuxs takes TextTable instead of a single Text call, as szAuthorityList does in the user
    // records.
    copy.TextTable(&C::szAuxs);
    for (int32_t C::*field : {&C::nAuxMin, &C::nAuxMax, &C::nInterval, &C::nType, &C::bAlarm, &C::nAlarmLen,
                              &C::bLight, &C::bWiper, &C::bFlip, &C::bMenu, &C::bMoveRelatively,
                              &C::bMoveAbsolutely, &C::bSetLimit, &C::bReset, &C::bGetStatus})
        copy.Value(field);
}
