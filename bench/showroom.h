#pragma once
// The bundled sample's second-generation showroom, which several benchmarks open.
namespace vz {
class Viewer;
}

namespace vzbench {

constexpr float kDt = 1.0f / 60;

// Loads the sample package and its "Gen2Showroom" scene, stepping 60 Hz frames until the load
// is done; false when either cannot be opened.
bool loadShowroom(vz::Viewer& viewer);

}  // namespace vzbench
