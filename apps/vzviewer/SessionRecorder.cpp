#include "vzviewer/SessionRecorder.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace vzviewer {

// Nine significant digits give back the same float when parsed.
std::string SessionRecorder::exact(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

void SessionRecorder::line(std::string_view text, float dtBefore, float dtAfter) {
    flushFrames();
    useDt(dtBefore);
    out_ << text << '\n' << std::flush;
    // The line sets the replay's delta as it set the session's.
    replayDt_ = dtAfter;
}

void SessionRecorder::frame(float dt) {
    if (dt != replayDt_) {
        flushFrames();
        useDt(dt);
    }
    ++frames_;
}

void SessionRecorder::flushFrames() {
    if (frames_ > 0) out_ << "frames " << frames_ << '\n' << std::flush;
    frames_ = 0;
}

void SessionRecorder::useDt(float dt) {
    if (dt == replayDt_) return;
    out_ << "dt " << exact(dt) << '\n';
    replayDt_ = dt;
}

}  // namespace vzviewer
