// ChildProcess: runs a program with an argument vector (never through a
// shell, so no argument is ever interpreted) and feeds its standard input
// through a pipe. Used to hand video frames to ffmpeg. The program's standard
// error comes back through a second pipe, of which the last lines are kept
// to tell why it failed.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class ChildProcess {
public:
    // How many of the program's last lines are kept, and how long each may be.
    static constexpr size_t keptLines = 8;
    static constexpr size_t keptLineLength = 400;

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
    // The program's process id, which is also its process group; -1 when not running.
    pid_t processId() const { return pid; }
    // Raises the niceness of the program (every thread of it, and what it
    // starts) by increment, so it takes the processors this process leaves.
    void lowerPriority(int increment);
    // Writes all bytes to the program's input, keeping up with what it
    // writes to its standard error meanwhile; false once the program stopped
    // reading (it ended or failed).
    bool write(const void* bytes, size_t size);
    // Closes the input, reads the rest of the program's standard error and
    // waits for the program to end; its exit code, or -1 when it was killed
    // by a signal (then in endSignal) or never started.
    int finish();
    int endSignal() const { return killedBy; }

    // The last lines the program wrote to its standard error (complete after finish).
    const std::deque<std::string>& lastLines() const { return lines; }
    const std::string& getError() const { return error; }

private:
    void closeInput();
    // Takes what the program wrote to its standard error; false at its end.
    bool readErrors();
    void keepLine(const std::string& line);

    pid_t pid = -1;
    int input = -1;
    int errors = -1;
    int killedBy = 0;
    std::string partialLine;
    std::deque<std::string> lines;
    std::string error;
};
