/*
 * Computes the easing curves that need more than simple polynomials, mapping progress t to eased
 * progress. evaluateCurved picks the formula, writing the sine curves inline and calling a helper
 * for the others. Callers should keep t within 0 to 1, as the circular curves take the square root
 * of a negative number beyond that. Elastic and back curves leave the 0 to 1 range on their way.
 */
#include "platform/ease.h"

#include <cmath>

#include "platform/math.h"

namespace vz::ease_detail {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Sets the length of one swing: with the factor 10 on t it lasts 0.3 of the duration, and in the
// in-out form, with 20, it lasts 0.225.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    // Each arc is a parabola whose lowest point is top, reached at centre, and adjoining arcs meet
    // at 1. For t = 0.5 the second applies: 7.5625 * 0.04545 squared + 0.75 = 0.7656.
    auto arc = [&](float centre, float top) { return n * (t - centre) * (t - centre) + top; };
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return arc(1.5f / d, 0.75f);
    if (t < 2.5f / d) return arc(2.25f / d, 0.9375f);
    return arc(2.625f / d, 0.984375f);
}

float inExpo(float t) {
    // The power alone would start at 2^-10, about 0.001, so the end point is pinned to exactly 0.
    return t == 0 ? 0 : std::exp2(10 * t - 10);
}
float outExpo(float t) {
    return t == 1 ? 1 : 1 - std::exp2(-10 * t);
}
float inOutExpo(float t) {
    if (t == 0 || t == 1) return t;
    return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
}

float inElastic(float t) {
    if (t == 0 || t == 1) return t;
    return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
}
float outElastic(float t) {
    if (t == 0 || t == 1) return t;
    return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
}
float inOutElastic(float t) {
    if (t == 0 || t == 1) return t;
    float s = std::sin((20 * t - 11.125f) * kElasticInOut);
    return t < 0.5f ? -std::exp2(20 * t - 10) * s / 2 : std::exp2(10 - 20 * t) * s / 2 + 1;
}

float inBack(float t) {
    // The negative square term wins early on, pulling the curve below 0 before it rises: t = 0.5
    // gives about -0.088.
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float outBack(float t) {
    float u = t - 1;
    return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
float inOutBack(float t) {
    constexpr float c = kBackInOut;
    if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
    float u = 2 * t - 2;
    return (u * u * ((c + 1) * u + c) + 2) / 2;
}

float inCirc(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float outCirc(float t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}
float inOutCirc(float t) {
    float u = 2 * t;
    return t < 0.5f ? (1 - std::sqrt(1 - u * u)) / 2 : (std::sqrt(1 - (2 - u) * (2 - u)) + 1) / 2;
}

}  // namespace

float evaluateCurved(Ease ease, float t) {
    switch (ease) {
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(kPi * t)) / 2;
        case Ease::InExpo:
            return inExpo(t);
        case Ease::OutExpo:
            return outExpo(t);
        case Ease::InOutExpo:
            return inOutExpo(t);
        case Ease::InCirc:
            return inCirc(t);
        case Ease::OutCirc:
            return outCirc(t);
        case Ease::InOutCirc:
            return inOutCirc(t);
        case Ease::InElastic:
            return inElastic(t);
        case Ease::OutElastic:
            return outElastic(t);
        case Ease::InOutElastic:
            return inOutElastic(t);
        case Ease::InBack:
            return inBack(t);
        case Ease::OutBack:
            return outBack(t);
        case Ease::InOutBack:
            return inOutBack(t);
        case Ease::InBounce:
            // Running the bounce backwards and upside down turns an ending bounce into a starting
            // one.
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            // Each half plays a full bounce at half height, meeting at 0.5. For t = 0.25 this is
            // (1 - 0.7656) / 2, about 0.117.
            return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
        default:
            // An ease without a case above comes out linear.
            return t;
    }
}

}  // namespace vz::ease_detail
