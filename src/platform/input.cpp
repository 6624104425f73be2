#include "platform/input.h"

namespace vz {

void Input::pressKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    pending_.emplace(key);
}

void Input::beginFrame() {
    std::lock_guard lock(mutex_);
    down_.swap(pending_);
    pending_.clear();
}

}  // namespace vz
