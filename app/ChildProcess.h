// ChildProcess: runs a program with an argument vector (never through a
// shell, so no argument is ever interpreted) and feeds its standard input
// through a pipe. Used to hand video frames to ffmpeg.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    // Closes the input and waits for the program, when still running.
    ~ChildProcess();

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The full path of an executable program found in PATH (or the name itself
    // when it contains a '/'); empty when there is none.
    static std::string findProgram(const std::string& name);

    // Starts program (a full path) with arguments (argument 0 first) in its
    // own process group, so a Ctrl-C on the terminal reaches only this process,
    // which then ends the program's input in order. From here on this process
    // ignores SIGPIPE: a program that stops reading shows as a failed write.
    bool start(const std::string& program, const std::vector<std::string>& arguments);
    // Raises the niceness of the program (every thread of it, and what it
    // starts) by increment, so it takes the processors this process leaves.
    void lowerPriority(int increment);
    // Writes all bytes to the program's input; false once the program stopped
    // reading (it ended or failed).
    bool write(const void* bytes, size_t size);
    // Closes the input and waits for the program to end; its exit code, or -1
    // when it was killed by a signal or never started.
    int finish();

    const std::string& getError() const { return error; }

private:
    void closeInput();

    pid_t pid = -1;
    int input = -1;
    std::string error;
};
