/*
 * Hands out one process-wide mutex, created on first use, already locked.
 */
#include "SdlAudioSubsystem.h"

std::unique_lock<std::mutex> LockSdlAudio() {
    static std::mutex lock;
    return std::unique_lock(lock);
}
