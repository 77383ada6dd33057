// NamedPool: the ordered name -> owned element map that every concrete pool
// is built on. Names are case-sensitive and iterate in byte-wise order.
//
// Adding under a name that is taken replaces the element; the replaced one is
// deleted unless it is the very element being added again (pools rebuild
// elements in place and re-add them).
//
// The base size counts the calls to add, replacing ones included, so
// getSize() reports that add counter; pools that report their number of
// names override getSize() with count().
#pragma once

#include "resources/DataPool.h"

#include <map>
#include <memory>
#include <string>

template <class T>
class NamedPool : public DataPool {
public:
    ~NamedPool() override { disposeAll(); }

    // Takes ownership of element.
    void add(const std::string& name, T* element) {
        ++size;
        auto found = elements.find(name);
        if (found == elements.end()) {
            elements.emplace(name, std::unique_ptr<T>(element));
        } else if (found->second.get() != element) {
            found->second.reset(element);
        }
    }
    void add(const std::string& name, std::unique_ptr<T> element) { add(name, element.release()); }

    T* get(const std::string& name) const {
        auto found = elements.find(name);
        return found == elements.end() ? nullptr : found->second.get();
    }
    bool has(const std::string& name) const { return elements.count(name) != 0; }

    // The element of the i-th name in ascending order; none when i is out of range.
    T* byIndex(int i) const {
        if (i < 0 || i >= static_cast<int>(elements.size())) return nullptr;
        return std::next(elements.begin(), i)->second.get();
    }
    std::string nameByIndex(int i) const {
        if (i < 0 || i >= static_cast<int>(elements.size())) return "";
        return std::next(elements.begin(), i)->first;
    }
    int count() const { return static_cast<int>(elements.size()); }

    const std::map<std::string, std::unique_ptr<T>>& entries() const { return elements; }

protected:
    // Deletes the elements in name order (clearing the map alone deletes them
    // in no useful order). Derived destructors print their dispose line
    // first; the base destructor calls this for pools that print nothing.
    void disposeAll() {
        for (auto& entry : elements) entry.second.reset();
        elements.clear();
    }

    std::map<std::string, std::unique_ptr<T>> elements;
};
