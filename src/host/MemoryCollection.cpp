#include "host/MemoryCollection.h"

#include "platform/engine.h"

void MemoryCollection::onFrame(vz::Engine& engine) {
    if (engine.time().frameCount % kInterval == 0) engine.assets().collect();
}
