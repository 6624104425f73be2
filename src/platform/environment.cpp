/*
 * Registers the component and finds the one in force; the walk's callback returns true once found
 * is set, as a later visit would overwrite it.
 */
#include "platform/environment.h"

#include <vector>

#include "platform/engine.h"

namespace vz {

VZ_REGISTER(Environment, "Environment", VZ_FIELDS(t, intensity, exposure, skybox))

const Environment* Environment::find(const Engine& engine) {
    thread_local std::vector<Object*> stack;
    const Environment* found = nullptr;
    engine.walkActive(stack, [&](Object& o) {
        found = o.getComponentWhere<Environment>([](const Environment& e) { return e.enabled(); });
        return found != nullptr;
    });
    return found;
}

}  // namespace vz
