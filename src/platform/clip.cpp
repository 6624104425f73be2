/*
 * Evaluates keyframed channels and writes the results into the local transforms of scene objects.
 * Sampling clamps the time to the clip, looks up each channel's target, evaluates the channel and
 * passes the value to writeChannel. Values travel as ChannelValue whatever the path, and the path
 * decides whether they are treated as a vector or a quaternion. The read, blend and write
 * functions stand apart from the clip, so a caller can mix a sampled value with an object's
 * current pose.
 */
#include "platform/clip.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/scene.h"

namespace vz {

namespace {

using Path = AnimationClip::Path;
using Interpolation = AnimationClip::Interpolation;

size_t widthOf(Path path) {
    return path == Path::Rotation ? 4 : 3;
}

Vec3 vectorOf(ChannelValue v) {
    return {v.x, v.y, v.z};
}
Quat quatOf(ChannelValue v) {
    return {v.x, v.y, v.z, v.w};
}
ChannelValue valueOf(Vec3 v) {
    return {v.x, v.y, v.z, 1};
}
ChannelValue valueOf(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

ChannelValue load(const float* p, Path path) {
    return path == Path::Rotation ? ChannelValue{p[0], p[1], p[2], p[3]}
                                  : ChannelValue{p[0], p[1], p[2], 1};
}

// glTF cubic spline: Hermite basis over one key interval, tangents scaled by its length.
ChannelValue hermite(const float* v0, const float* out0, const float* in1, const float* v1,
                     float span, float s, Path path) {
    // At s = 0.5 both values weigh 0.5 and the tangents weigh span / 8 and -span / 8. At s = 0 or
    // 1 only the key's own value remains.
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = (s3 - 2 * s2 + s) * span;
    const float h01 = -2 * s3 + 3 * s2, h11 = (s3 - s2) * span;
    float r[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < widthOf(path); ++i)
        r[i] = h00 * v0[i] + h10 * out0[i] + h01 * v1[i] + h11 * in1[i];
    ChannelValue value = load(r, path);
    // Blending the four components separately does not keep unit length, so a rotation is
    // normalised again.
    return path == Path::Rotation ? valueOf(quatOf(value).normalized()) : value;
}

}  // namespace

bool AnimationClip::Channel::valid() const {
    // A cubic rotation key takes 4 * 3 = 12 floats, so two keys need exactly 24 values. The exact
    // match is what lets evaluate index without further bounds checks.
    const size_t perKey = widthOf(path) * (interpolation == Interpolation::CubicSpline ? 3 : 1);
    return !times.empty() && values.size() == times.size() * perKey;
}

std::optional<ChannelValue> AnimationClip::Channel::evaluate(float time) const {
    if (!valid()) return std::nullopt;
    const bool cubic = interpolation == Interpolation::CubicSpline;
    const size_t width = widthOf(path), stride = width * (cubic ? 3 : 1);
    // Part of a key: 0 in-tangent, 1 value, 2 out-tangent for cubic splines; else the value.
    auto key = [&](size_t k, size_t part) {
        return values.data() + k * stride + (cubic ? part * width : 0);
    };
    const size_t last = times.size() - 1;
    if (!(time > times.front())) return load(key(0, 1), path);  // NaN reads as the start
    if (time >= times.back()) return load(key(last, 1), path);
    // Clamped so that keys out of order cannot pick an interval outside the list.
    const size_t next = std::clamp<size_t>(
        std::upper_bound(times.begin(), times.end(), time) - times.begin(), 1, last);
    const size_t k = next - 1;
    const float span = times[next] - times[k];
    // Keys sharing one time leave no span to divide by, so the later key is taken.
    const float s = span > 0 ? std::clamp((time - times[k]) / span, 0.0f, 1.0f) : 1.0f;
    switch (interpolation) {
        case Interpolation::Step:
            return load(key(k, 1), path);
        case Interpolation::Linear:
            return blendChannel(path, load(key(k, 1), path), load(key(next, 1), path), s);
        case Interpolation::CubicSpline:
            return hermite(key(k, 1), key(k, 2), key(next, 0), key(next, 1), span, s, path);
    }
    return std::nullopt;
}

float AnimationClip::duration() const {
    // Starting from 0 keeps the result from going negative, which the clamp in sample needs for a
    // valid range.
    float end = 0;
    for (const Channel& c : channels)
        if (!c.times.empty()) end = std::max(end, c.times.back());
    return end;
}

void AnimationClip::sample(const Object& root, float time) const {
    // The limit is the whole clip's length, so a channel that ends earlier holds its last key
    // while the others play on.
    const float t = std::clamp(time, 0.0f, duration());
    for (const Channel& c : channels) {
        Object* target = root.scene().find(c.target);
        if (!target) continue;
        if (auto value = c.evaluate(t)) writeChannel(*target, c.path, *value);
    }
}

ChannelValue readChannel(const Object& target, Path path) {
    switch (path) {
        case Path::Translation:
            return valueOf(target.localPosition());
        case Path::Rotation:
            return valueOf(target.localRotation());
        case Path::Scale:
            return valueOf(target.localScale());
    }
    return {};
}

void writeChannel(Object& target, Path path, ChannelValue value) {
    switch (path) {
        case Path::Translation:
            target.setLocalPosition(vectorOf(value));
            break;
        case Path::Rotation:
            target.setLocalRotation(quatOf(value));
            break;
        case Path::Scale:
            target.setLocalScale(vectorOf(value));
            break;
    }
}

ChannelValue blendChannel(Path path, ChannelValue a, ChannelValue b, float t) {
    if (path == Path::Rotation) return valueOf(slerp(quatOf(a), quatOf(b), t));
    return valueOf(lerp(vectorOf(a), vectorOf(b), t));
}

}  // namespace vz
