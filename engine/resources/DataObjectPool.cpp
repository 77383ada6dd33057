#include "resources/DataObjectPool.h"

#include <iostream>

DataObjectPool::~DataObjectPool() {
    std::cout << "[Dispose objectPool]" << std::endl;
    disposeAll();
}

void DataObjectPool::add(const std::string& name, std::unique_ptr<Scene> scene) {
    ++size;
    NamedPool<Scene>::add(name, std::move(scene));
}
