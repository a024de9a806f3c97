// Static operating-system calls of the batch tool.
#pragma once

#include <cstdint>

namespace SF_SOFT_BASE {

class CSFSystem {
public:
    virtual ~CSFSystem() = default;

    // A negative time sleeps not at all.
    static void Sleep(int32_t milliseconds);
    // Opens an existing regular local file (UTF-8 path, relative to the current directory when not
    // absolute) or an http or https URL with the desktop's handler for it; nothing ever goes
    // through a shell. 1 when the desktop took it, 0 when it was refused or could not be opened.
    static int32_t ShellOpen(const char* path);
    // Loads a module by absolute path only, and only one whose name ends in ".so"; null otherwise.
    static void* LoadLibrary(const char* path);
    static void* GetProcAddress(void* module, const char* name);
    static int32_t FreeLibrary(void* module);
    // Writes the folder of the module (null: the executable) with its trailing '/' into the
    // buffer, zero-filled; leaves the buffer empty when the path does not fit or is unknown.
    static void GetModuleDirectory(void* module, char* buffer, int32_t size);
};

}  // namespace SF_SOFT_BASE
