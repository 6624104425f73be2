#pragma once

namespace vzviewer {

// What the preview window's own keys ask of it; they do not reach the session.
// Pass: nothing for the window (the event went to the session, if anywhere).
enum class WindowAction { Pass, Quit, Screenshot, Help, Reload, ResetView };

}  // namespace vzviewer
