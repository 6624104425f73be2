#pragma once
// Frame time as components read it.
namespace vz {

struct Time {
    float deltaTime = 0;          // scaled: frame delta times timeScale
    float unscaledDeltaTime = 0;  // frame delta as given
    float timeScale = 1;
    double time = 0;  // scaled seconds since start
    double unscaledTime = 0;
    int frameCount = 0;  // frames stepped so far; the first frame is 1

    void advance(float dt) {
        unscaledDeltaTime = dt;
        deltaTime = dt * timeScale;
        time += deltaTime;
        unscaledTime += dt;
        ++frameCount;
    }
    float delta(bool unscaled) const { return unscaled ? unscaledDeltaTime : deltaTime; }
};

}  // namespace vz
