/*
 * Copies the event manager's code list, subscribe parameters and capability flags. The subscribe
 * copier hands its nested code list to ParamConvertEventCodeList and then copies the callback and
 * its object as plain values. The capability copier moves every flag, reserved or not.
 */
#include "ParamConvert.h"
#include "VersionedCopy.h"

void ParamConvertEventCodeList(const EventCodeList* source, EventCodeList* destination) {
    CVersionedCopy<EventCodeList> copy(source, destination);
    copy.Text(&EventCodeList::codes);
}

// The code list goes first as a nested record, then proc and object, which are copied as values.
void ParamConvertEventManagerAttach(const EventSubscribeParam* source, EventSubscribeParam* destination) {
    CVersionedCopy<EventSubscribeParam> copy(source, destination);
    copy.Nested(&EventSubscribeParam::codeList, &ParamConvertEventCodeList);
    copy.Value(&EventSubscribeParam::proc);
    copy.Value(&EventSubscribeParam::object);
}

// All sixteen fields are copied in declaration order, reserved ones included, so the destination
// matches the source field for field as far as the checks allow.
void ParamConvertEventManagerCaps(const EventManagerCaps* source, EventManagerCaps* destination) {
    CVersionedCopy<EventManagerCaps> copy(source, destination);
    copy.Value(&EventManagerCaps::reserved1);
    copy.Value(&EventManagerCaps::reserved2);
    copy.Value(&EventManagerCaps::alarmOutEnable);
    copy.Value(&EventManagerCaps::reserved4);
    copy.Value(&EventManagerCaps::reserved5);
    copy.Value(&EventManagerCaps::reserved6);
    copy.Value(&EventManagerCaps::beepEnable);
    copy.Value(&EventManagerCaps::reserved8);
    copy.Value(&EventManagerCaps::reserved9);
    copy.Value(&EventManagerCaps::reserved10);
    copy.Value(&EventManagerCaps::mmsEnable);
    copy.Value(&EventManagerCaps::supportAlarmBell);
    copy.Value(&EventManagerCaps::supportAccessControl);
    copy.Value(&EventManagerCaps::supportAlarmServer);
    copy.Value(&EventManagerCaps::reserved15);
    copy.Value(&EventManagerCaps::reserved16);
}
