// ForgeCommand: the halvane-forge command line. Each subcommand makes one
// file; any failure is one line on the error stream naming the file, and a
// non-zero status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class ForgeCommand {
public:
    // Runs the subcommand in args (program name excluded); returns the exit status:
    // 0 done, 1 failed, 2 not a valid command line.
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    static int picture(const std::string& name, const std::string& outPath, const std::string& fontPath,
                       std::ostream& err);
    static int font(const std::string& fontPath, const std::string& outPath, std::ostream& err);
    static int music(const std::string& scorePath, const std::string& outPath, std::ostream& err);
    static int module(const std::string& outPath, std::ostream& err);
    static int path(const std::string& name, const std::string& outPath, std::ostream& err);
    static int object(const std::string& name, const std::string& outPath, std::ostream& err);
    static int list(std::ostream& out);
    static int fail(std::ostream& err, const std::string& message);
};
