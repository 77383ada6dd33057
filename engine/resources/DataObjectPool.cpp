/*
 * Logs the pool's disposal, then has the base carry it out.
 */
#include "resources/DataObjectPool.h"

#include "core/Log.h"

DataObjectPool::~DataObjectPool() {
    Log() << "[Dispose objectPool]";
    disposeAll();
}
