#include "platform/render_hooks.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

void RenderHooks::add(Component& owner, Callback callback) {
    for (Entry& e : entries_)
        if (e.owner.get() == &owner) {
            e.callback = std::move(callback);
            return;
        }
    entries_.push_back({Ref<Component>(owner), std::move(callback)});
}

void RenderHooks::remove(const Component& owner) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner.get() == &owner; });
}

void RenderHooks::cameraRendered(Camera& camera) {
    std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
    // A copy: callbacks may change the registrations.
    const std::vector<Entry> current = entries_;
    for (const Entry& e : current) {
        Component* owner = e.owner.get();
        if (!owner) continue;
        try {
            e.callback(camera);
        } catch (const std::exception& failure) {
            engine_.log().error(owner->typeInfo().name + ".onPostRender: " + failure.what());
        }
    }
}

}  // namespace vz
