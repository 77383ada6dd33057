#include "resources/DataFBOPool.h"

#include <iostream>

DataFBOPool::~DataFBOPool() { disposeAll(); }

FrameBufferObject* DataFBOPool::getFBO(const std::string& name) const {
    FrameBufferObject* fbo = get(name);
    if (!fbo) std::cout << "FrameBufferObject::getFBO(" << name << ") cannot find the requested VBO" << std::endl;
    return fbo;
}

void DataFBOPool::clearUsed() {
    for (const auto& [name, fbo] : elements) {
        if (!fbo->needsClear()) continue;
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
