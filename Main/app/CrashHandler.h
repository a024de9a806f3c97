// Crash handling of the batch tool: a fatal signal (SEGV, BUS, ILL, FPE, ABRT) on any thread
// writes a backtrace to "<executable>.dmp" beside the executable and ends the process with
// exit code 1, without the system's default report. A crash while a crash is being handled
// (a second thread, or a fault in the handler itself) ends the process with exit code 23.
//
// The handler runs on an alternate signal stack, so a stack overflow is reported too, and uses
// only async-signal-safe calls. The file (mode 0600) holds the signal, the faulting address
// and the return addresses of the crashing thread with their symbols; never process memory.
#pragma once

// With true (start-up's call, once, before any thread exists) installs the handler for the
// rest of the process; with false it installs nothing. Always 0.
int InstallCrashHandler(bool useTopLevelFilter);

// For tests: a function the handler calls after it opened the dump file, so that a test can
// make the handler itself fault. Null (the default) calls nothing.
void SetCrashHandlerHookForTest(void (*hook)());
