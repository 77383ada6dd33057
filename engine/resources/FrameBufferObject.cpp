/*
 * Creates offscreen targets and switches rendering between them and the screen. The constructor
 * attaches the colour texture and optional depth buffer, then records whether the driver accepts
 * the combination; bind, unbind and the drawing calls do nothing on a refused target. Each
 * successful bind() pushes the target on a shared stack and needs a matching unbind() in reverse
 * order, which pops it and restores the framebuffer and viewport below. Clearing affects the
 * framebuffer bound at that moment, so the target must be bound first.
 */
#include "resources/FrameBufferObject.h"

#include "core/DeviceSpace.h"
#include "core/Log.h"
#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "resources/Texture.h"

#include <algorithm>

// Borrowed pointers, with the current target at the back. An empty stack stands for the screen,
// framebuffer 0.
std::deque<FrameBufferObject*> FrameBufferObject::bindStack;

namespace {

// Nesting deeper than this is legal but most likely a missing unbind.
const size_t overflowDepth = 16;

// Returns string literals, so the pointers stay valid for the whole run.
const char* statusText(GLenum code) {
    switch (code) {
    case GL_FRAMEBUFFER_COMPLETE_EXT: return "Framebuffer is complete.";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT: return "Framebuffer incomplete attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT: return "Framebuffer missing attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT: return "Framebuffer unsupported dimension.";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT: return "Framebuffer incoplete formats.";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT: return "Framebuffer incomplete draw buffer.";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT: return "Framebuffer incomplete read buffer";
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT: return "Framebuffer unsupported. Try another format.";
    default: return "Unknown framebuffer errror.";
    }
}

}  // namespace

FrameBufferObject::FrameBufferObject(int width, int height, bool hasDepth, bool hasStencil)
    : hasDepth(hasDepth), hasStencil(hasStencil), width(width), height(height) {
    glGenFramebuffersEXT(1, &framebuffer);
    colorTexture = std::make_unique<Texture>(width, height, GL_RGBA, GL_RGBA);
    // A linear filter without mipmaps suits a target that has only level 0 attached; a mipmapping
    // filter would need further levels to sample from.
    colorTexture->setFilter(GL_LINEAR);
    colorTexture->setWrap(GL_CLAMP_TO_EDGE);
    if (hasDepth) glGenRenderbuffersEXT(1, &depthRenderbuffer);

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, colorTexture->getId(), 0);
    if (hasDepth) {
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthRenderbuffer);
        // Depth storage must have the same size as the colour texture, since EXT framebuffers with
        // attachments of different dimensions are incomplete.
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                     depthRenderbuffer);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    }
    checkCompleteness();
    // Returns to framebuffer 0 without consulting bindStack, so construct targets while none is
    // bound.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

FrameBufferObject::~FrameBufferObject() {
    // A target destroyed while still bound must not stay on the stack.
    bindStack.erase(std::remove(bindStack.begin(), bindStack.end(), this), bindStack.end());
    colorTexture.reset();
    // The name stays 0 for a target without depth, so there is nothing to delete.
    if (depthRenderbuffer != 0) glDeleteRenderbuffersEXT(1, &depthRenderbuffer);
    glDeleteFramebuffersEXT(1, &framebuffer);
}

void FrameBufferObject::checkCompleteness() {
    // Queries the framebuffer currently bound, so the constructor calls this before it binds 0
    // again.
    const GLenum code = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    status = statusText(code);
    complete = code == GL_FRAMEBUFFER_COMPLETE_EXT;
    if (!complete) Log() << "FBO " << status << "(" << code << ")" << " = " << "false";
}

void FrameBufferObject::printTrace(const std::string& line) const {
    if (trace) Log() << line;
}

