// InterruptFlag: while it exists, Ctrl-C (SIGINT) and SIGTERM only raise a
// flag, so the run ends as if Escape was pressed: a start-up stops after the
// stage in progress, a played run after the current frame, and a long render
// leaves its output complete instead of dying in the middle of a file. The
// previous handlers come back when it is destroyed.
#pragma once

#include <signal.h>

class InterruptFlag {
public:
    InterruptFlag();
    ~InterruptFlag();

    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

    static bool raised();
    // The signal that raised the flag (the first one); 0 while none came.
    static int signalNumber();

private:
    struct sigaction previousInterrupt {};
    struct sigaction previousTerminate {};
};
