/*
 * Keeps one post-render callback per owning component and runs them for each reported render. A
 * render goes from notify(), which records its camera in rendering_, to runCallbacks(), which
 * walks a snapshot of entries_; during that walk isMainCamera() answers from the shared record.
 * Outside a render no camera is recorded, and each question is looked up anew.
 */
#include "platform/render_hooks.h"

#include <algorithm>
#include <utility>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

void RenderHooks::add(Component& owner, Callback callback, Demand wantsFrames) {
    for (Entry& e : entries_)
        if (e.owner.get() == &owner) {
            e.callback = std::move(callback);
            e.wantsFrames = std::move(wantsFrames);
            return;
        }
    entries_.push_back({Ref<Component>(owner), std::move(callback), std::move(wantsFrames)});
}

void RenderHooks::remove(const Component& owner) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner.get() == &owner; });
}

bool RenderHooks::framesWanted() const {
    // An owner without a demand function counts as wanting no frames.
    return std::ranges::any_of(
        entries_, [](const Entry& e) { return e.owner && e.wantsFrames && e.wantsFrames(); });
}

void RenderHooks::cameraRendered(Camera& camera) {
    notify(camera, std::nullopt);
}

bool RenderHooks::isMainCamera(const Camera& camera) {
    // Asking about another camera neither uses nor changes the answer kept for the one being
    // rendered.
    if (&camera != rendering_.camera) return &camera == Camera::main(engine_);
    if (!rendering_.main) rendering_.main = &camera == Camera::main(engine_);
    return *rendering_.main;
}

void RenderHooks::notify(Camera& camera, std::optional<bool> main) {
    // A callback may report a render of its own; the outer render's answer comes back after it,
    // also when a failure leaves the frame.
    struct Restore {
        Render& slot;
        Render outer;
        ~Restore() { slot = outer; }
    } restore{rendering_, std::exchange(rendering_, {&camera, main})};
    runCallbacks(camera);
}

void RenderHooks::runCallbacks(Camera& camera) {
    std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
    // A copy, since callbacks may change the registrations; its storage is reused per render.
    std::vector<Entry> current = std::move(spare_);
    // A render reported from inside a callback finds spare_ empty and fills a vector of its own,
    // so this loop's snapshot stays intact.
    current.assign(entries_.begin(), entries_.end());
    for (const Entry& e : current) {
        Component* owner = e.owner.get();
        // An earlier callback in this loop may have destroyed the owner.
        if (!owner) continue;
        try {
            e.callback(camera);
        } catch (const std::exception& failure) {
            engine_.log().error(owner->typeInfo().name + ".onPostRender: " + failure.what());
        }
    }
    current.clear();
    spare_ = std::move(current);
}

}  // namespace vz
