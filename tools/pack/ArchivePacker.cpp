#include "ArchivePacker.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// File names go to 7zz on its command line; runs are split so that a large
// tree never exceeds the system's argument size limit.
constexpr size_t batchBytes = 64 * 1024;

std::string inQuotes(const fs::path& path) { return "'" + path.string() + "'"; }

std::string readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeWholeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return !out.fail();
}

// "/x/resources/" and "/x/resources" both name the root "resources".
fs::path normalRoot(const std::string& root) {
    std::error_code ignored;
    fs::path path = fs::absolute(root, ignored).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    return path;
}

// Never an empty batch: 7zz given no names packs its whole working directory.
std::vector<std::vector<std::string>> batchesOf(const std::vector<std::string>& names) {
    std::vector<std::vector<std::string>> batches(1);
    size_t bytes = 0;
    for (const std::string& name : names) {
        if (bytes + name.size() >= batchBytes && !batches.back().empty()) {
            batches.emplace_back();
            bytes = 0;
        }
        batches.back().push_back(name);
        bytes += name.size() + 1;
    }
    return batches;
}

// A save of a hand-edited file (the timeline) writes ".NAME.XXXXXX" beside
// NAME and renames it over NAME; one that was cut off leaves it behind.
bool isSaveLeftover(const fs::path& file) {
    const std::string name = file.filename().string();
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return false;
    const std::string suffix = name.substr(name.size() - 6);
    const bool random = std::all_of(suffix.begin(), suffix.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    std::error_code ignored;
    return random && fs::exists(file.parent_path() / name.substr(1, name.size() - 8), ignored);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The development mode keeps the editor's unsaved keys beside the timeline:
// "timeline-recovery.rocket", "timeline-recovery-2.rocket.base", and the
// ".timeline-recovery.rocket.XXXXXX" of a write that was cut off. They are
// work in progress, never part of the production.
bool isRecoveryFile(const fs::path& file) {
    std::string name = file.filename().string();
    if (name.size() > 8 && name[0] == '.' && name[name.size() - 7] == '.') name = name.substr(1, name.size() - 8);
    if (endsWith(name, ".base")) name.resize(name.size() - 5);
    if (!endsWith(name, ".rocket")) return false;
    name.resize(name.size() - 7);
    const size_t digits = name.find_last_not_of("0123456789");
    if (digits != std::string::npos && digits + 1 < name.size() && name[digits] == '-') name.resize(digits);
    return name.size() > 9 && endsWith(name, "-recovery");
}

std::string describeExit(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace

ArchivePacker::ArchivePacker(const std::string& output, const std::vector<std::string>& roots) : roots(roots) {
    std::error_code ignored;
    this->output = fs::absolute(output, ignored).lexically_normal();
    listFile = this->output.string() + ".list";
    partialFile = this->output.string() + ".partial";
}

bool ArchivePacker::pack() {
    upToDate = false;
    inputs.clear();
    message.clear();
    if (!collectInputs()) return false;
    const std::string list = listText();
    upToDate = isUpToDate(list);
    return upToDate || writeArchive(list);
}

bool ArchivePacker::fail(const std::string& text) {
    message = text;
    return false;
}

bool ArchivePacker::collectInputs() {
    if (roots.empty()) return fail("no root directory given for " + inQuotes(output));
    for (const std::string& root : roots)
        if (!collectRoot(normalRoot(root))) return false;
    if (inputs.empty()) return fail("no files to pack into " + inQuotes(output));

    std::sort(inputs.begin(), inputs.end(),
              [](const Input& a, const Input& b) { return a.entryName < b.entryName; });
    const auto twin = std::adjacent_find(inputs.begin(), inputs.end(),
                                         [](const Input& a, const Input& b) { return a.entryName == b.entryName; });
    if (twin != inputs.end())
        return fail(inQuotes(twin->file) + " and " + inQuotes(std::next(twin)->file) + " would both be entry " +
                    inQuotes(twin->entryName));
    return true;
}

bool ArchivePacker::collectRoot(const fs::path& root) {
    std::error_code error;
    if (!root.has_filename()) return fail(inQuotes(root) + " has no name to begin its entry names with");
    if (!fs::is_directory(root, error)) return fail(inQuotes(root) + " is not a directory");

    fs::recursive_directory_iterator walk(root, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::path& file = walk->path();
        // The archive and its companions may sit inside a root; never pack them.
        if (file == output || file == listFile || file == partialFile || isSaveLeftover(file) || isRecoveryFile(file))
            continue;
        // Links are followed; a dangling one is no file and is skipped.
        const fs::file_status status = walk->status(error);
        if (error == std::errc::no_such_file_or_directory) error.clear();
        if (error) return fail("cannot inspect " + inQuotes(file) + ": " + error.message());
        if (fs::is_regular_file(status) && !addInput(root, file)) return false;
    }
    if (error) return fail("cannot read the directory " + inQuotes(root) + ": " + error.message());
    return true;
}

bool ArchivePacker::addInput(const fs::path& root, const fs::path& file) {
    std::error_code error;
    const fs::file_time_type modified = fs::last_write_time(file, error);
    if (error) return fail("cannot inspect " + inQuotes(file) + ": " + error.message());
    const fs::path workDir = root.parent_path();
    inputs.push_back({file.lexically_relative(workDir).generic_string(), workDir, file, modified});
    return true;
}

// One record per entry: its name and the file it comes from, so that moving
// a root elsewhere also counts as a change.
std::string ArchivePacker::listText() const {
    std::string text;
    for (const Input& input : inputs) text += input.entryName + '\0' + input.file.string() + '\n';
    return text;
}

bool ArchivePacker::isUpToDate(const std::string& list) const {
    std::error_code error;
    const fs::file_time_type archiveTime = fs::last_write_time(output, error);
    if (error || readWholeFile(listFile) != list) return false;
    return std::all_of(inputs.begin(), inputs.end(), [&](const Input& input) { return input.modified < archiveTime; });
}

// Builds the archive beside its final place and renames it over the old one
// only when complete, so a failed run never leaves a half-written archive.
bool ArchivePacker::writeArchive(const std::string& list) {
    std::error_code error;
    fs::create_directories(output.parent_path(), error);
    if (error) return fail("cannot create the directory of " + inQuotes(output) + ": " + error.message());
    // Without its list an old archive counts as out of date should this run fail.
    fs::remove(listFile, error);
    if (!error) fs::remove(partialFile, error);
    if (error) return fail("cannot remove the leftovers of an earlier run beside " + inQuotes(output) + ": " +
                           error.message());

    // Entry names are relative to each root's parent, so 7zz runs there.
    std::map<fs::path, std::vector<std::string>> namesByDir;
    for (const Input& input : inputs) namesByDir[input.workDir].push_back(input.entryName);
    for (const auto& [workDir, names] : namesByDir) {
        for (const std::vector<std::string>& batch : batchesOf(names)) {
            if (!runArchiver(workDir, batch)) {
                fs::remove(partialFile, error);
                return false;
            }
        }
    }

    fs::rename(partialFile, output, error);
    if (error) {
        fs::remove(partialFile, error);
        return fail("cannot write " + inQuotes(output) + ": " + error.message());
    }
    if (!writeWholeFile(listFile, list)) {
        fs::remove(listFile, error);
        return fail("cannot write " + inQuotes(listFile));
    }
    return true;
}

// Runs 7zz directly, without a shell: names reach it as separate arguments
// after "--" (so none is read as a switch) and -spd keeps it from expanding
// wildcard characters in them. Deflate, not LZMA: the pictures and the song
// are compressed already, and the demo decodes the whole archive before it
// opens its window; LZMA's decoder took a tenth of the start-up for 4% less.
bool ArchivePacker::runArchiver(const fs::path& workDir, const std::vector<std::string>& names) {
    std::vector<std::string> args = {"7zz", "a", "-t7z", "-ms=off", "-m0=Deflate", "-mx=9", "-spd", "-bso0", "-bsp0", "-y",
                                     partialFile.string(), "--"};
    args.insert(args.end(), names.begin(), names.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    pid_t pid = 0;
    const int spawnError = posix_spawnp(&pid, "7zz", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) return fail("cannot run 7zz to write " + inQuotes(output) + ": " + std::strerror(spawnError));

    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return fail("lost the 7zz run writing " + inQuotes(output) + ": " + std::strerror(errno));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("7zz failed (" + describeExit(status) + ") writing " + inQuotes(output) + " from " +
                    inQuotes(workDir));
    return true;
}
