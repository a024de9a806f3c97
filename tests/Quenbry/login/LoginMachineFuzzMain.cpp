// libFuzzer entry: arbitrary answers into the login machine.
#include <cstddef>
#include <cstdint>

#include "Quenbry/login/LoginMachineFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunLoginMachine(data, size);
    return 0;
}
