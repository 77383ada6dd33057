// Resource access: turns a relative resource name into bytes, from plain
// files or from "resources.7z", depending on the process-wide resource mode.
#pragma once

#include <memory>
#include <string>

class FileBuffer;
class Binary;
class Image;
class Texture;

enum ResourceMode { Files = 0, Archive = 1 };

// Stores the mode; the archive mode also opens "resources.7z" (a missing
// archive is not reported here: every later load simply finds nothing).
void setResourceMode(int mode);
int getResourceMode();
void closeResourceArchive();
// Whether the last switch to the archive mode opened "resources.7z"; the
// program entry tells the user when it did not.
bool resourceArchiveOpened();

// A buffer is returned also when loading failed (test isLoaded()); none only
// for an unknown mode.
std::unique_ptr<FileBuffer> loadFile(const std::string& name);
std::unique_ptr<FileBuffer> loadFile(const std::string& name, int mode);
std::unique_ptr<FileBuffer> loadTextFile(const std::string& name);
std::unique_ptr<FileBuffer> loadTextFile(const std::string& name, int mode);
std::unique_ptr<Binary> loadBinaryFile(const std::string& name);
std::unique_ptr<Binary> loadBinaryFile(const std::string& name, int mode);
// Decodes a picture into a texture of target (GL_TEXTURE_1D, GL_TEXTURE_2D or
// GL_TEXTURE_3D, the last one left empty); none when the picture is missing
// or does not decode. Needs a current OpenGL context.
std::unique_ptr<Texture> loadTexture(const std::string& name, unsigned int target, bool mipmap);
std::unique_ptr<Texture> loadTexture(const std::string& name, unsigned int target, bool mipmap, int mode);
// The same in two halves: decoding needs no OpenGL and may run on any thread
// (none when the picture is missing or does not decode); the texture is then
// made from the decoded picture on the thread that owns the context.
std::unique_ptr<Image> loadPicture(const std::string& name, int mode);
std::unique_ptr<Texture> loadTexture(const std::string& name, std::unique_ptr<Image> picture, unsigned int target,
                                     bool mipmap);

// Development switch: when set, every load prints a line naming the resource.
void setResourceVerbose(bool verbose);
bool isResourceVerbose();
