#pragma once
// The package assets/samples/vehicle.gltf: its materials, the backdrop sprite, and the scenes
// Gen2Showroom and LoaderTest.
#include "package.h"

namespace samples {

Package makeVehiclePackage();

}  // namespace samples
