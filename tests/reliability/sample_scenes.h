#pragma once
// The sample packages' scenes and the commands their components answer, found from the
// packages and the type registry, so that scenes and operations added later are covered too.
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vz {
class Engine;
}

namespace vzrel {

struct SampleScene {
    std::filesystem::path package;
    std::string scene;
};

// As a failed test names its parameter.
void PrintTo(const SampleScene& s, std::ostream* out);

// Every scene of every package in assets/samples, packages in name order.
std::vector<SampleScene> sampleScenes();

// An object name and an operation of a component on an active object of that name.
using Target = std::pair<std::string, std::string>;

// Every target of the open scenes, sorted.
std::vector<Target> targets(vz::Engine& engine);

}  // namespace vzrel
