#pragma once
// The problems found in a package. Listing stops at a limit, so that a file made of faults
// cannot make the report larger than the viewer's memory.
#include <string>
#include <utility>
#include <vector>

namespace vz::gltf {

class Problems {
  public:
    static constexpr size_t kMaxListed = 1000;

    void add(std::string text) {
        if (list_.size() < kMaxListed)
            list_.push_back(std::move(text));
        else
            ++unlisted_;
    }

    std::vector<std::string> take() {
        if (unlisted_) list_.push_back("... and " + std::to_string(unlisted_) + " more problems");
        unlisted_ = 0;
        return std::move(list_);
    }

  private:
    std::vector<std::string> list_;
    size_t unlisted_ = 0;
};

}  // namespace vz::gltf
