/*
 * Copies the alarm-panel structures from a source instance to a destination of the same type: arm
 * and bypass modes, defence areas, bell and alarm-out control, subsystems, channel, fault and
 * defence states, capability sets and event confirmation. Most functions only name fields through
 * CVersionedCopy::Value. Fields such as pLocalChannels or pInStates go through Value like the
 * counts beside them, so no per-element converter runs on what they hold. ParamConvertExAlarmCaps
 * is the exception. After its scalar fields it converts 256 nested sense-method groups, each side
 * at its own stride, and then copies a fixed 36-byte tail raw; each step runs only when both
 * sides' dwSize reach that far.
 */
#include "AlarmRecords.h"
#include "VersionedCopy.h"

#include <cstring>

void ParamConvertSetArmMode(const AlarmArmModeInput* source, AlarmArmModeInput* destination) {
    CVersionedCopy<AlarmArmModeInput> copy(source, destination);
    copy.Value(&AlarmArmModeInput::szPassword);
    copy.Value(&AlarmArmModeInput::nMode);
}

void ParamConvertSetArmModeEx(const AlarmArmModeExInput* source, AlarmArmModeExInput* destination) {
    CVersionedCopy<AlarmArmModeExInput> copy(source, destination);
    copy.Value(&AlarmArmModeExInput::nMode);
    copy.Value(&AlarmArmModeExInput::szPassword);
    copy.Value(&AlarmArmModeExInput::nProfile);
    copy.Value(&AlarmArmModeExInput::nReserved);
}

// The local and extended channel lists are carried as they stand. nLocalCount and nExtendedCount
// travel with them, so the destination holds the same counts as the source.
void ParamConvertSetBypassMode(const AlarmBypassModeInput* source, AlarmBypassModeInput* destination) {
    CVersionedCopy<AlarmBypassModeInput> copy(source, destination);
    copy.Value(&AlarmBypassModeInput::szPassword);
    copy.Value(&AlarmBypassModeInput::nMode);
    copy.Value(&AlarmBypassModeInput::nLocalCount);
    copy.Value(&AlarmBypassModeInput::pLocalChannels);
    copy.Value(&AlarmBypassModeInput::nExtendedCount);
    copy.Value(&AlarmBypassModeInput::pExtendedChannels);
}

// Besides the two channel lists, the query carries the two mode lists, and all six fields are
// copied as plain values.
void ParamConvertBypassMode(const AlarmBypassModeQuery* source, AlarmBypassModeQuery* destination) {
    CVersionedCopy<AlarmBypassModeQuery> copy(source, destination);
    copy.Value(&AlarmBypassModeQuery::nLocalCount);
    copy.Value(&AlarmBypassModeQuery::pLocalChannels);
    copy.Value(&AlarmBypassModeQuery::nExtendedCount);
    copy.Value(&AlarmBypassModeQuery::pExtendedChannels);
    copy.Value(&AlarmBypassModeQuery::pLocalModes);
    copy.Value(&AlarmBypassModeQuery::pExtendedModes);
}

// Capacity and count are both copied as plain values for the normal and the extended areas.
// Nothing here compares a count with its capacity.
void ParamConvertActivateDefenceArea(const ActivatedDefenceAreaQuery* source, ActivatedDefenceAreaQuery* destination) {
    CVersionedCopy<ActivatedDefenceAreaQuery> copy(source, destination);
    copy.Value(&ActivatedDefenceAreaQuery::nCapacity);
    copy.Value(&ActivatedDefenceAreaQuery::nCount);
    copy.Value(&ActivatedDefenceAreaQuery::pAreas);
    copy.Value(&ActivatedDefenceAreaQuery::nExCapacity);
    copy.Value(&ActivatedDefenceAreaQuery::nExCount);
    copy.Value(&ActivatedDefenceAreaQuery::pExAreas);
}

void ParamConvertAlarmBell(const AlarmBellParam* source, AlarmBellParam* destination) {
    CVersionedCopy<AlarmBellParam> copy(source, destination);
    copy.Value(&AlarmBellParam::nChannel);
}

void ParamConvertSetAlarmOut(const AlarmOutParam* source, AlarmOutParam* destination) {
    CVersionedCopy<AlarmOutParam> copy(source, destination);
    copy.Value(&AlarmOutParam::nChannel);
    copy.Value(&AlarmOutParam::nAction);
}

void ParamConvertSubSystemSetActive(const AlarmSubSystemActive* source, AlarmSubSystemActive* destination) {
    CVersionedCopy<AlarmSubSystemActive> copy(source, destination);
    copy.Value(&AlarmSubSystemActive::nChannel);
    copy.Value(&AlarmSubSystemActive::bActive);
}

// The status query takes the same AlarmSubSystemActive type as the setter, so it reuses that
// converter. Any field added to one is therefore copied for both.
void ParamConvertSubSystemActiveStatus(const AlarmSubSystemActive* source, AlarmSubSystemActive* destination) {
    ParamConvertSubSystemSetActive(source, destination);
}

