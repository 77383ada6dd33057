// DataFBOPool: the offscreen render targets by name, as the script's
// "framebuffers" block declares them. Unlike the other pools it reports a
// failed lookup, since a misspelt target name otherwise draws nothing silently.
#pragma once

#include "resources/FrameBufferObject.h"
#include "resources/NamedPool.h"

class DataFBOPool : public NamedPool<FrameBufferObject> {
public:
    ~DataFBOPool() override;

    // The target of that name; none, with a line on standard output, when absent.
    FrameBufferObject* getFBO(const std::string& name) const;
    // Whether the name is present, without a message.
    bool hasFBO(const std::string& name) const { return has(name); }
    // Clears every target drawn into since its last clear, in name order.
    void clearUsed();

    int getSize() const override { return count(); }
    std::string toString() const override;
};
