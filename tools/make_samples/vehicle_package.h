#pragma once
// The package assets/samples/vehicle.gltf: its materials, the backdrop, screen and line-button
// images, and the scenes Gen2Showroom, LoaderTest and Gen1Showroom.
#include "package.h"

namespace samples {

Package makeVehiclePackage();

}  // namespace samples
