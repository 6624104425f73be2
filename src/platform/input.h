#pragma once
// Input as components read it: what happened since the last frame, fixed for the whole frame.
// Hosts feed events from any thread; they take effect at the start of the next frame, in the
// order they were fed (docs/conventions.md, "Input").
//
// Screen positions are pixels of the display, origin at the bottom-left corner, y up.
#include <array>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace vz {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the last frame; zero in the frame the touch began
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // "Mouse X" and "Mouse Y" are the frame's pointer delta in pixels times this factor.
    static constexpr float kPointerAxisScale = 0.1f;
    static constexpr int kMouseButtons = 3;  // 0 primary, 1 secondary, 2 middle

    // Host side, any thread.
    // A key went down ("p", "m", "escape": lower-case names).
    void pressKey(std::string_view key);
    // Characters typed (UTF-8); the focused text field takes them.
    void typeText(std::string_view text);
    void touch(int fingerId, TouchPhase phase, Vec2 position);
    void mouseMove(Vec2 position);
    // A button outside 0..2 is ignored.
    void mouseButton(int button, bool down);
    // Wheel travel, positive away from the user; the frame's deltas add up.
    void scroll(float delta);

    // Frame side.
    // True during the frame after the key went down.
    bool getKeyDown(std::string_view key) const { return down_.count(key) > 0; }
    // What was typed since the last frame, in order.
    const std::string& typedText() const { return typed_; }
    // Touches in the order they began.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Aborts with IndexOutOfRange past the last touch.
    const Touch& getTouch(int index) const;
    // The first touch counts as the primary button and moves the pointer while it is down.
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return pointer_; }
    // The mouse itself, apart from touches: present once a mouse move has been fed (hosts with
    // only a touch screen feed none), at the position of the latest move.
    bool hasMouse() const { return mouseSeen_; }
    Vec2 mouseOwnPosition() const { return mouseAt_; }
    // "Mouse X", "Mouse Y" (pointer delta, scaled) and "Mouse ScrollWheel"; other names read 0.
    float getAxis(std::string_view name) const;

    // Engine side: takes the events fed since the last frame.
    void beginFrame();

  private:
    enum class Kind { Touch, MouseMove, MouseButton, Scroll };
    struct Event {
        Kind kind;
        int id;  // finger or button
        TouchPhase phase;
        Vec2 position;
        float amount;  // scroll delta; 1 for a button going down, 0 for up
    };
    using Buttons = std::array<bool, kMouseButtons>;

    void push(const Event& e);
    // False when the event has to wait for the next frame.
    bool apply(const Event& e);
    bool applyTouch(const Event& e);
    bool applyButton(const Event& e);
    void movePointer(Vec2 to, Vec2& from);
    Touch* findTouch(int fingerId);
    void startFrameState();
    bool primaryTouchDown() const;

    std::mutex mutex_;
    std::set<std::string, std::less<>> pending_;
    std::vector<Event> events_;
    std::vector<Event> applying_;  // the events beginFrame() took from events_
    std::set<std::string, std::less<>> down_;
    std::string pendingText_;
    std::string typed_;

    std::vector<Touch> touches_;
    std::vector<Vec2> touchStart_;  // each touch's position at the start of the frame
    int primaryFinger_ = -1;        // the touch acting as the pointer, -1 for none
    Buttons mouseHeld_{};           // the mouse's own buttons
    Buttons changed_{};             // a button changed this frame: its next change waits
    Buttons held_{};                // mouse or primary touch, this frame and the last
    Buttons heldBefore_{};
    Vec2 pointer_;
    Vec2 mouseAt_;
    bool mouseSeen_ = false;
    Vec2 pointerDelta_;
    float scroll_ = 0;
};

}  // namespace vz
