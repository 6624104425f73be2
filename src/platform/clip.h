#pragma once
// Animation clips: keyframed local transforms of the nodes of a scene, as read from a package.
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/shared_values.h"

namespace vz {

class Object;

// One channel's value at one time: a position or scale in x, y, z, or a rotation quaternion.
struct ChannelValue {
    float x = 0, y = 0, z = 0, w = 1;
};

class AnimationClip : public Lifetime {
  public:
    enum class Path { Translation, Rotation, Scale };
    enum class Interpolation { Linear, Step, CubicSpline };

    struct Channel {
        std::string target;  // node path from the scene root
        Path path = Path::Translation;
        Interpolation interpolation = Interpolation::Linear;
        // Both shared with the other channels that read the same accessors.
        SharedValues<float> times;  // ascending seconds
        // Per key: 3 floats (translation, scale) or 4 (rotation quaternion x, y, z, w); cubic
        // spline keys hold in-tangent, value, out-tangent in that order.
        SharedValues<float> values;

        // Keys present and as many values as the keys and interpolation call for.
        bool valid() const;
        // The value at time seconds, held at the first and last keys; nothing for a channel
        // that is not valid().
        std::optional<ChannelValue> evaluate(float time) const;
    };

    std::string name;
    std::vector<Channel> channels;

    // Time of the last key over all channels.
    float duration() const;
    // Poses the channels' targets, found by path under the scene of root, at time seconds
    // (clamped to the clip). Resolves the paths on every call; a missing target is skipped.
    void sample(const Object& root, float time) const;
};

// A target's current local value for a channel path.
ChannelValue readChannel(const Object& target, AnimationClip::Path path);
void writeChannel(Object& target, AnimationClip::Path path, ChannelValue value);
// From a to b at weight t: linear for positions and scales, shortest-path slerp for rotations.
ChannelValue blendChannel(AnimationClip::Path path, ChannelValue a, ChannelValue b, float t);

template <>
struct FieldCodec<Ref<AnimationClip>> {
    static void decode(Ref<AnimationClip>& out, const Value& v, FieldContext& ctx) {
        AssetFieldCodec<AnimationClip>::decode(out, v, ctx, "clip");
    }
};

}  // namespace vz
