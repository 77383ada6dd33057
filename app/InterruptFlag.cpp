#include "InterruptFlag.h"

namespace {

volatile sig_atomic_t interrupted = 0;

void raiseFlag(int number) {
    if (interrupted == 0) interrupted = number;
}

}  // namespace

InterruptFlag::InterruptFlag() {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = raiseFlag;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a pipe write or a wait is not cut short.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
}

InterruptFlag::~InterruptFlag() {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
}

bool InterruptFlag::raised() { return interrupted != 0; }

int InterruptFlag::signalNumber() { return interrupted; }
