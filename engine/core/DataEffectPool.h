// DataEffectPool: effects by name; the demo system keeps the templates (by
// class name) and the instances (by instance name) in two of these.
#pragma once

#include "core/Effect.h"
#include "resources/NamedPool.h"

class DataEffectPool : public NamedPool<Effect> {
public:
    ~DataEffectPool() override;
    int getSize() const override { return count(); }
    std::string toString() const override;
};
