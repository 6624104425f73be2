#pragma once
// Input as components read it: what happened since the last frame, fixed for the whole frame.
// Hosts feed events from any thread; they take effect at the start of the next frame.
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace vz {

class Input {
  public:
    // Host side: a key went down ("p", "m", "escape": lower-case names).
    void pressKey(std::string_view key);

    // True during the frame after the key went down.
    bool getKeyDown(std::string_view key) const { return down_.count(key) > 0; }

    // Engine side: takes the events fed since the last frame.
    void beginFrame();

  private:
    std::mutex mutex_;
    std::set<std::string, std::less<>> pending_;
    std::set<std::string, std::less<>> down_;
};

}  // namespace vz
