/*
 * Creates, fills, binds and draws OpenGL textures from pictures or raw bytes. The upload paths
 * bind the texture, set its filters, send the pixels with tight row packing and unbind it again.
 * Filter, wrap and environment modes live in the object and are applied anew at each bind(), so a
 * changed field takes effect at the next one. Each object owns its GL id and deletes it when
 * destroyed, which needs a current context.
 */
#include "resources/Texture.h"

#include "core/DeviceSpace.h"
#include "core/Log.h"
#include "resources/Image.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdint>

namespace {

// Picture rows are tightly packed; the default unpack alignment of 4 would
// make OpenGL read past the end of an RGB picture whose row is not a
// multiple of 4 bytes. Holds alignment 1 for one upload.
class PackedUpload {
public:
    PackedUpload() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved);
        // A row of 5 RGB pixels takes 15 bytes: with alignment 4 GL would step 16 bytes from row
        // to row, with alignment 1 it steps 15.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    // The old value returns at the end of the scope, so the object must be a named local that
    // outlives the upload call.
    ~PackedUpload() { glPixelStorei(GL_UNPACK_ALIGNMENT, saved); }

private:
    GLint saved = 4;
};

void setFilters(GLenum target, GLenum minFilter, GLenum magFilter) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
}

// The upload format of a picture depth; 0 for depths that are not uploaded.
GLenum pictureFormat(int bitsPerPixel) {
    if (bitsPerPixel == 32) return GL_RGBA;
    if (bitsPerPixel == 24) return GL_RGB;
    return 0;
}

void uploadImage1D(const Image& image) {
    const GLenum format = pictureFormat(image.getBitsPerPixel());
    if (format == 0) return;
    // A strip loads along its long side: w x 1 and 1 x w both give w texels.
    const int length = std::max(image.getWidth(), image.getHeight());
    PackedUpload packed;
    // The same constant serves as internal format and as pixel format, since GL accepts GL_RGB and
    // GL_RGBA for both.
    glTexImage1D(GL_TEXTURE_1D, 0, static_cast<GLint>(format), length, 0, format, GL_UNSIGNED_BYTE,
                 image.getPixels().data());
}

void uploadImage2D(const Image& image, bool mipmap) {
    const GLenum format = pictureFormat(image.getBitsPerPixel());
    if (format == 0) return;
    PackedUpload packed;
    if (mipmap) {
        // GLU accepts a component count as internal format, hence the bytes per pixel. It builds
        // the levels down to 1 x 1 and rescales sizes that are not powers of two where needed.
        gluBuild2DMipmaps(GL_TEXTURE_2D, image.getBytesPerPixel(), image.getWidth(), image.getHeight(), format,
                          GL_UNSIGNED_BYTE, image.getPixels().data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.getWidth(), image.getHeight(), 0, format,
                     GL_UNSIGNED_BYTE, image.getPixels().data());
    }
}

void printUploadErrors(const std::string& name) {
    // Each glGetError call returns and clears one recorded error, so the loop runs until none is
    // left. Errors left over from earlier GL calls are printed under this name too.
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
        const GLubyte* text = gluErrorString(code);
        Log() << "[GL_ERROR] '" << (text ? reinterpret_cast<const char*>(text) : "unknown error") << "' in ->"
              << name;
    }
}

const char* targetName(GLenum target) {
    switch (target) {
    case GL_TEXTURE_1D: return "GL_TEXTURE_1D ";
    case GL_TEXTURE_2D: return "GL_TEXTURE_2D ";
    case GL_TEXTURE_3D: return "GL_TEXTURE_3D ";
    default: return "";
    }
}

}  // namespace

// Takes ownership of the id: the destructor deletes it.
Texture::Texture(const std::string& fileName, GLuint id) : id(id), fileName(fileName) {}

Texture::Texture(int width, int height, GLenum internalFormat, GLenum format)
    : Texture(width, height, GL_TEXTURE_2D, internalFormat, format, nullptr) {}

// A target other than GL_TEXTURE_1D becomes GL_TEXTURE_2D in the member, so the body reads
// this->target and not the parameter of the same name. Null data reserves storage with undefined
// contents. A 1D texture stores the height but does not use it for the upload.
Texture::Texture(int width, int height, GLenum target, GLenum internalFormat, GLenum format, const void* data)
    : width(width), height(height), target(target == GL_TEXTURE_1D ? GL_TEXTURE_1D : GL_TEXTURE_2D) {
    glGenTextures(1, &id);
    glBindTexture(this->target, id);
    setFilters(this->target, GL_LINEAR, GL_LINEAR);
    PackedUpload packed;
    if (this->target == GL_TEXTURE_1D) {
        glTexImage1D(GL_TEXTURE_1D, 0, static_cast<GLint>(internalFormat), width, 0, format, GL_UNSIGNED_BYTE, data);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format,
                     GL_UNSIGNED_BYTE, data);
    }
    glBindTexture(this->target, 0);
}

