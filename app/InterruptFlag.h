// InterruptFlag: while it exists, Ctrl-C (SIGINT) and SIGTERM only raise a
// flag, so the run ends as if Escape was pressed: a start-up stops after the
// stage in progress, a played run after the current frame, and a long render
// leaves its output complete instead of dying in the middle of a file. The
// previous handlers come back when it is destroyed.
//
// Completing an output can wait on a helper program (ffmpeg encoding the
// last frames, or one that stopped reading and so blocks the frames' pipe).
// A second signal stops such a program: the one named by stopOnRepeat is
// killed, the waits on it end and the run goes on to its end.
#pragma once

#include <signal.h>
#include <sys/types.h>

class InterruptFlag {
public:
    InterruptFlag();
    ~InterruptFlag();

    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

    static bool raised();
    // The signal that raised the flag (the first one); 0 while none came.
    static int signalNumber();
    // The process group a second signal kills (SIGKILL); 0 for none.
    static void stopOnRepeat(pid_t processGroup);

private:
    struct sigaction previousInterrupt {};
    struct sigaction previousTerminate {};
};
