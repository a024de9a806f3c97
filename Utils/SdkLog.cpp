// Seam for the file logger: the entry points exist so that every caller is written once;
// the rotating file logger behind them is built separately.
#include "SdkLog.h"

int32_t SdkLogOpen(const LogOneSettings* settings) { return settings ? 0 : -1; }
int32_t SdkLogClose() { return 0; }
void SdkLogSetLocation(const char*, int32_t, int32_t) {}
void SdkLogPrint(uint32_t, const char*, ...) {}
