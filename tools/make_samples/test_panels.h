#pragma once
// The test scenes "Gen2TestPanel" and "Gen1TestPanel": each showroom again, with an on-screen
// panel of buttons and text fields bound to the generation's TestBtn, for driving the viewer
// by clicks without a host.
#include "package.h"

namespace samples {

void addGen2TestPanel(Package& pkg);
void addGen1TestPanel(Package& pkg);

}  // namespace samples
