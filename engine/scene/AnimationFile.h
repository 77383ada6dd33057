// AnimationFile: reads a camera path, a text file that starts with the line
// "VKNANI1", into an Animation; and writes one.
//
// The file announces its key count; a file with fewer key lines than that
// fails to load instead of filling the rest with zero keys.
#pragma once

#include <memory>
#include <string>

class Animation;

class AnimationFile {
public:
    explicit AnimationFile(const std::string& path) : path(path) {}

    // The animation, or none with getError() saying why.
    std::unique_ptr<Animation> load();
    bool isLoaded() const { return loaded; }
    const std::string& getError() const { return error; }

    // Writes the animation in the file form, every float exact.
    static bool save(const Animation& animation, const std::string& path);

private:
    bool fail(const std::string& reason);

    std::string path;
    std::string error;
    bool loaded = true;
};
