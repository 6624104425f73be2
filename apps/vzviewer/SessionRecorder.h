#pragma once
// Writes what a session did as a script that replays it: the lines it ran, the window's input as
// the lines that feed the same, and the frames between them with their delta, each change of
// delta as a dt line. Replayed by vzviewer, the script writes the same trace.
#include <iosfwd>
#include <string>
#include <string_view>

namespace vzviewer {

class SessionRecorder {
  public:
    explicit SessionRecorder(std::ostream& out) : out_(out) {}
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;
    ~SessionRecorder() { flushFrames(); }

    // A script line that ran with dtBefore as the frame delta (what its frames and steps took)
    // and left dtAfter (a dt line changes it).
    void line(std::string_view text, float dtBefore, float dtAfter);
    // A frame that ran outside any script line (a window's frame).
    void frame(float dt);

    // v as a script number that parses back to the same float.
    static std::string exact(float v);

  private:
    void flushFrames();
    void useDt(float dt);

    std::ostream& out_;
    float replayDt_ = 1.0f / 60;  // a replaying runner's delta, as the lines so far set it
    long long frames_ = 0;        // window frames of replayDt_ not yet written
};

}  // namespace vzviewer
