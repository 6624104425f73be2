#pragma once
// "Did you mean" for names a person typed: a scene author's node path, component type or field.
// Costs one edit-distance computation per candidate; meant for error lines, not for lookups.
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// " (did you mean \"<candidate>\"?)" for the candidate nearest to wrong, when it is near enough
// to be a slip (a few letters off, case ignored); otherwise, or when wrong is a candidate, empty.
std::string didYouMean(std::string_view wrong, const std::vector<std::string>& candidates);

}  // namespace vz
