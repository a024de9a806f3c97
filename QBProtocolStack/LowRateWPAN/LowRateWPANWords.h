// The words of the wireless peripherals' enumerations; entry 0 of each table is the text sent
// for 0 and for numbers outside the table.
#pragma once

namespace wpan_words {

inline const char* const kDeviceTypes[] = {"", "KeyBoard", "Defence", "RemoteControl", "Magnetomer"};
inline const char* const kModes[] = {"", "Normal", "Polling"};
inline const char* const kSenseMethods[] = {"", "DoorMagnetism", "GasSensor", "CurtainSensor", "MobileSensor"};

}  // namespace wpan_words
