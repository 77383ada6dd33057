// ParameterCollection: named parameter groups, owned, in byte-wise name order.
//
// The script's system blocks and effect blocks, and a definition's parameter
// and method lists, are collections. Lookups hand out non-owning pointers.
#pragma once

#include "script/ParameterGroup.h"

#include <map>
#include <memory>
#include <string>

class ParameterCollection {
public:
    ParameterCollection() = default;
    ParameterCollection(const ParameterCollection&) = delete;
    ParameterCollection& operator=(const ParameterCollection&) = delete;

    // Names the group after name and stores it; a group already stored under
    // that name is replaced and deleted.
    void add(const std::string& name, std::unique_ptr<ParameterGroup> group);
    bool has(const std::string& name) const { return groups.count(name) != 0; }
    // None when absent.
    ParameterGroup* get(const std::string& name) const;

    int count() const { return static_cast<int>(groups.size()); }
    // The i-th name in name order; the empty text when i is out of range.
    std::string nameAt(int i) const;

    const std::map<std::string, std::unique_ptr<ParameterGroup>>& getGroups() const { return groups; }

    std::string toString() const;

private:
    std::map<std::string, std::unique_ptr<ParameterGroup>> groups;
};
