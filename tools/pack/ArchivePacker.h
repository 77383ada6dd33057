// ArchivePacker: packs every file under a set of root directories into one
// non-solid 7z archive with the 7zz command. Each entry is named by its path
// relative to its root's parent, in forward slashes ("resources/graphics/a.png"),
// the form in which the resource loaders look names up.
//
// Non-solid means one compression block per file, so reading an entry never
// decodes its neighbours. The archive is rebuilt only when needed: a list of
// the packed files is kept beside it ("<output>.list"), and an archive newer
// than every input whose list is unchanged is left alone. The temporary file
// a cut-off save of a hand-edited file leaves beside it is not packed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class ArchivePacker {
public:
    ArchivePacker(const std::string& output, const std::vector<std::string>& roots);

    // Brings the archive up to date; false with a message naming the file at fault.
    bool pack();
    // True when the last pack() found the archive up to date and wrote nothing.
    bool wasUpToDate() const { return upToDate; }
    int fileCount() const { return static_cast<int>(inputs.size()); }
    const std::string& getMessage() const { return message; }

private:
    struct Input {
        std::string entryName;
        std::filesystem::path workDir;  // the root's parent, where entryName is relative to
        std::filesystem::path file;
        std::filesystem::file_time_type modified;
    };

    bool collectInputs();
    bool collectRoot(const std::filesystem::path& root);
    bool addInput(const std::filesystem::path& root, const std::filesystem::path& file);
    std::string listText() const;
    bool isUpToDate(const std::string& list) const;
    bool writeArchive(const std::string& list);
    bool runArchiver(const std::filesystem::path& workDir, const std::vector<std::string>& names);
    bool fail(const std::string& text);

    std::filesystem::path output;
    std::filesystem::path listFile;
    std::filesystem::path partialFile;
    std::vector<std::string> roots;
    std::vector<Input> inputs;
    std::string message;
    bool upToDate = false;
};