void FrameBufferObject::bind() {
    if (!complete) return;
    // The trace lines are only built when tracing: bind runs several times a frame.
    if (trace) printTrace("FBO Bind " + std::to_string(framebuffer) + " - " + std::to_string(bindStack.size()));
    // Pushed only after the completeness test. unbind() makes the same test, so a bind and unbind
    // pair on an incomplete target leaves the stack untouched.
    bindStack.push_back(this);
    if (trace) {
        // The indent is the depth after the push: a target bound inside another gets two spaces.
        printTrace(std::string(bindStack.size(), ' ') + "Binding : (" + std::to_string(framebuffer) + ") " +
                   toString());
    }
    if (bindStack.size() > overflowDepth) {
        Log() << "FBO: Overflow? " << bindStack.size() << " in stack";
    }
    // The viewport is not part of a framebuffer object's state, so it has to be set with every
    // switch.
    glViewport(0, 0, width, height);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
}

void FrameBufferObject::unbind() {
    if (!complete) return;
    if (bindStack.empty()) {
        Log() << "FBO : *** STACK ERROR : Stack is already empty. Possible underflow ***";
        return;
    }
    // Only the innermost target can be unbound. After A.bind() and B.bind(), A.unbind() logs an
    // error and leaves both on the stack with B still bound.
    if (bindStack.back() != this) {
        Log() << "FBO : *** STACK ERROR : " << bindStack.back()->toString() << " is not " << toString() << " ***";
        return;
    }
    bindStack.pop_back();
    if (bindStack.empty()) {
        printTrace("Stack is empty, ok!");
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        // Resets the view for the screen, since the viewport still has this target's size. With no
        // screen object it stays that way.
        if (VKNDemosys::screen) VKNDemosys::screen->applyProjection();
        return;
    }
    const FrameBufferObject* enclosing = bindStack.back();
    // The enclosing target is already on the stack, so it is rebound directly; calling its bind()
    // would push it a second time.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, enclosing->framebuffer);
    glViewport(0, 0, enclosing->width, enclosing->height);
}

void FrameBufferObject::clear() {
    printTrace("FrameBufferObject::clear()");
    // Lowered before the completeness test, so an incomplete target is not picked up again by
    // every DataFBOPool::clearUsed().
    clearPending = false;
    if (!complete) return;
    if (hasDepth) {
        // Clears both buffers in one call, using the clear values and write masks in force; with
        // depth writes masked off, the depth buffer would keep its content.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        clearColorBuffer();
    }
}

void FrameBufferObject::clearColorBuffer() {
    printTrace("FrameBufferObject::clearColorBuffer()");
    if (complete) glClear(GL_COLOR_BUFFER_BIT);
}

void FrameBufferObject::clearRenderBuffer() {
    printTrace("FrameBufferObject::clearRenderBuffer()");
    if (complete) glClear(GL_DEPTH_BUFFER_BIT);
}

void FrameBufferObject::drawFullscreen() { drawScaled(1.0f); }

void FrameBufferObject::drawScaled(float scale) {
    if (!complete) return;
    GLint matrixMode = GL_MODELVIEW;
    // The matrix mode is saved here and restored after DeviceSpace::end(), so the caller's later
    // matrix calls reach the stack it had selected.
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    DeviceSpace::begin();

    colorTexture->setWrap(GL_CLAMP_TO_EDGE);
    colorTexture->bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    // Texture and quad corners run in the same order from the bottom left, so the picture is
    // upright. With scale 0.5 the quad spans half of each axis, a quarter of the viewport's area;
    // above 1 its edges fall outside.
    glVertex2f(-scale, -scale);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(scale, -scale);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(scale, scale);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-scale, scale);
    glEnd();
    colorTexture->unbind();

    DeviceSpace::end();
    glMatrixMode(static_cast<GLenum>(matrixMode));
}

std::string FrameBufferObject::toString() const {
    return "FrameBufferObject(" + std::to_string(width) + "," + std::to_string(height) + ",COLOR_BUFFER" +
           (hasDepth ? ",DEPTH_BUFFER" : "") + (hasStencil ? ",STENCIL_BUFFER" : "") + ")";
}
