/*
 * Copies the control-device input, detail and output records field by field, each through a
 * CVersionedCopy of its own type. The output copier passes its nested Detail to
 * ParamConvertControlDeviceDetail, so the detail's counts and lists move through that copier and
 * not as one block.
 */
#include "ControlDeviceRecords.h"
#include "VersionedCopy.h"

void ParamConvertControlDeviceInput(const ControlDeviceInput* source, ControlDeviceInput* destination) {
    CVersionedCopy<ControlDeviceInput> copy(source, destination);
    copy.Value(&ControlDeviceInput::type);
    copy.Value(&ControlDeviceInput::param);
}

void ParamConvertControlDeviceDetail(const ControlDeviceDetail* source, ControlDeviceDetail* destination) {
    CVersionedCopy<ControlDeviceDetail> copy(source, destination);
    copy.Value(&ControlDeviceDetail::firstCount);
    copy.Value(&ControlDeviceDetail::firstList);
    copy.Value(&ControlDeviceDetail::secondCount);
    copy.Value(&ControlDeviceDetail::secondList);
}

void ParamConvertControlDeviceOutput(const ControlDeviceOutput* source, ControlDeviceOutput* destination) {
    CVersionedCopy<ControlDeviceOutput> copy(source, destination);
    copy.Text(&ControlDeviceOutput::Description);
    copy.Value(&ControlDeviceOutput::RecNo);
    // Detail is copied last, after the description text and RecNo, and is handed over as a nested
    // record.
    copy.Nested(&ControlDeviceOutput::Detail, &ParamConvertControlDeviceDetail);
}
