/*
 * Converts between the line-based text form of a camera path and an Animation. load() checks the
 * header and the announced key count before it builds anything, then reads two lines per key; a
 * failure goes through fail() and yields no animation. save() is static and reports failure only
 * by its return value.
 */
#include "scene/AnimationFile.h"

#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "scene/Animation.h"
#include "script/TextConversion.h"
#include "script/Tokenizer.h"

#include <vector>

namespace {

// The blank-separated words of a line; missing words read as empty text.
std::vector<std::string> words(const std::string& line, size_t count) {
    // The result has exactly count entries, so callers can index it without checking the line's
    // length.
    Tokenizer tokens(line, " ");
    std::vector<std::string> result(count);
    for (std::string& word : result) word = tokens.nextToken();
    return result;
}

}  // namespace

bool AnimationFile::fail(const std::string& reason) {
    error = "Error while loading animation data\n" + reason;
    loaded = false;
    return false;
}

std::unique_ptr<Animation> AnimationFile::load() {
    std::unique_ptr<FileBuffer> buffer = loadFile(path);
    if (!buffer || !buffer->isLoaded()) {
        fail("File '" + path + "' not found!\n");
        return nullptr;
    }
    Tokenizer lines(buffer->getText(), "\n");
    if (trim(lines.nextToken()) != "VKNANI1") {
        fail("File : '" + path + "' have invalid header\n");
        return nullptr;
    }
    const int32_t count = toInt(words(lines.nextToken(), 2)[1]);
    // Two lines are the header and the count, and each key takes two more: 8 lines give (8 - 2) /
    // 2 = 3 keys. An odd leftover line is rounded away.
    const int32_t available = (lines.countTokens() - 2) / 2;
    if (count > available) {
        fail("File '" + path + "' announces " + std::to_string(count) + " keys but holds " + std::to_string(available) +
             "\n");
        return nullptr;
    }

    auto animation = std::make_unique<Animation>();
    for (int32_t i = 0; i < count; ++i) {
        // Word 0 is the line's tag, which is skipped without being checked; the numbers start at
        // word 1.
        const std::vector<std::string> position = words(lines.nextToken(), 4);
        const std::vector<std::string> angles = words(lines.nextToken(), 3);
        AnimationKey key;
        key.position = {toFloat(position[1]), toFloat(position[2]), toFloat(position[3])};
        key.firstAngle = toFloat(angles[1]);
        key.secondAngle = toFloat(angles[2]);
        animation->addKey(key);
    }
    return animation;
}

bool AnimationFile::save(const Animation& animation, const std::string& path) {
    FileBuffer out(path, FileBuffer::Write);
    out.appendString(animation.fileText(9));
    return out.save();
}
