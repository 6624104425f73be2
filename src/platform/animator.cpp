/*
 * Decodes declared states, transitions and parameters, resolves their names to indices, and runs
 * the resulting state machine each frame to pose scene objects. rebind() turns states and
 * transitions into flat tables and gives each animated target and path one track; update() then
 * takes a transition, advances state time, samples clips into per-track buffers and writes those
 * to the targets. The bound indices refer to the public vectors as they stood at rebind(), so
 * edits to these need another rebind(). previous_ decides the route: negative means a plain pose,
 * otherwise two states are sampled and blended.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace vz {

VZ_REGISTER(Animator, "Animator", VZ_FIELDS(t, parameters); VZ_FIELDS(t, states);
            VZ_FIELDS(t, defaultState); VZ_FIELDS(t, transitions); VZ_FIELDS(t, speed);
            VZ_OPS(t, Play))

// ---- field codecs ----

namespace {

// Decodes an object value member by member; member() returns false for a key it does not know.
void decodeMembers(const Value& v, std::initializer_list<const char*> required,
                   const std::function<bool(std::string_view, const Value&)>& member) {
    const Value::Members* members = v.asObject();
    if (!members) throw FieldError(std::string("expected an object, got ") + v.typeName());
    // Required keys are checked before any member is decoded, so a missing one is reported ahead
    // of a bad value elsewhere.
    for (const char* key : required)
        if (!v.member(key)) throw FieldError(std::string("missing \"") + key + "\"");
    for (const auto& [key, value] : *members) {
        bool known = false;
        try {
            known = member(key, value);
        } catch (const FieldError& e) {
            // Each nesting level puts its own key in front, so the final message reads as a path
            // from the outer member to the inner one.
            throw FieldError("\"" + key + "\": " + e.what());
        }
        // Thrown outside the try block, so the key is not prefixed a second time.
        if (!known) throw FieldError("unknown member \"" + key + "\"");
    }
}

// The constant true lets a member callback decode and report the key as known in one return
// statement.
template <typename M>
bool into(M& member, const Value& v, FieldContext& ctx) {
    FieldCodec<M>::decode(member, v, ctx);
    return true;
}

}  // namespace

// Decodes into a local and moves it out at the end, so a FieldError leaves out untouched; the
// other codecs below do the same.
void FieldCodec<AnimatorParameter>::decode(AnimatorParameter& out, const Value& v,
                                           FieldContext& ctx) {
    AnimatorParameter p;
    decodeMembers(v, {"name"}, [&](std::string_view key, const Value& m) {
        if (key == "name") return into(p.name, m, ctx);
        if (key == "default") return into(p.value, m, ctx);
        return false;
    });
    out = std::move(p);
}

void FieldCodec<AnimatorState>::decode(AnimatorState& out, const Value& v, FieldContext& ctx) {
    AnimatorState s;
    decodeMembers(v, {"name"}, [&](std::string_view key, const Value& m) {
        if (key == "name") return into(s.name, m, ctx);
        if (key == "clip") return into(s.clip, m, ctx);
        if (key == "speed") return into(s.speed, m, ctx);
        if (key == "loop") return into(s.loop, m, ctx);
        return false;
    });
    out = std::move(s);
}

void FieldCodec<AnimatorCondition>::decode(AnimatorCondition& out, const Value& v,
                                           FieldContext& ctx) {
    AnimatorCondition c;
    decodeMembers(v, {"parameter"}, [&](std::string_view key, const Value& m) {
        if (key == "parameter") return into(c.parameter, m, ctx);
        if (key == "value") return into(c.value, m, ctx);
        return false;
    });
    out = std::move(c);
}

void FieldCodec<AnimatorTransition>::decode(AnimatorTransition& out, const Value& v,
                                            FieldContext& ctx) {
    AnimatorTransition t;
    decodeMembers(v, {"from", "to"}, [&](std::string_view key, const Value& m) {
        if (key == "from") return into(t.from, m, ctx);
        if (key == "to") return into(t.to, m, ctx);
        if (key == "conditions") return into(t.conditions, m, ctx);
        if (key != "duration") return false;
        into(t.duration, m, ctx);
        // Written as a negated comparison so that NaN is rejected along with negative numbers.
        if (!(t.duration >= 0)) throw FieldError("expected 0 or more seconds");
        return true;
    });
    out = std::move(t);
}

// ---- parameters and queries ----

void Animator::error(std::string_view operation, const std::string& reason) const {
    engine().log().error("Animator." + std::string(operation) + ": " + reason + " on \"" +
                         object().path() + "\"");
}

// With duplicate names the first declaration wins.
int Animator::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

// Counts over bound_, not states: a state added since the last rebind() is not found, and during
// rebind() nothing is found until the states are bound.
int Animator::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < bound_.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

void Animator::SetBool(const std::string& name, bool value) {
    int p = parameterIndex(name);
    if (p < 0) return error("SetBool", "no parameter \"" + name + "\"");
    parameters[p].value = value;
}

bool Animator::GetBool(const std::string& name) const {
    int p = parameterIndex(name);
    if (p < 0) {
        error("GetBool", "no parameter \"" + name + "\"");
        return false;
    }
    return parameters[p].value;
}

bool Animator::hasParameter(std::string_view name) const {
    return parameterIndex(name) >= 0;
}

// Returns a reference, hence the static empty string. The size check covers states removed before
// the next update() rebinds.
const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 && size_t(current_) < states.size() ? states[current_].name : none;
}

// Looping time is not wrapped here: 5 seconds into a 2-second clip gives 2.5.
float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    const float length = bound_[current_].length;
    return length > 0 ? float(time_ / length) : 1.0f;
}

void Animator::Play(const std::string& stateName) {
    int s = stateIndex(stateName);
    if (s < 0) return error("Play", "no state \"" + stateName + "\"");
    enter(s);
}

// Clearing previous_ ends a running fade, and clearing posed_ makes the next pose() write even if
// its sample time equals the last one written.
void Animator::enter(int state) {
    current_ = state;
    time_ = 0;
    previous_ = -1;
    posed_ = false;
}

// ---- binding ----

void Animator::rebind() {
    tracks_.clear();
    channelTracks_.clear();
    bound_.clear();
    transitions_.clear();
    conditions_.clear();
    // States go first, because bindTransition() looks names up through bound_. The per-track
    // buffers are sized last, once every state has added its tracks.
    for (const AnimatorState& s : states) bindState(s);
    for (const AnimatorTransition& t : transitions) bindTransition(t);
    held_.assign(tracks_.size(), {});
    outgoing_.assign(tracks_.size(), {});
    incoming_.assign(tracks_.size(), {});
    moved_.assign(tracks_.size(), 0);

    // An empty name picks state 0 silently, an unknown one picks it after an error; without states
    // current_ becomes -1 and update() does nothing.
    int first = defaultState.empty() ? 0 : stateIndex(defaultState);
    if (first < 0) {
        error("rebind", "no default state \"" + defaultState + "\"");
        first = 0;
    }
    enter(bound_.empty() ? -1 : first);
}

void Animator::bindState(const AnimatorState& state) {
    // Pushed even without a clip, so that bound_ and states share indices. firstChannel is taken
    // before this state's channels are appended.
    BoundState b{state.clip, 0, channelTracks_.size()};
    bound_.push_back(b);
    if (!state.clip) return;
    bound_.back().length = state.clip->duration();
    const Scene& scene = object().scene();
    for (const AnimationClip::Channel& c : state.clip->channels) {
        Object* target = c.valid() ? scene.find(c.target) : nullptr;
        // An unresolved channel still takes a slot, since sampleInto() finds channel c at
        // firstChannel + c.
        channelTracks_.push_back(target ? trackFor(*target, c.path) : -1);
    }
}

// States that move the same path of the same target share a track, which is what lets a cross-fade
// blend their values slot by slot.
int Animator::trackFor(Object& target, AnimationClip::Path path) {
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i].target.get() == &target && tracks_[i].path == path) return int(i);
    tracks_.push_back({&target, path});
    return int(tracks_.size()) - 1;
}

void Animator::bindTransition(const AnimatorTransition& transition) {
    const bool any = transition.from == kAnyState;
    // kAny equals the -1 that stateIndex() returns for an unknown name, so the check below needs
    // the separate flag to tell them apart.
    const int from = any ? kAny : stateIndex(transition.from);
    const int to = stateIndex(transition.to);
    const std::string name = "transition \"" + transition.from + "\" to \"" + transition.to + "\"";
    if ((!any && from < 0) || to < 0) return error("rebind", name + " names an unknown state");
    const size_t first = conditions_.size();
    for (const AnimatorCondition& c : transition.conditions) {
        int p = parameterIndex(c.parameter);
        if (p < 0) {
            // Drops the conditions already added for this transition, so a rejected one leaves no
            // entries behind.
            conditions_.resize(first);
            return error("rebind", name + " tests an unknown parameter \"" + c.parameter + "\"");
        }
        conditions_.push_back({size_t(p), c.value});
    }
    transitions_.push_back({from, to, transition.duration, first, transition.conditions.size()});
}

// ---- per frame ----

void Animator::update() {
    // States changed without a rebind: the bound indices no longer fit them.
    if (bound_.size() != states.size()) rebind();
    if (current_ < 0) return;
    // Chosen before time advances, so a newly entered state already receives this frame's delta.
    // During a fade no transition is considered.
    if (!isInTransition()) takeTransition();
    const float dt = engine().time().deltaTime * speed;
    advance(current_, time_, dt);
    if (!isInTransition()) return pose();
    advance(previous_, previousTime_, dt);
    // The absolute value lets a fade finish when speed is negative; at speed 0 it stands still.
    fade_ += std::abs(dt);
    poseBlend();
    // Tested after blending, so the last fade frame is written at full weight before the outgoing
    // state is dropped.
    if (fade_ >= fadeDuration_) {
        previous_ = -1;
        posed_ = false;
    }
}

bool Animator::holds(const BoundTransition& t) const {
    // An "any" transition is skipped while its target is already current; otherwise it would
    // restart that state again and again. A transition naming its own state as source may restart
    // it. With no conditions the loop is empty and the transition holds at once.
    if (t.from == kAny ? t.to == current_ : t.from != current_) return false;
    for (size_t i = t.firstCondition; i < t.firstCondition + t.conditionCount; ++i) {
        const BoundCondition& c = conditions_[i];
        if (c.parameter >= parameters.size() || parameters[c.parameter].value != c.value)
            return false;
    }
    return true;
}

void Animator::takeTransition() {
    for (const BoundTransition& t : transitions_)
        if (holds(t)) return begin(t);
}

void Animator::begin(const BoundTransition& t) {
    // A cut needs no held pose. Past this point the duration is above 0, which poseBlend() relies
    // on when dividing by it.
    if (!(t.duration > 0)) return enter(t.to);
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (Object* target = tracks_[i].target.get())
            held_[i] = readChannel(*target, tracks_[i].path);
    // Saved before enter(), which overwrites current_ and time_ and resets previous_; the fade
    // fields must therefore be set after it.
    const int from = current_;
    const double fromTime = time_;
    enter(t.to);
    previous_ = from;
    previousTime_ = fromTime;
    fade_ = 0;
    fadeDuration_ = t.duration;
}

// Clamps at both ends, so a non-looping state played backwards stops at 0. Looping time runs on
// unwrapped, and sampleTime() folds it.
void Animator::advance(int state, double& time, float dt) const {
    time += double(dt) * states[state].speed;
    if (!states[state].loop) time = std::clamp(time, 0.0, double(bound_[state].length));
}

float Animator::sampleTime(int state, double time) const {
    const double length = bound_[state].length;
    if (!states[state].loop || !(length > 0)) return float(time);
    // fmod keeps the sign of time: with length 2, a time of 5 samples at 1, while -0.5 gives -0.5
    // and is shifted to 1.5.
    const double t = std::fmod(time, length);
    return float(t < 0 ? t + length : t);
}

void Animator::sampleInto(int state, double time, std::vector<ChannelValue>& values) {
    const BoundState& b = bound_[state];
    const AnimationClip* clip = b.clip.get();
    if (!clip) return;
    const float t = sampleTime(state, time);
    // Keeps the index inside channelTracks_ should the clip hold more channels than were bound.
    const size_t count = std::min(clip->channels.size(), channelTracks_.size() - b.firstChannel);
    for (size_t c = 0; c < count; ++c) {
        const int track = channelTracks_[b.firstChannel + c];
        if (track < 0) continue;
        // A channel without a value leaves its slot and mark alone, so in a fade the held pose
        // stays there.
        if (auto value = clip->channels[c].evaluate(t)) {
            values[track] = *value;
            moved_[track] = 1;
        }
    }
}

void Animator::pose() {
    const float t = sampleTime(current_, time_);
    if (posed_ && t == posedTime_) return;  // nothing moved: leave the targets to others
    posed_ = true;
    posedTime_ = t;
    // incoming_ keeps values from earlier samples, so only tracks marked by this one may be
    // written.
    std::fill(moved_.begin(), moved_.end(), 0);
    sampleInto(current_, time_, incoming_);
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (Object* target = tracks_[i].target.get(); target && moved_[i])
            writeChannel(*target, tracks_[i].path, incoming_[i]);
}

void Animator::poseBlend() {
    const float weight = std::min(1.0f, fade_ / fadeDuration_);
    // Cleared once for both samples, so the marks end up as the union of the tracks either clip
    // moves.
    std::fill(moved_.begin(), moved_.end(), 0);
    // A track only one of the clips moves blends with where it stood when the fade began.
    std::copy(held_.begin(), held_.end(), outgoing_.begin());
    std::copy(held_.begin(), held_.end(), incoming_.begin());
    sampleInto(previous_, previousTime_, outgoing_);
    sampleInto(current_, time_, incoming_);
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (Object* target = tracks_[i].target.get(); target && moved_[i])
            writeChannel(*target, tracks_[i].path,
                         blendChannel(tracks_[i].path, outgoing_[i], incoming_[i], weight));
}

}  // namespace vz