void ParamConvertCommPortDeviceCount(const CommPortDeviceCount* source, CommPortDeviceCount* destination) {
    CVersionedCopy<CommPortDeviceCount> copy(source, destination);
    copy.Value(&CommPortDeviceCount::nCount);
}

// Describes five channel groups (in, out, bell, extended in, extended out), each with capacity,
// count and states; the two extended groups also carry an index field. All of these go through
// Value.
void ParamConvertAlarmChannelsState(const AlarmChannelsState* source, AlarmChannelsState* destination) {
    CVersionedCopy<AlarmChannelsState> copy(source, destination);
    copy.Value(&AlarmChannelsState::nType);
    copy.Value(&AlarmChannelsState::nInCapacity);
    copy.Value(&AlarmChannelsState::nInCount);
    copy.Value(&AlarmChannelsState::pInStates);
    copy.Value(&AlarmChannelsState::nOutCapacity);
    copy.Value(&AlarmChannelsState::nOutCount);
    copy.Value(&AlarmChannelsState::pOutStates);
    copy.Value(&AlarmChannelsState::nBellCapacity);
    copy.Value(&AlarmChannelsState::nBellCount);
    copy.Value(&AlarmChannelsState::pBellStates);
    copy.Value(&AlarmChannelsState::nExInCapacity);
    copy.Value(&AlarmChannelsState::nExInCount);
    copy.Value(&AlarmChannelsState::pExInStates);
    copy.Value(&AlarmChannelsState::pExInIndexes);
    copy.Value(&AlarmChannelsState::nExOutCapacity);
    copy.Value(&AlarmChannelsState::nExOutCount);
    copy.Value(&AlarmChannelsState::pExOutStates);
    copy.Value(&AlarmChannelsState::pExOutIndexes);
}

void ParamConvertExAlarmChannels(const ExAlarmChannelsQuery* source, ExAlarmChannelsQuery* destination) {
    CVersionedCopy<ExAlarmChannelsQuery> copy(source, destination);
    copy.Value(&ExAlarmChannelsQuery::nInCapacity);
    copy.Value(&ExAlarmChannelsQuery::nInCount);
    copy.Value(&ExAlarmChannelsQuery::pIn);
    copy.Value(&ExAlarmChannelsQuery::nOutCapacity);
    copy.Value(&ExAlarmChannelsQuery::nOutCount);
    copy.Value(&ExAlarmChannelsQuery::pOut);
}

void ParamConvertAlarmSubSystem(const AlarmSubSystemList* source, AlarmSubSystemList* destination) {
    CVersionedCopy<AlarmSubSystemList> copy(source, destination);
    copy.Value(&AlarmSubSystemList::nCount);
    copy.Value(&AlarmSubSystemList::nStates);
}

void ParamConvertFaultStateQuery(const FaultStateQuery* source, FaultStateQuery* destination) {
    CVersionedCopy<FaultStateQuery> copy(source, destination);
    copy.Value(&FaultStateQuery::nType);
}

// Each fault count sits beside its own field, and both are copied as plain values. nConnectFault
// has no count beside it.
void ParamConvertFaultState(const FaultStateInfo* source, FaultStateInfo* destination) {
    CVersionedCopy<FaultStateInfo> copy(source, destination);
    copy.Value(&FaultStateInfo::nConnectFault);
    copy.Value(&FaultStateInfo::nBellFaultCount);
    copy.Value(&FaultStateInfo::nBellFaults);
    copy.Value(&FaultStateInfo::nKeyboardFaultCount);
    copy.Value(&FaultStateInfo::nKeyboardFaults);
    copy.Value(&FaultStateInfo::nKeyboardTamperCount);
    copy.Value(&FaultStateInfo::nKeyboardTampers);
    copy.Value(&FaultStateInfo::nSensorShortOutCount);
    copy.Value(&FaultStateInfo::nSensorShortOuts);
    copy.Value(&FaultStateInfo::nSensorTamperCount);
    copy.Value(&FaultStateInfo::nSensorTampers);
}

void ParamConvertDefenceStateQuery(const DefenceStateQuery* source, DefenceStateQuery* destination) {
    CVersionedCopy<DefenceStateQuery> copy(source, destination);
    copy.Value(&DefenceStateQuery::nCount);
    copy.Value(&DefenceStateQuery::nChannels);
}

void ParamConvertDefenceState(const DefenceStateInfo* source, DefenceStateInfo* destination) {
    CVersionedCopy<DefenceStateInfo> copy(source, destination);
    copy.Value(&DefenceStateInfo::nCount);
    copy.Value(&DefenceStateInfo::nStates);
}

