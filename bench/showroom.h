#pragma once
// The bundled sample's showrooms, which several benchmarks open.
namespace vz {
class Viewer;
}

namespace vzbench {

constexpr float kDt = 1.0f / 60;

// Loads the sample package and one of its scenes ("Gen2Showroom" unless told), stepping 60 Hz
// frames until the load is done; false when either cannot be opened.
bool loadShowroom(vz::Viewer& viewer, const char* scene = "Gen2Showroom");

}  // namespace vzbench
