#pragma once
// Easing functions: Linear and the Penner set, mapping normalised time to progress.
// The polynomial eases are inline, as tweens evaluate them per frame; those built on sine,
// exponent, square root and the bounce's pieces are out of line, where a call costs little.
namespace vz {

enum class Ease : unsigned char {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

namespace ease_detail {

inline float power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}
inline float outPower(float t, int n) {
    return 1 - power(1 - t, n);
}
inline float inOutPower(float t, int n) {
    return t < 0.5f ? power(2 * t, n) / 2 : 1 - power(2 - 2 * t, n) / 2;
}
// Sine, Expo, Circ, Elastic, Back and Bounce, for t in [0, 1].
float evaluateCurved(Ease ease, float t);

}  // namespace ease_detail

// Progress at t, which is clamped to [0, 1]: 0 at t = 0 and 1 at t = 1 for every ease. A value
// outside the enumeration eases linearly. Forced inline: the compiler would rather call it.
[[gnu::always_inline]] inline float evaluateEase(Ease ease, float t) {
    using namespace ease_detail;
    t = t > 0 ? t : 0;  // not a number reads as 0
    t = t < 1 ? t : 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return power(t, 2);
        case Ease::OutQuad:
            return outPower(t, 2);
        case Ease::InOutQuad:
            return inOutPower(t, 2);
        case Ease::InCubic:
            return power(t, 3);
        case Ease::OutCubic:
            return outPower(t, 3);
        case Ease::InOutCubic:
            return inOutPower(t, 3);
        case Ease::InQuart:
            return power(t, 4);
        case Ease::OutQuart:
            return outPower(t, 4);
        case Ease::InOutQuart:
            return inOutPower(t, 4);
        case Ease::InQuint:
            return power(t, 5);
        case Ease::OutQuint:
            return outPower(t, 5);
        case Ease::InOutQuint:
            return inOutPower(t, 5);
        default:
            return evaluateCurved(ease, t);
    }
}

}  // namespace vz
