#pragma once
// Surroundings shown as copies of scene templates: showing one copies its template, hiding it
// destroys that copy, so at most one copy per kind lives at a time.
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace vz {
class Engine;
}

namespace surroundings {

using Templates = std::vector<vz::Ref<vz::Object>>;

// Destroys the copy, if there is one, and forgets it.
void removeCopy(vz::Engine& engine, vz::Ref<vz::Object>& copy);

// A copy of templates[number] at the root of its scene, placed as the template is; nullptr
// when number is outside the list or its slot is empty.
vz::Object* copyTemplate(vz::Engine& engine, const Templates& templates, int number);

}  // namespace surroundings
