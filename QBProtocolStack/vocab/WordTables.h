// Protocol words mapped to the SDK's numbers. Words are compared ignoring the case of ASCII
// letters; unknown words and null texts give the fallback number each function names.
#pragma once

#include <cstdint>
#include <string>

// Stores the sensor type number, -1 for an unknown or null name; nothing for a null target.
void StringToSensorType(const char* name, int32_t* type);
// "Centigrade" 0, "Fahrenheit" 1, "m/s" 2, "Percent" 3, other -1.
void StringToSensorUnit(const char* name, int32_t* unit);
// 0x1001 to 0x100A; 0 for a null or unknown name.
int32_t StringToDiskType(const char* name);
// 1 to 11; 12 for a null or unknown name.
int32_t StreamErrorNameToCode(const char* name);
// True for the device's word "Successed" (spelt so).
bool IsSucceededText(const char* text);
// "Rotation"/"Tour" 0, "Real"/"RealTime" 1, anything else 2.
int32_t TourModeFromString(const char* text);
// Index 0 is the empty text, 1 "Main" ... 9 "None"; 0 for a null or unknown name.
int32_t StreamTypeIndexFromName(const char* name);
// Empty for an index of 10 or more or a null pointer.
std::string StreamTypeIndexToName(const uint32_t* index);
// The vendor's code byte; 0 for a null or unknown name (as for "Private").
uint8_t VendorNameToCode(const char* name);
// Copies the vendor's name into the target, cut to targetSize - 1 bytes and always terminated.
// Returns false (target untouched) for an unknown code, a null target or a size below 1.
bool VendorCodeToName(uint8_t code, char* target, int32_t targetSize);
// The analysis event type of an event-code name; 0 for a null or unknown name.
uint32_t AnalysisEventTypeByName(const char* name);
// Size in bytes of the event information record of an analysis event type; 0 for other types.
uint32_t AnalysisEventRecordSize(int32_t analysisEventType);
