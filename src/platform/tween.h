#pragma once
// Value animation. (Being built: the engine's interface to the tween system.)
namespace vz {

class Object;

class Tweens {
  public:
    // Advances every running tween, in creation order.
    void advance(float scaledDt, float unscaledDt);
    // Ends the tweens of a destroyed object silently.
    void onObjectDestroyed(const Object& object);
};

}  // namespace vz
