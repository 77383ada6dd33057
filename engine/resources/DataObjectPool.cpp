#include "resources/DataObjectPool.h"

#include <iostream>

DataObjectPool::~DataObjectPool() {
    std::cout << "[Dispose objectPool]" << std::endl;
    disposeAll();
}
