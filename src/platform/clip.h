#pragma once
// Animation clips: keyframed local transforms of the nodes of a scene, as read from a package.
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/registry.h"

namespace vz {

class Object;

class AnimationClip : public Lifetime {
  public:
    enum class Path { Translation, Rotation, Scale };
    enum class Interpolation { Linear, Step, CubicSpline };

    struct Channel {
        std::string target;  // node path from the scene root
        Path path = Path::Translation;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;  // ascending seconds
        // Per key: 3 floats (translation, scale) or 4 (rotation quaternion x, y, z, w); cubic
        // spline keys hold in-tangent, value, out-tangent in that order.
        std::vector<float> values;
    };

    std::string name;
    std::vector<Channel> channels;

    // Time of the last key over all channels.
    float duration() const;
    // Poses the channels' targets, found by path under the scene of root, at time seconds
    // (clamped to the clip).
    void sample(const Object& root, float time) const;
};

template <>
struct FieldCodec<Ref<AnimationClip>> {
    static void decode(Ref<AnimationClip>& out, const Value& v, FieldContext& ctx) {
        AssetFieldCodec<AnimationClip>::decode(out, v, ctx, "clip");
    }
};

}  // namespace vz
