#pragma once
// The part motions both generations of the vehicle mechanics make alike: door swings and their
// covers, the driver seat's step, window toggles, pane lists, tailgate, mirror pair, roof
// sunshade, fridge, and showing groups of objects.
#include <array>
#include <string>
#include <vector>

#include "platform/curve.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/tween.h"

namespace parts {

using Objects = std::vector<vz::Ref<vz::Object>>;
// Door flags by slot: LF, RF, LR, RR.
using DoorFlags = std::array<bool, 4>;

// Seconds from a door motion to the re-check of the covers.
constexpr float kCoverRecheckTime = 3;
// Local x scales of the drawn roof sunshade's front and rear rolls.
constexpr float kFrontRollDrawn = 14;
constexpr float kBackRollDrawn = 30;
// Seconds of a fridge motion, and of its busy lock.
constexpr float kFridgeTime = 3.5f;

// x and y of v; z is +60 for a left door, -60 for a right one.
vz::Vec3 doorOpenRotation(vz::Vec3 v, bool left);
// The toggle's swing over time: open eases out-exponentially, closed along the scene's curve.
// It runs alongside a motion still under way on the door.
void swingDoor(vz::Tweens& tweens, vz::Object& door, bool open, vz::Vec3 openRotation,
               vz::Vec3 closedRotation, float time, const vz::Curve& closeCurve);

// Hides the covers that belong to open doors; covers of closed doors are left as they are
// until the re-check.
void hideCoversOfOpenDoors(const Objects& covers, const DoorFlags& open);
// Shows each cover whose doors are at rest, hides the others.
void recheckCovers(const Objects& covers, const Objects& doors);
// A door at rest is turned to (0, 0, 0); a sliding door does not turn, so it counts as at rest
// wherever it is.
bool doorAtRest(const Objects& doors, int slot);
// Whether a door is turned away from rest, tested in the order RF, LF, RR, LR.
bool anyDoorTurned(const Objects& doors);
// Slides the seat back from home while the left-front door is open; home otherwise. Nothing
// without a seat.
void seatStep(vz::Tweens& tweens, const vz::Ref<vz::Object>& seat, vz::Vec3 home,
              bool leftFrontOpen);

// Flips the window's flag and tilts and scales it open or back over time; a missing window
// leaves only the flag flipped.
void toggleWindow(vz::Tweens& tweens, bool& flag, vz::Object* window, float tilt,
                  vz::Vec3 openScale, float time);
// "a,b,c,d", integer percentages placing the four panes at once; pieces after the fourth are
// ignored. Every piece is parsed before a pane moves. The state list also slides the first pane
// along its own x and y.
void placePanesFromState(const Objects& panes, const std::string& state);
void placePanesFromPosition(const Objects& panes, const std::string& position);
// Passes the text unchanged to the host activity's "onWindowPosChanged".
void reportWindowPosition(const std::string& position);

// The tailgate and its struts over 5 seconds; running motions are not stopped.
struct TailgatePose {
    vz::Vec3 lid;
    vz::Vec3 barScale;
    vz::Vec3 barRotation;
};
void moveTailgate(vz::Tweens& tweens, const vz::Ref<vz::Object>& lid, const Objects& bars,
                  const TailgatePose& pose);

// Flips the flag; folds the left mirror to rotation and the right to its negation, or both back
// to (0, 0, 0), over 1 second.
void toggleMirrorPair(vz::Tweens& tweens, bool& flag, const vz::Ref<vz::Object>& left,
                      const vz::Ref<vz::Object>& right, vz::Vec3 rotation);

// The roof sunshade drawn at once.
void drawRoofShade(vz::Tweens& tweens, const vz::Ref<vz::Object>& front,
                   const vz::Ref<vz::Object>& back);
// Over 3 seconds, ease out-quadratic.
void moveRoofPart(vz::Tweens& tweens, vz::Object& part, vz::Vec3 target);

// Slides the fridge's local x home and to its target: a fridge at home goes
// out, one at the target comes home, one elsewhere gets both motions, the later one winning.
void slideFridge(vz::Tweens& tweens, vz::Object& fridge, vz::Vec3 home, vz::Vec3 target);
// Component-wise float equality of the local position.
bool exactlyAt(const vz::Object& part, vz::Vec3 localPosition);

void setShown(const Objects& objects, bool shown);

}  // namespace parts
