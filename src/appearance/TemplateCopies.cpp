/*
 * Makes and destroys template copies; the caller keeps the returned pointer and passes it to
 * removeCopy before asking for the next.
 */
#include "appearance/TemplateCopies.h"

#include "platform/engine.h"

namespace surroundings {

void removeCopy(vz::Engine& engine, vz::Ref<vz::Object>& copy) {
    if (copy) engine.destroy(*copy);
    // Clearing the caller's reference makes a second call harmless.
    copy = nullptr;
}

vz::Object* copyTemplate(vz::Engine& engine, const Templates& templates, int number) {
    if (number < 0 || size_t(number) >= templates.size()) return nullptr;
    const vz::Object* original = templates[size_t(number)].get();
    return original ? &engine.instantiate(*original) : nullptr;
}

}  // namespace surroundings
