// FrameBufferObject: an offscreen render target (EXT framebuffer object) with
// one RGBA colour texture and an optional 24-bit depth renderbuffer.
//
// Binding nests through one process-wide stack: unbinding a target restores
// the enclosing one at its own size, and unbinding the last one returns to
// the screen with its viewport and projection. An incomplete target is never
// bound and never drawn.
#pragma once

#include <GL/glew.h>

#include <deque>
#include <memory>
#include <string>

class Texture;

class FrameBufferObject {
public:
    FrameBufferObject(int width, int height, bool hasDepth, bool hasStencil);
    ~FrameBufferObject();

    FrameBufferObject(const FrameBufferObject&) = delete;
    FrameBufferObject& operator=(const FrameBufferObject&) = delete;

    void bind();
    void unbind();

    // Clear the bound framebuffer: colour, and depth when this target has depth.
    void clear();
    void clearColorBuffer();
    void clearRenderBuffer();

    void setNeedsClear(bool flag) { clearPending = flag; }
    bool needsClear() const { return clearPending; }

    Texture* getTexture() const { return colorTexture.get(); }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool isComplete() const { return complete; }
    const std::string& getStatus() const { return status; }

    // Draws the colour texture over the whole viewport.
    void drawFullscreen();
    // The same with the quad reaching from -scale to scale in both axes.
    void drawScaled(float scale);

    // Development switch: prints a line for every bind, unbind and clear.
    void setTrace(bool flag) { trace = flag; }

    std::string toString() const;

    // How many targets are bound, innermost last.
    static int stackDepth() { return static_cast<int>(bindStack.size()); }

private:
    void checkCompleteness();
    void printTrace(const std::string& line) const;

    std::unique_ptr<Texture> colorTexture;
    GLuint depthRenderbuffer = 0;
    GLuint framebuffer = 0;
    bool hasDepth = false;
    bool hasStencil = false;
    bool trace = false;
    bool clearPending = false;
    int width = 0;
    int height = 0;
    std::string status;
    bool complete = false;

    static std::deque<FrameBufferObject*> bindStack;
};
