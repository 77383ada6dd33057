// DataPoolRegistry: the demo system's pools by name. It owns them and deletes
// them in ascending name order, so their dispose lines come out in that order.
#pragma once

#include "resources/NamedPool.h"

#include <memory>
#include <string>

class DataPoolRegistry {
public:
    // Takes ownership; a pool added under a taken name replaces (and deletes) the old one.
    void add(const std::string& name, DataPool* pool) { pools.add(name, pool); }
    void add(const std::string& name, std::unique_ptr<DataPool> pool) { pools.add(name, std::move(pool)); }
    // The pool registered under name, or none.
    DataPool* get(const std::string& name) const { return pools.get(name); }
    // Every pool's dump in name order, nothing else.
    std::string toString() const;

private:
    // The pools' own ordered owning map serves the registry as well.
    NamedPool<DataPool> pools;
};