// The reserved fields are copied too, so whatever the source holds in them reaches the
// destination.
void ParamConvertAlarmCaps(const AlarmCaps* source, AlarmCaps* destination) {
    CVersionedCopy<AlarmCaps> copy(source, destination);
    copy.Value(&AlarmCaps::nReserved1);
    copy.Value(&AlarmCaps::nDefenceAreaTypeCount);
    copy.Value(&AlarmCaps::nDefenceAreaTypes);
    copy.Value(&AlarmCaps::nReserved2);
    copy.Value(&AlarmCaps::nMaxDelay);
    copy.Value(&AlarmCaps::nMaxBackupAlarmServer);
}

void ParamConvertExAlarmBoxCaps(const ExAlarmBoxCaps* source, ExAlarmBoxCaps* destination) {
    CVersionedCopy<ExAlarmBoxCaps> copy(source, destination);
    copy.Value(&ExAlarmBoxCaps::nAlarmIn);
    copy.Value(&ExAlarmBoxCaps::nAlarmOut);
}

void ParamConvertAnalogAlarmCaps(const AnalogAlarmCaps* source, AnalogAlarmCaps* destination) {
    CVersionedCopy<AnalogAlarmCaps> copy(source, destination);
    copy.Value(&AnalogAlarmCaps::nLocalAnalogs);
    copy.Value(&AnalogAlarmCaps::nDefenceAreaTypeCount);
    copy.Value(&AnalogAlarmCaps::nDefenceAreaTypes);
    copy.Value(&AnalogAlarmCaps::nMaxDelay);
}

// Also serves as the per-group converter that ParamConvertExAlarmCaps runs on each of its 256
// sense-method groups.
void ParamConvertExAlarmSenseMethods(const ExAlarmSenseMethods* source, ExAlarmSenseMethods* destination) {
    CVersionedCopy<ExAlarmSenseMethods> copy(source, destination);
    copy.Value(&ExAlarmSenseMethods::nCount);
    copy.Value(&ExAlarmSenseMethods::nMethods);
}

void ParamConvertExAlarmCaps(const ExAlarmCaps* source, ExAlarmCaps* destination) {
    CVersionedCopy<ExAlarmCaps> copy(source, destination);
    copy.Value(&ExAlarmCaps::nAlarmIn);
    copy.Value(&ExAlarmCaps::nAlarmOut);
    copy.Value(&ExAlarmCaps::nMaxDelay);
    copy.Value(&ExAlarmCaps::nDefenceAreaTypeCount);
    copy.Value(&ExAlarmCaps::nDefenceAreaTypes);
    copy.Value(&ExAlarmCaps::nSenseMethodGroupCount);
    // The group and tail code below reads dwSize fields directly, so it runs only while the copy
    // reports itself active.
    if (!copy.Active()) return;
    // The groups and everything behind them lie where each side's group stride puts them.
    const uint32_t sourceStride = source->stuSenseMethods[0].dwSize;
    const uint32_t destinationStride = destination->stuSenseMethods[0].dwSize;
    // The group array starts at this byte offset and is taken to span 256 times the side's stride
    // from there.
    const size_t groups = offsetof(ExAlarmCaps, stuSenseMethods);
    // True when a record of the given dwSize covers every byte up to end.
    const auto reaches = [](uint32_t size, size_t end) { return end <= size; };
    // For example, with groups at offset 100 and a stride of 20, a side needs a dwSize of at least
    // 100 + 5120 = 5220. A zero stride on either side, or a short dwSize, skips both the groups
    // and the tail.
    if (sourceStride == 0 || destinationStride == 0 || !reaches(source->dwSize, groups + 256u * sourceStride) ||
        !reaches(destination->dwSize, groups + 256u * destinationStride))
        return;
    // All 256 groups are converted no matter what nSenseMethodGroupCount says.
    for (uint32_t i = 0; i < 256; ++i)
        ParamConvertExAlarmSenseMethods(HostListElement<ExAlarmSenseMethods>(static_cast<const void*>(source->stuSenseMethods), i),
                                        HostListElement<ExAlarmSenseMethods>(destination->stuSenseMethods, i));
    // The tail begins right after the last group at each side's own offset, at byte 5220 in the
    // example above.
    const auto* from = reinterpret_cast<const char*>(source) + groups + 256u * sourceStride;
    auto* to = reinterpret_cast<char*>(destination) + groups + 256u * destinationStride;
    // Nine 32-bit values, which makes 36 bytes.
    const size_t tail = sizeof(int32_t) * 9;  // protocol count and flags
    // The tail is copied raw, so its layout must match on both sides. When a dwSize ends between
    // the groups and the tail, the groups are converted but the tail is left untouched.
    if (reaches(source->dwSize, groups + 256u * sourceStride + tail) &&
        reaches(destination->dwSize, groups + 256u * destinationStride + tail))
        std::memcpy(to, from, tail);
}

void ParamConvertConfirmEvent(const ConfirmEventParam* source, ConfirmEventParam* destination) {
    CVersionedCopy<ConfirmEventParam> copy(source, destination);
    copy.Value(&ConfirmEventParam::nIndex);
    copy.Value(&ConfirmEventParam::szPassword);
    copy.Value(&ConfirmEventParam::szCode);
}
