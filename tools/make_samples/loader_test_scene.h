#pragma once
// The scene "LoaderTest": a few plain nodes and a scene loader, for the loader's tests.
#include "package.h"

namespace samples {

void addLoaderTest(Package& pkg);

}  // namespace samples
