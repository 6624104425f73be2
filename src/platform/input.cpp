/*
 * Turns events fed by the host into input state that stays fixed for a frame. Feeding calls append
 * to queues under mutex_; beginFrame() swaps the queues out, resets the per-frame state, applies
 * the events in order and puts back those that must wait. The queries read the applied state
 * without the lock, so they must not run while beginFrame() does.
 */
#include "platform/input.h"

#include <algorithm>
#include <iterator>

#include "platform/abort.h"

namespace vz {

namespace {

bool hasEnded(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
}

}  // namespace

void Input::pressKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    pending_.emplace(key);
}

void Input::typeText(std::string_view text) {
    std::lock_guard lock(mutex_);
    pendingText_.append(text);
}

void Input::touch(int fingerId, TouchPhase phase, Vec2 position) {
    push({Kind::Touch, fingerId, phase, position, 0});
}

void Input::mouseMove(Vec2 position) {
    push({Kind::MouseMove, 0, TouchPhase::Moved, position, 0});
}

void Input::mouseButton(int button, bool down) {
    // applyButton() uses the number as an array index unchecked, so a bad one must not enter the
    // queue.
    if (button < 0 || button >= kMouseButtons) return;
    push({Kind::MouseButton, button, TouchPhase::Moved, {}, down ? 1.0f : 0.0f});
}

void Input::scroll(float delta) {
    push({Kind::Scroll, 0, TouchPhase::Moved, {}, delta});
}

void Input::push(const Event& e) {
    std::lock_guard lock(mutex_);
    events_.push_back(e);
}

const Touch& Input::getTouch(int index) const {
    if (index < 0 || index >= touchCount())
        throw IndexOutOfRange("touch " + std::to_string(index) + " of " +
                              std::to_string(touchCount()));
    return touches_[index];
}

bool Input::getMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && held_[button];
}

bool Input::getMouseButtonDown(int button) const {
    return getMouseButton(button) && !heldBefore_[button];
}

bool Input::getMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && !held_[button] && heldBefore_[button];
}

float Input::getAxis(std::string_view name) const {
    if (name == "Mouse X") return pointerDelta_.x * kPointerAxisScale;
    if (name == "Mouse Y") return pointerDelta_.y * kPointerAxisScale;
    if (name == "Mouse ScrollWheel") return scroll_;
    return 0;
}

void Input::beginFrame() {
    // The two queues trade places each frame and keep their storage.
    std::vector<Event>& events = applying_;
    // Emptied before the swap below, or the last frame's events would go back into the queue and
    // be applied twice.
    events.clear();
    {
        std::lock_guard lock(mutex_);
        // After the swap pending_ holds the last frame's keys, which must go before new ones are
        // added.
        down_.swap(pending_);
        pending_.clear();
        typed_.swap(pendingText_);
        pendingText_.clear();
        events.swap(events_);
    }
    startFrameState();
    // An event that has to wait holds back the later events of its finger or button, so that
    // each frame shows every change in order.
    std::vector<Event> later;
    auto heldBack = [&](const Event& e) {
        return std::any_of(later.begin(), later.end(), [&](const Event& w) {
            return w.kind == e.kind && w.id == e.id &&
                   (e.kind == Kind::Touch || e.kind == Kind::MouseButton);
        });
    };
    // Began, Ended, Began fed at once for one finger take three frames: Ended waits so that the
    // first Began shows, and the second Began waits behind it, then once more so that Ended shows.
    for (const Event& e : events)
        if (heldBack(e) || !apply(e)) later.push_back(e);
    for (int b = 0; b < kMouseButtons; ++b)
        held_[b] = mouseHeld_[b] || (b == 0 && primaryTouchDown());
    if (later.empty()) return;
    std::lock_guard lock(mutex_);
    // Events fed meanwhile are newer, so the waiting ones go in front of them.
    events_.insert(events_.begin(), later.begin(), later.end());
}

