#pragma once
// docs/samples.md: every sample package and scene with the path of each of its nodes, the
// components declared there and what the node is.
#include <string>
#include <vector>

#include "package.h"

namespace samples {

std::string samplesListing(const std::vector<const Package*>& packages);

}  // namespace samples
