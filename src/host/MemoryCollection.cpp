/*
 * Times collection by the engine's frame number, such as 50, 100 and 150.
 */
#include "host/MemoryCollection.h"

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/time.h"

void MemoryCollection::onFrame(vz::Engine& engine) {
    if (engine.time().frameCount % kInterval == 0) engine.assets().collect();
}
