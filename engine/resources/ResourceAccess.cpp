/*
 * Routes each load by resource name to a plain file or to the open archive, as a mode argument or
 * the process-wide mode says. File, text and binary loads share one buffer helper, while pictures
 * go through Image. A texture load is a picture decode followed by a texture-making half that can
 * also be called alone with a picture decoded earlier. The mode, the verbose switch and the
 * archive flag are shared by the whole process.
 */
#include "resources/ResourceAccess.h"

#include "core/Log.h"
#include "resources/Binary.h"
#include "resources/FileBuffer.h"
#include "resources/Image.h"
#include "resources/ResourceArchive.h"
#include "resources/Texture.h"

namespace {

int resourceMode = Files;
bool resourceVerbose = false;
bool archiveOpened = false;

void logLoad(const char* what, const std::string& name) {
    if (resourceVerbose) Log() << what << name;
}

std::unique_ptr<FileBuffer> openBuffer(const std::string& name, int mode) {
    if (mode == Files) return std::make_unique<FileBuffer>(name, FileBuffer::Read);
    if (mode == Archive) {
        auto buffer = std::make_unique<FileBuffer>(name);
        buffer->loadFromArchive();
        return buffer;
    }
    return nullptr;
}

}  // namespace

void setResourceMode(int mode) {
    resourceMode = mode;
    if (mode == Archive) archiveOpened = openArchive("resources.7z");
    // Every mode switch turns the load lines off again, so setResourceVerbose has to be called
    // after it.
    resourceVerbose = false;
}

int getResourceMode() { return resourceMode; }

bool resourceArchiveOpened() { return archiveOpened; }

void closeResourceArchive() {
    // Depends on the mode still being Archive; after a switch to Files this call does nothing.
    if (resourceMode == Archive) closeArchive();
}

std::unique_ptr<FileBuffer> loadFile(const std::string& name) { return loadFile(name, resourceMode); }

std::unique_ptr<FileBuffer> loadFile(const std::string& name, int mode) {
    logLoad("Loading file : ", name);
    return openBuffer(name, mode);
}

std::unique_ptr<FileBuffer> loadTextFile(const std::string& name) { return loadTextFile(name, resourceMode); }

std::unique_ptr<FileBuffer> loadTextFile(const std::string& name, int mode) {
    logLoad("Loading text file : ", name);
    return openBuffer(name, mode);
}

std::unique_ptr<Binary> loadBinaryFile(const std::string& name) { return loadBinaryFile(name, resourceMode); }

std::unique_ptr<Binary> loadBinaryFile(const std::string& name, int mode) {
    logLoad("Loading binary file : ", name);
    std::unique_ptr<FileBuffer> buffer = openBuffer(name, mode);
    // Unlike the buffer loaders, a failed read gives none here, so no Binary is made from a buffer
    // that did not load.
    if (!buffer || !buffer->isLoaded()) return nullptr;
    return std::make_unique<Binary>(buffer->bytes());
}

std::unique_ptr<Texture> loadTexture(const std::string& name, unsigned int target, bool mipmap) {
    return loadTexture(name, target, mipmap, resourceMode);
}

std::unique_ptr<Texture> loadTexture(const std::string& name, unsigned int target, bool mipmap, int mode) {
    return loadTexture(name, loadPicture(name, mode), target, mipmap);
}

std::unique_ptr<Image> loadPicture(const std::string& name, int mode) {
    std::unique_ptr<Image> image;
    if (mode == Files) {
        image = std::make_unique<Image>(name);
    } else if (mode == Archive) {
        image = std::make_unique<Image>();
        image->setName(name);
        image->loadFromArchive();
    }
    // A null image means an unknown mode; a failed decode becomes none as well, so a returned
    // picture is loaded.
    if (!image || !image->isLoaded()) return nullptr;
    return image;
}

std::unique_ptr<Texture> loadTexture(const std::string& name, std::unique_ptr<Image> picture, unsigned int target,
                                     bool mipmap) {
    // Logged in this half and not in loadPicture, so pictures decoded on worker threads still
    // print their lines in the order the textures are made.
    logLoad("Loading texture : ", name);
    if (!picture) return nullptr;
    return Texture::fromImage(*picture, target, mipmap, name);
}

void setResourceVerbose(bool verbose) { resourceVerbose = verbose; }
bool isResourceVerbose() { return resourceVerbose; }
