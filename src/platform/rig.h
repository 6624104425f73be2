#pragma once
// The camera rig: virtual cameras, and the brain on the main camera that shows the live one or a
// blend between two (docs/conventions.md, "Camera rig"). The engine runs it once per frame,
// after the after-frame updates.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/curve.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

class Engine;

// One axis of a pan/tilt aim, in degrees.
struct AimAxis {
    AimAxis() = default;
    AimAxis(std::string input, bool inverted, float low, float high, bool wraps)
        : inputAxis(std::move(input)), invert(inverted), min(low), max(high), wrap(wraps) {}

    float value = 0;
    float maxSpeed = 300;   // degrees per unit of input axis, per 60 frames
    std::string inputAxis;  // empty: no input
    bool invert = false;
    float min = -180;
    float max = 180;
    bool wrap = false;  // true: leaving one end enters at the other; false: clamped

    // What the axis read in the rig's last update of its camera, after inversion; 0 while the
    // camera is not in use.
    float inputValue() const { return input_; }

  private:
    friend class Rig;
    friend class VirtualCamera;
    float input_ = 0;
};

template <>
struct FieldCodec<AimAxis> {
    static void decode(AimAxis& out, const Value& v, FieldContext& ctx);
};

// Where a camera is and what it sees.
struct CameraState {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60;
};

class VirtualCamera : public Component {
    VZ_COMPONENT(VirtualCamera)
  public:
    int priority = 10;
    // With follow set, the camera orbits it at distance along its aim; without, it stands at
    // its object and looks along its aim (or at lookAt when that is set).
    Ref<Object> follow;
    Ref<Object> lookAt;
    float distance = 10;     // framing distance, metres
    float fieldOfView = 60;  // lens, vertical degrees
    AimAxis pan{"Mouse X", false, -180, 180, true};
    AimAxis tilt{"Mouse Y", true, -70, 70, false};

    // The framing distance applies (a follow target is set).
    bool hasFraming() const { return static_cast<bool>(follow); }
    // Becomes the first among the cameras of its priority; the brain sees it in the rig's next
    // update.
    void raiseToTop();
    // A horizontal or vertical drag reached the aim in the rig's last update.
    bool dragging() const { return pan.inputValue() != 0 || tilt.inputValue() != 0; }
    // Where the camera is this frame, from its object, target, distance and aim.
    CameraState state() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Rig;
    uint64_t order_ = 0;  // later raised or enabled wins among equal priorities
    int updatedFrame_ = -1;
};

class CameraBrain : public Component {
    VZ_COMPONENT(CameraBrain)
  public:
    using Activated = std::function<void(VirtualCamera* incoming, VirtualCamera* outgoing)>;

    float blendTime = 2;                      // seconds; 0 or less cuts
    Curve blendCurve = Curve::easeInOut01();  // on normalised blend time

    // The camera chosen in the rig's last update (nullptr without one).
    VirtualCamera* liveCamera() const { return live_.get(); }
    // The live camera, or one taking part in the running blend.
    bool isLive(const VirtualCamera& camera) const;
    bool isBlending() const { return !blend_.empty(); }
    // Called, in the order added, whenever another camera becomes live (at the start of its
    // blend); dropped once owner is destroyed.
    void addActivatedListener(const Lifetime& owner, Activated listener);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Rig;
    // One camera of a blend: the first is where it started, each later one blends in over its
    // duration; the last is the live camera.
    struct Stage {
        Ref<VirtualCamera> camera;  // empty once destroyed, or for a frozen start
        CameraState last;           // the camera's state when last seen
        float elapsed = 0;
        float duration = 0;
    };
    struct Listener {
        std::weak_ptr<detail::Life> owner;
        Activated fn;
    };

    void rigUpdate(VirtualCamera* choice, float dt);
    void switchTo(VirtualCamera* incoming);
    void advanceBlend(float dt);
    CameraState blendedState();
    CameraState stageState(Stage& stage) const;
    float weight(const Stage& stage) const;
    void apply(const CameraState& state);

    Ref<VirtualCamera> live_;
    std::vector<Stage> blend_;  // empty while no blend runs
    CameraState output_;        // what the brain showed last
    bool shown_ = false;        // output_ holds a camera's view
    std::vector<Listener> listeners_;
};

// The engine's rig service: the enabled cameras and brains, the axis input hook, the update.
class Rig {
  public:
    using AxisInput = std::function<float(std::string_view axis)>;

    explicit Rig(Engine& engine) : engine_(engine) {}
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // The aims read their input axes through the provider added last whose owner is alive;
    // without one, through the engine's Input.
    void addAxisInput(const Lifetime& owner, AxisInput provider);
    float axisInput(std::string_view axis);
    // Providers held, those of owners gone since the last addAxisInput() or axisInput() included.
    size_t axisInputCount() const { return providers_.size(); }

    // The highest priority among enabled cameras, the latest raised or enabled on ties.
    VirtualCamera* choose() const;
    // Frame step 8: every brain picks its live camera, updates the aims in use, blends.
    void update();

  private:
    friend class VirtualCamera;
    friend class CameraBrain;
    struct Provider {
        std::weak_ptr<detail::Life> owner;
        AxisInput fn;
    };

    void updateAim(VirtualCamera& camera);
    void updateAxis(AimAxis& axis);

    Engine& engine_;
    std::vector<VirtualCamera*> cameras_;  // enabled ones
    std::vector<CameraBrain*> brains_;
    std::vector<Ref<CameraBrain>> spareBrains_;  // update()'s snapshot storage, empty between
    std::vector<Provider> providers_;
    uint64_t nextOrder_ = 0;
};

}  // namespace vz
