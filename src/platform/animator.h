#pragma once
// Animation state machine: boolean parameters choose, through transitions, the state whose clip
// poses the scene; a transition with a duration cross-fades the outgoing and incoming poses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clip.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

// A boolean parameter; declared as {"name": ..., "default": ...}, the default being its value
// until set.
struct AnimatorParameter {
    std::string name;
    bool value = false;
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;  // unset: the state holds the pose it finds
    float speed = 1;
    bool loop = false;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

struct AnimatorTransition {
    std::string from;  // a state's name, or "any"
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    float duration = 0;                         // cross-fade seconds; 0 cuts
};

template <>
struct FieldCodec<AnimatorParameter> {
    static void decode(AnimatorParameter& out, const Value& v, FieldContext& ctx);
};
template <>
struct FieldCodec<AnimatorState> {
    static void decode(AnimatorState& out, const Value& v, FieldContext& ctx);
};
template <>
struct FieldCodec<AnimatorCondition> {
    static void decode(AnimatorCondition& out, const Value& v, FieldContext& ctx);
};
template <>
struct FieldCodec<AnimatorTransition> {
    static void decode(AnimatorTransition& out, const Value& v, FieldContext& ctx);
};

// Each frame: the first transition (in declaration order) leaving the current state, or "any"
// transition into another state, whose conditions all hold is taken, unless a cross-fade is
// running; state time advances by the scaled delta times speed times the state's speed; the pose
// is written to the clip targets' local transforms when it changed. A non-looping state stops
// at its clip's end and holds. Targets are bound when the Animator wakes.
class Animator : public Component {
    VZ_COMPONENT(Animator)
  public:
    static constexpr std::string_view kAnyState = "any";

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;
    float speed = 1;

    // An unknown name writes an error line and changes nothing (GetBool reads false).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool hasParameter(std::string_view name) const;

    // The state playing (the incoming one during a cross-fade); empty without states.
    const std::string& currentState() const;
    // State time over its clip's length; a non-looping state has finished at 1, a looping one
    // counts on past it; 1 for a state without a clip.
    float normalizedTime() const;
    bool isInTransition() const { return previous_ >= 0; }
    // Jumps to the start of the named state, ending any cross-fade.
    void Play(const std::string& stateName);

    // Binds the clips' targets and the transitions again after states, transitions or
    // parameters changed at run time; starts over in the default state.
    void rebind();

  protected:
    void onCreate() override { rebind(); }
    void update() override;

  private:
    // A target transform that some state's clip moves.
    struct Track {
        Ref<Object> target;
        AnimationClip::Path path;
    };
    struct BoundState {
        Ref<AnimationClip> clip;
        float length = 0;
        size_t firstChannel = 0;  // into channelTracks_
    };
    struct BoundCondition {
        size_t parameter;
        bool value;
    };
    struct BoundTransition {
        int from;  // state index, or kAny
        int to;
        float duration;
        size_t firstCondition, conditionCount;  // into conditions_
    };
    static constexpr int kAny = -1;

    void error(std::string_view operation, const std::string& reason) const;
    int stateIndex(std::string_view name) const;
    int parameterIndex(std::string_view name) const;
    void bindState(const AnimatorState& state);
    // The track moving path of target, added when no state's clip moved it yet.
    int trackFor(Object& target, AnimationClip::Path path);
    void bindTransition(const AnimatorTransition& transition);
    void enter(int state);

    bool holds(const BoundTransition& t) const;
    void takeTransition();
    void begin(const BoundTransition& t);
    void advance(int state, double& time, float dt) const;
    float sampleTime(int state, double time) const;
    // Writes the state's clip at time into values (per track), marking the tracks it moves.
    void sampleInto(int state, double time, std::vector<ChannelValue>& values);
    void pose();
    void poseBlend();

    std::vector<Track> tracks_;
    std::vector<int> channelTracks_;  // per state, per clip channel: track index, -1 unbound
    std::vector<BoundState> bound_;
    std::vector<BoundTransition> transitions_;
    std::vector<BoundCondition> conditions_;
    // Per track, for cross-fades: pose when the fade began, the two sampled poses, and which
    // tracks either clip moves.
    std::vector<ChannelValue> held_, outgoing_, incoming_;
    std::vector<uint8_t> moved_;

    int current_ = -1;
    double time_ = 0;
    int previous_ = -1;  // the outgoing state during a cross-fade
    double previousTime_ = 0;
    float fade_ = 0, fadeDuration_ = 0;
    float posedTime_ = 0;  // sample time of the last pose written outside a fade
    bool posed_ = false;
};

}  // namespace vz
