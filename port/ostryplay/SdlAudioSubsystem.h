// SDL guards neither the count of its subsystem starts nor its table of open audio devices:
// every start and end of SDL's audio subsystem and every open and close of an audio device in
// the library happens under this one lock, so that ports and the capture may do them at once.
#pragma once

#include <mutex>

std::unique_lock<std::mutex> LockSdlAudio();
