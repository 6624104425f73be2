#pragma once
// The command surfaces' periodic request to release the runtime assets nothing references.
namespace vz {
class Engine;
}

class MemoryCollection {
  public:
    MemoryCollection() = delete;

    static constexpr int kInterval = 50;

    // Collects in every frame whose number is a multiple of kInterval.
    static void onFrame(vz::Engine& engine);
};
