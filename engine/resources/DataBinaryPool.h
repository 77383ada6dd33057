// DataBinaryPool: the files of the script's "binary" block, by name.
#pragma once

#include "resources/Binary.h"
#include "resources/NamedPool.h"

class DataBinaryPool : public NamedPool<Binary> {
public:
    ~DataBinaryPool() override;
    std::string toString() const override;
};