void Input::startFrameState() {
    // Touches that ended were shown for one frame and go now. Walking backwards keeps an erase
    // from shifting indices still to be visited.
    for (size_t i = touches_.size(); i-- > 0;) {
        if (!hasEnded(touches_[i])) continue;
        if (touches_[i].fingerId == primaryFinger_) primaryFinger_ = -1;
        touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    touchStart_.clear();
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        touchStart_.push_back(t.position);
    }
    // held_ still has the last frame's result here; beginFrame() works it out anew after applying
    // the events.
    heldBefore_ = held_;
    changed_ = {};
    pointerDelta_ = {};
    scroll_ = 0;
}

bool Input::apply(const Event& e) {
    switch (e.kind) {
        case Kind::Touch:
            return applyTouch(e);
        case Kind::MouseButton:
            return applyButton(e);
        case Kind::MouseMove:
            if (mouseSeen_) {
                movePointer(e.position, mouseAt_);
            } else {
                // The first move has no earlier position to measure from, so it sets the pointer
                // and adds no delta.
                pointer_ = mouseAt_ = e.position;
                mouseSeen_ = true;
            }
            return true;
        case Kind::Scroll:
            scroll_ += e.amount;
            return true;
    }
    return true;
}

bool Input::applyTouch(const Event& e) {
    Touch* t = findTouch(e.id);
    if (t && hasEnded(*t)) return false;  // the finger's next touch shows from the next frame
    if (!t) {
        if (e.phase != TouchPhase::Began) return true;  // no such touch down: nothing to change
        // A touch that ended this frame is still listed but does not count as down, so a new
        // finger can become the primary one.
        bool first = std::none_of(touches_.begin(), touches_.end(),
                                  [](const Touch& o) { return !hasEnded(o); });
        if (first && changed_[0]) return false;  // the primary button changed already
        touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
        // touchStart_ runs parallel to touches_: both must grow together, as the index of one is
        // used in the other.
        touchStart_.push_back(e.position);
        if (first) {
            primaryFinger_ = e.id;
            changed_[0] = true;
            // Set directly rather than through movePointer(), so that the jump to a new finger
            // does not count as pointer travel.
            pointer_ = e.position;
        }
        return true;
    }
    bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
    if (ending && t->phase == TouchPhase::Began) return false;  // began shows for one frame first
    // Compared before movePointer() runs, because that writes the new position into t->position
    // through its reference.
    bool moved = !(e.position == t->position);
    if (e.id == primaryFinger_) {
        movePointer(e.position, t->position);
        if (ending) changed_[0] = true;
    }
    t->position = e.position;
    auto index = static_cast<size_t>(std::distance(touches_.data(), t));
    // Measured from the frame's start, not from the last event: moves from x 10 to 12 and then 15
    // give 5.
    if (t->phase != TouchPhase::Began) t->deltaPosition = t->position - touchStart_[index];
    if (ending) {
        t->phase = e.phase;
    } else if (moved && t->phase == TouchPhase::Stationary) {
        t->phase = TouchPhase::Moved;
    }
    return true;
}

bool Input::applyButton(const Event& e) {
    bool down = e.amount != 0;
    // A repeated state is no change, so it neither waits nor uses up the button's one change per
    // frame.
    if (mouseHeld_[e.id] == down) return true;
    if (changed_[e.id]) return false;
    mouseHeld_[e.id] = down;
    changed_[e.id] = true;
    return true;
}

void Input::movePointer(Vec2 to, Vec2& from) {
    // Moves add up over the frame, whether they come from the mouse or the primary touch.
    pointerDelta_ = pointerDelta_ + (to - from);
    from = to;
    pointer_ = to;
}

Touch* Input::findTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    // The pointer is good only until touches_ next grows or shrinks.
    return it == touches_.end() ? nullptr : &*it;
}

bool Input::primaryTouchDown() const {
    return std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) {
        return t.fingerId == primaryFinger_ && !hasEnded(t);
    });
}

}  // namespace vz
