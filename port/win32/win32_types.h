// Fixed-width stand-ins for the Win32 integer types the code was designed with.
// A DWORD or UINT is 32 bits, LONG and BOOL are 32-bit signed: never `long`, which is 8 bytes here.
#pragma once

#include <cstdint>

using DWORD = uint32_t;
using UINT = uint32_t;
using LONG = int32_t;
using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Results of the wait functions, as the callers compare them.
constexpr int32_t kWaitObject0 = 0;
constexpr int32_t kWaitTimeout = 258;
constexpr int32_t kWaitFailed = -1;
constexpr int32_t kInfinite = -1;
