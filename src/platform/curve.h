#pragma once
// Scene curves: cubic Hermite keyframes, clamped to the first and last key outside their range.
#include <vector>

namespace vz {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class Curve {
  public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    static Curve linear01() { return Curve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
    static Curve easeInOut01() { return Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float evaluate(float time) const;
    // Time of the last key (0 without keys).
    float duration() const { return keys_.empty() ? 0 : keys_.back().time; }

  private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace vz
