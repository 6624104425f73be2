#pragma once
// The scene "WebShowroom": the first-generation vehicle on the showroom floor as the web variant
// shows it, with no command surface, orbited by the stand-alone web orbit camera.
#include "package.h"

namespace samples {

void addWebShowroom(Package& pkg);

}  // namespace samples
