// PoolGuard: for fixtures that install pools of their own in the demo
// system. When it ends it sets every VKNDemosys pool pointer back to null, so
// no later test finds a pool that is gone. Declare it after the pools it
// guards: members end in reverse order, so the pointers are cleared before
// the pools themselves go.
//
//   DataTexturePool textures;
//   PoolGuard poolGuard;  // after the pools
#pragma once

#include "core/VKNDemosys.h"

class PoolGuard {
public:
    PoolGuard() = default;
    ~PoolGuard() { VKNDemosys::forgetPools(); }
    PoolGuard(const PoolGuard&) = delete;
    PoolGuard& operator=(const PoolGuard&) = delete;
};
