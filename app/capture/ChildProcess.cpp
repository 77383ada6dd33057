/*
 * Runs one program with its standard input and standard error on pipes. start spawns it, write
 * feeds it, and finish ends its input and collects the exit code. Both write and finish also drain
 * the error pipe through readErrors, which cuts the output into lines for keepLine. A descriptor
 * or pid of -1 means closed or not running, and the methods rely on that to be called in any
 * state.
 */
#include "capture/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

ChildProcess::~ChildProcess() {
    // finish sets pid to -1, so a program already waited for is not waited for again. Otherwise
    // this blocks until the program ends.
    if (pid > 0) finish();
}

std::string ChildProcess::findProgram(const std::string& name) {
    const auto isProgram = [](const std::string& path) {
        struct stat info {};
        // A directory can pass the X_OK test as well, hence the check for a regular file.
        return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
    };
    if (name.find('/') != std::string::npos) return isProgram(name) ? name : "";
    const char* path = std::getenv("PATH");
    std::string directories = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t begin = 0;
    // The bound is inclusive so that an empty last entry counts: "/bin:" gives "/bin" and then
    // ".", the current directory.
    while (begin <= directories.size()) {
        size_t end = directories.find(':', begin);
        if (end == std::string::npos) end = directories.size();
        const std::string directory = end > begin ? directories.substr(begin, end - begin) : ".";
        const std::string candidate = directory + "/" + name;
        if (isProgram(candidate)) return candidate;
        begin = end + 1;
    }
    return "";
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments) {
    int ends[2];
    int errorEnds[2];
    // Close-on-exec: the program must not inherit the writing end, or it
    // would never see the end of its input.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    if (pipe2(errorEnds, O_CLOEXEC) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not carry close-on-exec, so the program keeps these two while the
    // original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorEnds[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, and default handling of the signals this
    // process may ignore (SIGPIPE while it writes to the pipe).
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Group 0 makes the program's own pid its group id, which lowerPriority depends on.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument vector has to end with a null pointer.
    argv.push_back(nullptr);
    const int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The program's ends are closed here too: with a writing end of the error pipe left open in
    // this process, readErrors would never see its end and finish would wait forever.
    close(ends[0]);
    close(errorEnds[1]);
    if (result != 0) {
        pid = -1;
        close(ends[1]);
        close(errorEnds[0]);
        // posix_spawn returns the error number instead of setting errno.
        error = "cannot start " + program + ": " + std::strerror(result);
        return false;
    }
    // Neither end blocks: write() waits on both at once, so a program that
    // fills its standard error while this process fills its input goes on.
    input = ends[1];
    errors = errorEnds[0];
    fcntl(input, F_SETFL, fcntl(input, F_GETFL) | O_NONBLOCK);
    fcntl(errors, F_SETFL, fcntl(errors, F_GETFL) | O_NONBLOCK);
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}

// The program leads its own process group, so the group covers every thread.
void ChildProcess::lowerPriority(int increment) {
    if (pid < 0) return;
    // getpriority can return -1 as a real niceness, so only errno tells a failure apart.
    errno = 0;
    const int current = getpriority(PRIO_PGRP, static_cast<id_t>(pid));
    if (errno == 0) setpriority(PRIO_PGRP, static_cast<id_t>(pid), current + increment);
}

bool ChildProcess::write(const void* bytes, size_t size) {
    const auto* next = static_cast<const char*>(bytes);
    while (size > 0) {
        if (input < 0) return false;
        pollfd waits[2] = {{input, POLLOUT, 0}, {errors, POLLIN, 0}};
        // Waits without a time limit, and leaves the error pipe out once it is closed.
        const int ready = poll(waits, errors >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        // The error output is drained before the input is looked at, so a program stuck on a full
        // error pipe can go on to read its input.
        if (ready > 0 && waits[1].revents != 0 && !readErrors()) {
            close(errors);
            errors = -1;
        }
        // Only error output arrived and the input has no room yet. An error or hang-up on the
        // input also sets revents, and then the write below reports it.
        if (ready > 0 && waits[0].revents == 0) continue;
        const ssize_t written = ::write(input, next, size);
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            error = std::string("the program stopped reading: ") + std::strerror(errno);
            closeInput();
            return false;
        }
        // A pipe may take part of the data: if 65536 of 100000 bytes go in, the loop continues
        // with the other 34464.
        next += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool ChildProcess::readErrors() {
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(errors, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR) continue;
        // EAGAIN means the pipe is empty for now but still open; any other error is treated like
        // its end.
        if (got < 0) return errno == EAGAIN;
        if (got == 0) return false;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n' || chunk[i] == '\r') {
                // partialLine outlives the call, so a line split over two reads is joined. Beyond
                // keptLineLength the rest of a line is dropped up to its end.
                keepLine(partialLine);
                partialLine.clear();
            } else if (partialLine.size() < keptLineLength) {
                partialLine += chunk[i];
            }
        }
    }
}

// Blank lines (and the CR of a CR LF, or a progress line's rewrites) tell nothing.
void ChildProcess::keepLine(const std::string& line) {
    if (line.find_first_not_of(" \t") == std::string::npos) return;
    lines.push_back(line);
    if (lines.size() > keptLines) lines.pop_front();
}

void ChildProcess::closeInput() {
    if (input >= 0) close(input);
    input = -1;
}

int ChildProcess::finish() {
    // The input is closed first, since a program that reads to the end would otherwise not stop.
    // The errors are drained before waitpid, because a program blocked on a full pipe could not
    // exit.
    closeInput();
    // The rest of its standard error, up to its end (the program has ended,
    // or closed it).
    while (errors >= 0) {
        pollfd wait = {errors, POLLIN, 0};
        if (poll(&wait, 1, -1) < 0 && errno == EINTR) continue;
        if (!readErrors()) {
            close(errors);
            errors = -1;
            // A last line without a line end is kept as well.
            keepLine(partialLine);
            partialLine.clear();
        }
    }
    if (pid <= 0) return -1;
    int status = 0;
    pid_t ended;
    do {
        ended = waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    pid = -1;
    // A death by signal has no exit code, so the signal is stored and -1 returned.
    if (ended >= 0 && WIFSIGNALED(status)) killedBy = WTERMSIG(status);
    if (ended < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
