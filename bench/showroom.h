#pragma once
// What several benchmarks share: the bundled sample's showrooms, the synthetic package and the
// process's memory figures.
#include <filesystem>

namespace vz {
class Viewer;
}

namespace vzbench {

constexpr float kDt = 1.0f / 60;

// Loads the sample package and one of its scenes ("Gen2Showroom" unless told), stepping 60 Hz
// frames until the load is done; false when either cannot be opened.
bool loadShowroom(vz::Viewer& viewer, const char* scene = "Gen2Showroom");

// The package benchmark's synthetic package (20 000 nodes, 2 000 meshes; written once per
// process) and its scene.
std::filesystem::path syntheticPackage();
const char* syntheticPackageScene();

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
long statusKiB(const char* field);

}  // namespace vzbench
