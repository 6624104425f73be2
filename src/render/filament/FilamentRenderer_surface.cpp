// Where frames go: the swap chain of a host's window or of a headless image, replaced when the
// host moves the view to another surface and dropped while it has none. Everything else the
// renderer holds (the scene's GPU copies, materials, views) stays across these changes.
#include <algorithm>

#include "render/filament/FilamentRenderer.h"
#include "render/filament/QualitySettings.h"

namespace vz {

RenderTarget FilamentRenderer::clamped(RenderTarget target) {
    target.width = std::clamp(target.width, 1, QualitySettings::kMaxSide);
    target.height = std::clamp(target.height, 1, QualitySettings::kMaxSide);
    return target;
}

bool FilamentRenderer::makeSwapChain(std::string& why) {
    constexpr uint64_t kReadable = filament::SwapChain::CONFIG_READABLE;
    swapChain_ = target_.nativeWindow
                     ? engine_->createSwapChain(target_.nativeWindow, kReadable)
                     : engine_->createSwapChain(uint32_t(quality_.width), uint32_t(quality_.height),
                                                kReadable);
    if (!swapChain_) return why = "no swap chain for the target", false;
    return true;
}

bool FilamentRenderer::setTarget(const RenderTarget& target, std::string& why) {
    const RenderTarget next = clamped(target);
    changes_.forget();  // a new surface holds no picture yet
    // The same window keeps its swap chain, which follows the window's size; a headless image
    // follows the output size at the next frame (apply).
    const bool sameSurface = swapChain_ && next.nativeWindow == target_.nativeWindow;
    target_ = next;
    if (sameSurface) return true;
    detach();
    return makeSwapChain(why);
}

void FilamentRenderer::detach() {
    if (!swapChain_) return;
    // The engine may still be drawing into it.
    engine_->flushAndWait();
    engine_->destroy(swapChain_);
    swapChain_ = nullptr;
}

}  // namespace vz
