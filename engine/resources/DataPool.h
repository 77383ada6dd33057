// DataPool: the common base of every resource pool, and the size counter
// that the dumps report.
#pragma once

#include <cstdint>
#include <string>

class DataPool {
public:
    virtual ~DataPool() = default;
    virtual int getSize() const { return size; }
    virtual std::string toString() const { return "DataPool { size = " + std::to_string(size) + " }\n"; }

protected:
    int32_t size = 0;
};
