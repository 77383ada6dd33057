/*
 * Looks up render targets by name, logging a miss, and clears those whose flag asks for it.
 */
#include "resources/DataFBOPool.h"

#include "core/Log.h"

DataFBOPool::~DataFBOPool() { disposeAll(); }

FrameBufferObject* DataFBOPool::getFBO(const std::string& name) const {
    FrameBufferObject* fbo = get(name);
    if (!fbo) Log() << "FrameBufferObject::getFBO(" << name << ") cannot find the requested VBO";
    return fbo;
}

void DataFBOPool::clearUsed() {
    for (const auto& [name, fbo] : elements) {
        if (!fbo->needsClear()) continue;
        // clear() acts on whatever framebuffer is bound, so the target is bound first; unbind()
        // then restores the enclosing one.
        fbo->bind();
        fbo->clear();
        fbo->unbind();
    }
}

std::string DataFBOPool::toString() const {
    std::string text = "FBOPool {\n";
    for (const auto& [name, fbo] : elements) text += "  " + name + " = " + fbo->toString() + "\n";
    return text + "}\n";
}
