/*
 * Stores size and mode unchecked; zero or negative sizes reach readers.
 */
#include "platform/display.h"

namespace vz {

void Display::setResolution(int width, int height, bool fullScreen) {
    width_ = width;
    height_ = height;
    fullScreen_ = fullScreen;
}

}  // namespace vz
