/*
 * Works out target poses and starts tweens on parts the caller hands in; nothing is kept here
 * between calls, so flags and references stay the caller's. The window and mirror toggles flip the
 * caller's flag at once and choose their targets from its old value. Pane lists run from text
 * through paneNumbers to positions that are set directly, without a tween. For the covers,
 * hideCoversOfOpenDoors goes by the door flags, while recheckCovers goes by the angles the doors
 * really stand at.
 */
#include "mechanics/PartMotions.h"

#include "platform/abort.h"
#include "platform/host_bridge.h"
#include "platform/parse.h"

namespace parts {

namespace {

constexpr float kDoorOpenZ = 60;     // z of an open left door; a right one takes its negation
constexpr float kSeatBackX = 0.25f;  // local x of the driver seat slid back
constexpr float kSeatTime = 1;       // seconds
constexpr float kTrunkTime = 5;
constexpr float kMirrorPairTime = 1;
constexpr float kRoofMoveTime = 3;

// Depth of a pane at a percentage: 100 is flush, 0 is 0.4 down.
float paneDepth(int v) {
    // 50 gives 50 * 0.4 / 100 - 0.4 = -0.2. Nothing clamps v, so 150 would put the pane at +0.2,
    // beyond flush.
    return v * 0.4f / 100 - 0.4f;
}

std::array<int, 4> paneNumbers(const std::string& text) {
    const std::vector<std::string> pieces = vz::split(text, ",");
    std::array<int, 4> numbers{};
    for (int i = 0; i < 4; ++i) numbers[i] = vz::parseInt(vz::checked(pieces, i));
    return numbers;
}

void placePanes(const Objects& panes, const std::array<vz::Vec3, 4>& positions) {
    // The panes jump to their places with no tween. Each list must hold at least four entries,
    // since every slot from 0 to 3 is looked up.
    for (int i = 0; i < 4; ++i) vz::checked(panes, i)->setLocalPosition(positions[i]);
}

}  // namespace

vz::Vec3 doorOpenRotation(vz::Vec3 v, bool left) {
    return {v.x, v.y, left ? kDoorOpenZ : -kDoorOpenZ};
}

void swingDoor(vz::Tweens& tweens, vz::Object& door, bool open, vz::Vec3 openRotation,
               vz::Vec3 closedRotation, float time, const vz::Curve& closeCurve) {
    // The closing curve has no part in opening; both directions take the same time.
    if (open)
        tweens.localRotate(door, openRotation, time).ease(vz::Ease::OutExpo);
    else
        tweens.localRotate(door, closedRotation, time).ease(closeCurve);
}

void hideCoversOfOpenDoors(const Objects& covers, const DoorFlags& open) {
    // A rear cover also depends on the front door of its side: with only the left front door open
    // (slot 0), covers 0 and 2 are hidden and 1 and 3 are left alone.
    const bool hide[] = {open[0], open[1], open[0] || open[2], open[1] || open[3]};
    for (int i = 0; i < 4; ++i)
        if (hide[i]) vz::checked(covers, i)->setActive(false);
}

void recheckCovers(const Objects& covers, const Objects& doors) {
    // Same pairing as when hiding, but read from the doors' present rotation. A door still turning
    // at this moment is not at rest, so its cover stays hidden until another check.
    const bool shown[] = {doorAtRest(doors, 0), doorAtRest(doors, 1),
                          doorAtRest(doors, 2) && doorAtRest(doors, 0),
                          doorAtRest(doors, 3) && doorAtRest(doors, 1)};
    for (int i = 0; i < 4; ++i) vz::checked(covers, i)->setActive(shown[i]);
}

bool doorAtRest(const Objects& doors, int slot) {
    return vz::checked(doors, slot)->localEulerAngles() == vz::Vec3::zero();
}

bool anyDoorTurned(const Objects& doors) {
    for (int slot : {1, 0, 3, 2})
        if (!doorAtRest(doors, slot)) return true;
    return false;
}

void seatStep(vz::Tweens& tweens, const vz::Ref<vz::Object>& seat, vz::Vec3 home,
              bool leftFrontOpen) {
    if (!seat) return;
    // Only a seat standing at home can go back. Called while the seat is away from home, even in
    // mid-slide, this sends it home although the door is open.
    const bool fromHome = seat->localPosition() == home;
    tweens.localMoveAxis(*seat, 0, fromHome && leftFrontOpen ? kSeatBackX : home.x, kSeatTime);
}

void toggleWindow(vz::Tweens& tweens, bool& flag, vz::Object* window, float tilt,
                  vz::Vec3 openScale, float time) {
    // The old value picks both targets, since the flag itself has changed by the time the tweens
    // start.
    const bool wasOpen = flag;
    flag = !wasOpen;
    if (!window) return;
    tweens.localScale(*window, wasOpen ? vz::Vec3::one() : openScale, time);
    tweens.localRotate(*window, wasOpen ? vz::Vec3::zero() : vz::Vec3{tilt, 0, 0}, time);
}

void placePanesFromState(const Objects& panes, const std::string& state) {
    const std::array<int, 4> n = paneNumbers(state);
    const int a = n[0];
    // The first pane moves on all three axes: 50 gives about (-0.075, -0.049, -0.2), and 100
    // brings it to about zero on each. The other three change only in depth.
    placePanes(panes, {vz::Vec3{a * 0.15f / 100 - 0.15f, a * 0.098f / 100 - 0.098f, paneDepth(a)},
                       vz::Vec3{0, 0, paneDepth(n[1])}, vz::Vec3{0, 0, paneDepth(n[2])},
                       vz::Vec3{0, 0, paneDepth(n[3])}});
}

void placePanesFromPosition(const Objects& panes, const std::string& position) {
    const std::array<int, 4> n = paneNumbers(position);
    // Here the first pane is treated like the rest, so its x and y are set to 0 whatever the
    // percentage.
    placePanes(panes, {vz::Vec3{0, 0, paneDepth(n[0])}, vz::Vec3{0, 0, paneDepth(n[1])},
                       vz::Vec3{0, 0, paneDepth(n[2])}, vz::Vec3{0, 0, paneDepth(n[3])}});
}

void reportWindowPosition(const std::string& position) {
    vz::HostBridge* bridge = vz::HostBridge::current();
    // Without a bridge the text cannot be delivered, and the caller gets an exception instead of a
    // silent loss.
    if (!bridge) throw vz::HostCallError("no host bridge installed");
    bridge->callActivity("onWindowPosChanged", position);
}

void moveTailgate(vz::Tweens& tweens, const vz::Ref<vz::Object>& lid, const Objects& bars,
                  const TailgatePose& pose) {
    tweens.localRotate(*lid, pose.lid, kTrunkTime);
    for (const vz::Ref<vz::Object>& bar : bars) {
        tweens.localScale(*bar, pose.barScale, kTrunkTime);
        tweens.localRotate(*bar, pose.barRotation, kTrunkTime);
    }
}

void toggleMirrorPair(vz::Tweens& tweens, bool& flag, const vz::Ref<vz::Object>& left,
                      const vz::Ref<vz::Object>& right, vz::Vec3 rotation) {
    // One flag stands for both mirrors, so they are always sent the same way, even if one was
    // turned separately before.
    const bool wasSet = flag;
    flag = !wasSet;
    tweens.localRotate(*left, wasSet ? vz::Vec3::zero() : rotation, kMirrorPairTime);
    tweens.localRotate(*right, wasSet ? vz::Vec3::zero() : -rotation, kMirrorPairTime);
}

void drawRoofShade(vz::Tweens& tweens, const vz::Ref<vz::Object>& front,
                   const vz::Ref<vz::Object>& back) {
    tweens.localScaleAxis(*front, 0, kFrontRollDrawn, 0);
    tweens.localScaleAxis(*back, 0, kBackRollDrawn, 0);
}

void moveRoofPart(vz::Tweens& tweens, vz::Object& part, vz::Vec3 target) {
    tweens.localMove(part, target, kRoofMoveTime).ease(vz::Ease::OutQuad);
}

void slideFridge(vz::Tweens& tweens, vz::Object& fridge, vz::Vec3 home, vz::Vec3 target) {
    // Both tests read the position before either motion has started.
    if (!(fridge.localPosition() == home)) tweens.localMoveAxis(fridge, 0, home.x, kFridgeTime);
    // The tests compare whole positions but the motions change x only, so home and target need the
    // same y and z for a fridge to count as having arrived at either.
    if (!(fridge.localPosition() == target)) tweens.localMoveAxis(fridge, 0, target.x, kFridgeTime);
}

bool exactlyAt(const vz::Object& part, vz::Vec3 localPosition) {
    // Compares the components itself instead of relying on Vec3's own ==, so the slightest
    // difference in one of them gives false.
    const vz::Vec3 p = part.localPosition();
    return p.x == localPosition.x && p.y == localPosition.y && p.z == localPosition.z;
}

void setShown(const Objects& objects, bool shown) {
    for (const vz::Ref<vz::Object>& o : objects) o->setActive(shown);
}

}  // namespace parts
