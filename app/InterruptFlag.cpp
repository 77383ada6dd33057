#include "InterruptFlag.h"

#include <atomic>
#include <cerrno>

namespace {

volatile sig_atomic_t interrupted = 0;
std::atomic<pid_t> repeatVictim{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read in a signal handler");

void raiseFlag(int number) {
    if (interrupted == 0) {
        interrupted = number;
        return;
    }
    const pid_t group = repeatVictim.load();
    if (group <= 0) return;
    const int saved = errno;
    kill(-group, SIGKILL);
    errno = saved;
}

}  // namespace

InterruptFlag::InterruptFlag() {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = raiseFlag;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a pipe write or a wait is not cut short. One
    // that never ends is ended by the second signal stopping its program.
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

void InterruptFlag::stopOnRepeat(pid_t processGroup) { repeatVictim = processGroup; }
