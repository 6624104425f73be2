#pragma once
// Clamping for scene-set limits: a range whose low end lies above its high end is a scene's
// mistake, not undefined behaviour; the low end is tested first and wins.
inline float clampToLimits(float v, float low, float high) {
    if (v < low) return low;
    if (v > high) return high;
    return v;
}