Texture::~Texture() {
    if (id != 0) glDeleteTextures(1, &id);
}

std::unique_ptr<Texture> Texture::fromImage(const Image& image, GLenum target, bool mipmap, const std::string& name) {
    GLuint id = 0;
    glGenTextures(1, &id);
    if (target == GL_TEXTURE_1D) {
        glBindTexture(GL_TEXTURE_1D, id);
        setFilters(GL_TEXTURE_1D, GL_LINEAR, GL_LINEAR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        uploadImage1D(image);
        glBindTexture(GL_TEXTURE_1D, 0);
    } else if (target == GL_TEXTURE_2D) {
        glBindTexture(GL_TEXTURE_2D, id);
        // The mipmap filter is chosen only when the levels get built: with it, a texture that
        // lacks levels is incomplete and does not sample.
        setFilters(GL_TEXTURE_2D, mipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, GL_LINEAR);
        // The environment mode belongs to the texture unit, not to the texture, so bind() sets it
        // again from the object.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        uploadImage2D(image, mipmap);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    printUploadErrors(name);

    // From here on the object owns the id and deletes it with itself.
    auto texture = std::make_unique<Texture>(name, id);
    texture->width = image.getWidth();
    texture->height = image.getHeight();
    texture->bitsPerPixel = image.getBitsPerPixel();
    texture->pictureBytes = image.getBytesPerPixel();
    texture->target = target;
    texture->mipmapped = mipmap;
    return texture;
}

// Replaces the image under the same id, so holders of this Texture see the new contents. GL ties
// an id to the target of its first bind, so the id must not have been used as a 1D texture.
void Texture::upload(int w, int h, GLenum internalFormat, GLenum format, const void* data) {
    width = w;
    height = h;
    target = GL_TEXTURE_2D;
    filter = GL_LINEAR;
    // Only level 0 is uploaded below, so bind() must not go on choosing the mipmap filter.
    mipmapped = false;
    pictureBytes = 0;
    // Set to 32 whatever the format is; memorySize() and toString() work from this value.
    bitsPerPixel = 32;
    glBindTexture(GL_TEXTURE_2D, id);
    setFilters(GL_TEXTURE_2D, GL_LINEAR, GL_LINEAR);
    PackedUpload packed;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), w, h, 0, format, GL_UNSIGNED_BYTE, data);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Acts on the active texture unit, so a caller that wants another unit selects it first. A
// mipmapped texture uses the trilinear filter and ignores the filter field.
void Texture::bind() const {
    glEnable(target);
    glBindTexture(target, id);
    if (mipmapped) {
        setFilters(target, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    } else {
        setFilters(target, filter, filter);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(envMode));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapS));
    glTexParameteri(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapT));
}

// Must run with the same unit active as the matching bind(), since both the binding and the enable
// flag belong to the unit.
void Texture::unbind() const {
    glBindTexture(target, 0);
    glDisable(target);
}

int Texture::memorySize() const {
    // The product is taken in 64 bits: 16384 x 16384 at 32 bits is 8589934592 bits, too many for a
    // 32-bit int, while the result of 1073741824 bytes fits. Mipmap levels are not counted.
    return static_cast<int>(static_cast<int64_t>(width) * height * bitsPerPixel / 8);
}

void Texture::drawBlended(GLenum srcFactor, GLenum dstFactor, float w, float h, float x, float y) const {
    DeviceSpace::begin();

    glEnable(GL_BLEND);
    glBlendFunc(srcFactor, dstFactor);
    glEnable(GL_ALPHA_TEST);
    // Drops fragments whose alpha is 0, so they write nothing.
    glAlphaFunc(GL_GREATER, 0.0f);
    bind();
    glDisable(GL_DEPTH_TEST);

    // The quad runs from x to x + w and from y - h to y, with the texture's t = 1 at y. With x 10,
    // y 100, w 64 and h 32 the corners are (10,100), (10,68), (74,68) and (74,100).
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x, y);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y - h);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x + w, y - h);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x + w, y);
    glEnd();

    unbind();
    DeviceSpace::end();
    // These states are set to fixed values, not restored: afterwards the depth test is on and
    // blending and alpha test are off, whatever the caller had before.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

std::string Texture::toString() const {
    return "Texture {file='" + fileName + "',id=" + std::to_string(id) + "',size='" + std::to_string(width) + "," +
           std::to_string(height) + "',bpp='" + std::to_string(bitsPerPixel) + "'" + (mipmapped ? " mipmapped " : "") +
           "dimtype=" + targetName(target) + "}\n";
}
