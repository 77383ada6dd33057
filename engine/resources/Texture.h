// Texture: one OpenGL texture object (1D, 2D or an empty 3D name), with the
// filter, wrap and environment state that bind() applies each time it is
// drawn. Pictures become textures through loadTexture (ResourceAccess.h);
// render targets and code-made textures use the constructors below.
#pragma once

#include <GL/glew.h>

#include <memory>
#include <string>

class Image;

class Texture {
public:
    // Wraps an existing texture object and takes ownership of it.
    Texture(const std::string& fileName, GLuint id);
    // An empty 2D texture of width x height unsigned-byte texels.
    Texture(int width, int height, GLenum internalFormat, GLenum format);
    // A 1D texture of width texels for GL_TEXTURE_1D, otherwise a 2D texture
    // of width x height; data holds tightly packed unsigned bytes (or null).
    Texture(int width, int height, GLenum target, GLenum internalFormat, GLenum format, const void* data);
    ~Texture();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Builds a texture from a decoded picture, as loadTexture does: GL_TEXTURE_1D
    // takes max(width, height) texels, GL_TEXTURE_2D the whole picture (with a
    // mipmap chain when asked), any other target stays an empty texture name.
    // Pending OpenGL errors are printed with the name; they do not fail the load.
    static std::unique_ptr<Texture> fromImage(const Image& image, GLenum target, bool mipmap, const std::string& name);

    // Re-specifies the texture as a 2D image of tightly packed unsigned bytes.
    void upload(int width, int height, GLenum internalFormat, GLenum format, const void* data);

    void bind() const;
    void unbind() const;

    void setFileName(const std::string& name) { fileName = name; }
    const std::string& getFileName() const { return fileName; }
    void setFilter(GLenum f) { filter = f; }
    GLenum getFilter() const { return filter; }
    void setWrap(GLenum w) { wrapS = wrapT = w; }
    void setWrap(GLenum s, GLenum t) {
        wrapS = s;
        wrapT = t;
    }
    void setEnvMode(GLenum mode) { envMode = mode; }
    GLenum getWrapS() const { return wrapS; }
    GLenum getWrapT() const { return wrapT; }

    GLuint getId() const { return id; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getBitsPerPixel() const { return bitsPerPixel; }
    int getPictureBytes() const { return pictureBytes; }

    int memorySize() const;

    // Draws the texture as a rectangle in normalised device coordinates with
    // (x, y) its top-left corner, blended with the given factors; texels with
    // alpha 0 are dropped by the alpha test.
    void drawBlended(GLenum srcFactor, GLenum dstFactor, float width, float height, float x, float y) const;

    std::string toString() const;

private:
    GLuint id = 0;
    std::string fileName;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    int pictureBytes = 0;
    GLenum target = GL_TEXTURE_2D;
    GLenum filter = GL_LINEAR;
    bool mipmapped = false;
    GLenum wrapS = GL_CLAMP_TO_EDGE;
    GLenum wrapT = GL_CLAMP_TO_EDGE;
    GLenum envMode = GL_REPLACE;
};
