// InterruptFlag: while it exists, Ctrl-C (SIGINT) and SIGTERM only raise a
// flag, so a long render can stop after the current frame and leave its
// output complete instead of dying in the middle of a file. The previous
// handlers come back when it is destroyed.
#pragma once

#include <signal.h>

class InterruptFlag {
public:
    InterruptFlag();
    ~InterruptFlag();

    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

    static bool raised();

private:
    struct sigaction previousInterrupt {};
    struct sigaction previousTerminate {};
};
