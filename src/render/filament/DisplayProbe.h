#pragma once
// The desktop backend draws through GLX: before the engine starts, check that an X display opens
// and offers GLX (the engine ends the process otherwise), and read what its GL driver reports.
#include <string>

#include "platform/display.h"

namespace vz {

class DisplayProbe {
  public:
    struct Result {
        std::string error;  // empty: the display is usable
        GraphicsDevice device;
    };

    static Result run();
};

}  // namespace vz
