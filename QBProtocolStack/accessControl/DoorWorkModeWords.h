// The words of E_DOOR_WORK_MODE, by number; 0 has none and is never sent.
#pragma once

inline constexpr const char* kDoorWorkModeWords[] = {"", "Normal", "ShutLock", "Unused", "OpenDoorContinue"};
