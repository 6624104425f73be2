#pragma once
// What the two halves of the tween implementation share: tween.cpp (handles, creation and slot
// bookkeeping) and tween_frame.cpp (the per-frame pass). Not for use elsewhere.
#include <array>
#include <functional>
#include <vector>

#include "platform/tween.h"

namespace vz {

struct Tweens::Extras {
    TweenFunction<void()> onUpdate;
    TweenFunction<void()> onComplete;
    Curve curve;
    TweenFunction<float()> getValue;
    TweenFunction<void(float)> setValue;
    TweenFunction<Color()> getColor;
    TweenFunction<void(Color)> setColor;
    std::vector<Member> members;  // of a sequence, in the order they joined
};

namespace tween_values {

using Values = std::array<float, 4>;

inline Values pack(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
inline Values pack(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Values pack(Color c) {
    return {c.r, c.g, c.b, c.a};
}
inline Values pack(float f) {
    return {f, 0, 0, 0};
}

}  // namespace tween_values

}  // namespace vz
