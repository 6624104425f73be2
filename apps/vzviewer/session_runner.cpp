/*
 * Runs a session script against the viewer and writes the trace. runLine splits a line into
 * directive and arguments, execute picks the handler, and what the viewer logs or tells the host
 * comes back through logLine and hostLine to write, which stamps the frame count. line_ is nonzero
 * while a script line runs; it names the line in errors and keeps the input that line feeds from
 * being recorded a second time. Frames pass through stepFrame. Snapshots are queued and their
 * outcomes reported before the next trace line, or by finishSnapshots at the end.
 */
#include "vzviewer/session_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/parse.h"
#include "platform/particles.h"
#include "platform/rig.h"
#include "platform/scene_manager.h"
#include "platform/texture.h"
#include "platform/texture_loader.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_clicks.h"
#include "platform/ui_controls.h"
#include "render/Snapshot.h"
#include "vzviewer/CommandList.h"
#include "vzviewer/PackageCheck.h"
#include "vzviewer/SessionRecorder.h"

namespace vzviewer {

namespace {

// A script line that cannot run; its text follows "line <n>: " in the error line.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Splits at the first space: "send A B c" gives "send" and "A B c".
std::pair<std::string_view, std::string_view> splitWord(std::string_view text) {
    // One space is consumed, so "a  b" gives "a" and " b" and further spaces stay in the text.
    size_t space = text.find(' ');
    if (space == std::string_view::npos) return {text, {}};
    return {text.substr(0, space), text.substr(space + 1)};
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string format(vz::Vec3 v) {
    // Adding 0.0 turns -0 into 0, which prints the same on every run of a session.
    char text[64];
    // A number takes at most ten characters, as in "-1.234e-05", so three with commas and the
    // terminator need 33 of the 64.
    std::snprintf(text, sizeof text, "%.4g,%.4g,%.4g", v.x + 0.0, v.y + 0.0, v.z + 0.0);
    return text;
}

std::string describe(const vz::Object& o) {
    return "node " + o.path() + " active=" + (o.activeSelf() ? "1" : "0") +
           " pos=" + format(o.localPosition()) + " rot=" + format(o.localEulerAngles()) +
           " scale=" + format(o.localScale());
}

std::string describeAim(const vz::Engine& engine, const vz::VirtualCamera& c) {
    const vz::Camera* main = vz::Camera::main(engine);
    // Without a main camera, or with one that has no CameraBrain, the line says live=0.
    const vz::CameraBrain* brain = main ? main->object().getComponent<vz::CameraBrain>() : nullptr;
    bool live = brain && brain->isLive(c);
    return "aim h=" + vz::formatFloat(c.pan.value) + " v=" + vz::formatFloat(c.tilt.value) +
           " dist=" + vz::formatFloat(c.distance) + " fov=" + vz::formatFloat(c.fieldOfView) +
           " prio=" + std::to_string(c.priority) + " live=" + (live ? "1" : "0");
}

std::string format(vz::Color c) {
    return vz::formatFloat(c.r) + "," + vz::formatFloat(c.g) + "," + vz::formatFloat(c.b) + "," +
           vz::formatFloat(c.a);
}

std::string describeImage(const vz::Image& image) {
    return "image color=" + format(image.color) +
           " sprite=" + (image.sprite ? image.sprite->name() : "-");
}

// Its colour only: a label's text may span lines.
std::string describeText(const vz::Text& text) {
    return "text color=" + format(text.color);
}

std::string describeToggle(const vz::Toggle& toggle) {
    return std::string("toggle on=") + (toggle.isOn() ? "1" : "0");
}

// The text last: it is what was typed, spaces included.
std::string describeField(const vz::InputField& field) {
    return std::string("field focused=") + (field.isFocused() ? "1" : "0") + " text=" + field.text;
}

std::string describeParticles(const vz::ParticleSystem& system) {
    return std::string("particles playing=") + (system.isPlaying() ? "1" : "0") +
           " emitting=" + (system.isEmitting() ? "1" : "0") +
           " count=" + std::to_string(system.particleCount());
}

vz::TouchPhase touchPhase(std::string_view name) {
    static constexpr std::pair<std::string_view, vz::TouchPhase> kPhases[] = {
        {"began", vz::TouchPhase::Began},
        {"moved", vz::TouchPhase::Moved},
        {"stationary", vz::TouchPhase::Stationary},
        {"ended", vz::TouchPhase::Ended},
        {"cancelled", vz::TouchPhase::Cancelled}};
    for (auto [text, phase] : kPhases)
        if (name == text) return phase;
    throw ScriptError("unknown touch phase \"" + std::string(name) + "\"");
}

// The words of args (split at single spaces), between min and max of them.
std::vector<std::string_view> words(std::string_view args, size_t min, size_t max,
                                    const char* usage) {
    // Two spaces in a row make an empty word that counts: "click 1  2" has three words and is
    // refused.
    std::vector<std::string_view> out;
    while (!args.empty()) {
        auto [word, rest] = splitWord(args);
        out.push_back(word);
        args = rest;
    }
    if (out.size() < min || out.size() > max) throw ScriptError(usage);
    return out;
}

vz::Object* firstNamed(const vz::Scene& scene, std::string_view name) {
    vz::Object* found = nullptr;
    scene.forEachObject([&](vz::Object& o) {
        // The walk cannot stop early, so the check on found keeps the first match when names
        // repeat.
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

vz::Object* findTarget(const vz::Engine& engine, std::string_view target) {
    // A slash makes the target a path; otherwise it is a bare name. Scenes are tried in the
    // engine's order, and the first match wins.
    bool isPath = target.find('/') != std::string_view::npos;
    for (auto& scene : engine.scenes())
        if (vz::Object* o = isPath ? scene->find(target) : firstNamed(*scene, target)) return o;
    return nullptr;
}

// path against folder, unless it is absolute or there is no folder.
std::string resolve(std::string_view path, const std::filesystem::path& folder) {
    std::filesystem::path p(path);
    if (p.is_absolute() || folder.empty()) return std::string(path);
    return (folder / p).string();
}

// Frames of dt that cover seconds. The slack keeps float rounding of seconds and dt (1.4 s in
// frames of 0.7 s) from adding a frame.
long long framesToCover(float seconds, float dt) {
    // As floats, 0.3 s over 0.1 s comes to about 3.00000007, which ceil alone would make 4; less
    // the slack it gives 3. 1 s in frames of 0.3 s gives 4, the last frame running past the end.
    double frames = std::ceil(double(seconds) / double(dt) - 1e-4);
    // Tested while still a double, because casting a value too large for long long is undefined.
    if (frames > INT32_MAX) throw ScriptError("step needs more than 2147483647 frames");
    // For 0 seconds the slack leaves ceil(-0.0001), which is no frame at all.
    return frames > 0 ? static_cast<long long>(frames) : 0;
}

}  // namespace

// The log goes to the trace as a sink, so the viewer keeps no lines: a long session stays flat.
SessionRunner::SessionRunner(std::ostream& out)
    : out_(out),
      bridge_([this](std::string_view line) { hostLine(line); }),
      viewer_(&bridge_,
              [this](vz::LogLevel level, std::string_view text) { logLine(level, text); }) {}

SessionRunner::~SessionRunner() {
    // The members are destroyed after this body; lines that their teardown still sends through
    // hostLine or logLine are dropped by write.
    detached_ = true;
}

void SessionRunner::hostLine(std::string_view line) {
    constexpr std::string_view kLoaded = "host: SceneLoader:loaded:";
    // "host: SceneLoader:loaded:Demo" adds "Demo". A scene loaded twice is listed twice.
    if (line.starts_with(kLoaded)) stats_.scenes.emplace_back(line.substr(kLoaded.size()));
    write(line);
}

void SessionRunner::start() {
    viewer_.engine().sceneManager().openScene(0);
}

int SessionRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) runLine(line, ++number);
    // The last snapshots may have no later trace line to report them, and their failures must be
    // in the stats before the caller reads those.
    finishSnapshots();
    // Blank and comment lines count too, so numbers match the script, and a caller that feeds more
    // lines can go on from here.
    return number;
}

void SessionRunner::runLine(std::string_view line, int lineNumber) {
    // Scripts written on Windows end their lines with "\r\n".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Trailing blanks stay, since they can be part of a text argument. The "\r" goes first so that
    // a line holding nothing else counts as empty.
    line = trimLeft(line);
    if (line.empty() || line.front() == '#') return;
    auto [directive, args] = splitWord(line);
    line_ = lineNumber;
    // What frames lines run is the viewer's doing, not theirs: its error lines stay unattributed.
    ownsErrors_ = directive != "frames" && directive != "step";
    // The recorder needs the delta from both sides of the line: a dt line starts under the old one
    // and leaves the new one.
    const float dtBefore = dt_;
    try {
        execute(directive, args);
    } catch (const std::exception& e) {
        // A failing line becomes an error line and the script goes on with the next.
        failLine(e.what());
    }
    // A failed line is recorded as well, since it may have changed something before it failed.
    if (recorder_) recorder_->line(line, dtBefore, dt_);
    // From here on input counts as coming from outside the script and is recorded.
    line_ = 0;
    ownsErrors_ = false;
}

// An error line that commands of a script line caused already names the line.
void SessionRunner::logLine(vz::LogLevel level, std::string_view text) {
    // Every level but Info is counted and written as an error.
    if (level == vz::LogLevel::Info) return write("log: " + std::string(text));
    // This counts an error line, not a failed script line; the latter goes through markFailed, and
    // a strict run looks at that count.
    ++stats_.errorLines;
    if (ownsErrors_ && !text.starts_with("line "))
        return write("error: " + origin() + ": " + std::string(text));
    write("error: " + std::string(text));
}

void SessionRunner::failLine(std::string_view what) {
    ++stats_.errorLines;
    markFailed();
    write("error: " + origin() + ": " + std::string(what));
}

void SessionRunner::markFailed() {
    // A line that fails twice counts once, as when load finds neither its package nor its scene.
    if (failedLine_ != line_) ++stats_.failedLines;
    failedLine_ = line_;
}

std::string SessionRunner::origin() const {
    return "line " + std::to_string(line_);
}

// Directives match exactly, case included. Handlers refuse bad arguments by throwing ScriptError,
// which runLine turns into an error line.
void SessionRunner::execute(std::string_view directive, std::string_view args) {
    if (directive == "scene") return openScene(args);
    if (directive == "load") return loadScene(args);
    if (directive == "reload") return reloadScene();
    if (directive == "check") return checkPackage(args);
    if (directive == "send") return send(args);
    if (directive == "sendpath") return sendPath(args);
    if (directive == "dt") return setDelta(args);
    if (directive == "timescale") return setTimeScale(args);
    if (directive == "frames") return advance(args);
    if (directive == "step") return advanceFor(args);
    if (directive == "dump") return dump(args);
    if (directive == "touch") return touch(args);
    if (directive == "mouse") return mouse(args);
    if (directive == "scroll") return scrollBy(vz::parseFloat(args));
    if (directive == "key") return pressKey(args);
    if (directive == "click") return click(args);
    if (directive == "type") return typeText(args);
    if (directive == "snapshot") return snapshot(args);
    if (directive == "note") return write("note: " + std::string(args));
    if (directive == "commands") return listCommands(args);
    if (directive == "pan") return pan(args);
    if (directive == "view") return view(args);
    throw ScriptError("unknown directive \"" + std::string(directive) + "\"");
}

void SessionRunner::openScene(std::string_view name) {
    if (!viewer_.engine().openBuiltinScene(name))
        throw ScriptError("no built-in scene \"" + std::string(name) + "\"");
}

void SessionRunner::loadScene(std::string_view args) {
    // The path ends at the first space and so cannot contain one; the scene name is the rest and
    // can.
    auto [path, name] = splitWord(args);
    if (path.empty() || name.empty())
        throw ScriptError("load needs a package path and a scene name");
    vz::SceneManager& scenes = viewer_.engine().sceneManager();
    // The scene may still come from a package loaded before, as the host's LoadScene allows, but
    // the line has failed. Both write their own error lines; problems of a scene that opens
    // do not fail the line.
    if (!scenes.loadPackage(packagePath(path))) markFailed();
    // A null result means that no load began. Otherwise frames of dt_ run until it is done, so the
    // next script line does not start in the middle of loading.
    if (auto loading = scenes.loadSceneAsync(name))
        while (!loading->isDone()) stepFrame();
    else
        markFailed();
}

void SessionRunner::reloadScene() {
    auto reloading = viewer_.engine().sceneManager().reloadActiveScene();
    // The line is counted as failed without an error line being written here.
    if (!reloading) return markFailed();
    while (!reloading->isDone()) stepFrame();
}

void SessionRunner::checkPackage(std::string_view path) {
    // The qualified name is needed, because plain checkPackage would find this member. Problems
    // found are written as check lines and do not fail the script line.
    for (const std::string& line : vzviewer::checkPackage(packagePath(path)).lines())
        write("check: " + line);
}

std::string SessionRunner::packagePath(std::string_view path) const {
    return resolve(path, scriptFolder_);
}

void SessionRunner::send(std::string_view args) {
    auto [object, rest] = splitWord(args);
    auto [operation, text] = splitWord(rest);
    if (object.empty() || operation.empty())
        throw ScriptError("send needs an object and an operation");
    // Length tells no text from empty text: in "send Door Open" rest equals the operation and no
    // text is sent, while a space after "Open" makes rest longer and sends an empty text.
    bool hasText = rest.size() > operation.size();
    viewer_.send(std::string(object), std::string(operation),
                 hasText ? std::optional<std::string>(text) : std::nullopt, origin());
    ++stats_.commands;
}

void SessionRunner::sendPath(std::string_view args) {
    auto [object, rest] = splitWord(args);
    auto [operation, path] = splitWord(rest);
    if (object.empty() || operation.empty() || path.empty())
        throw ScriptError("sendpath needs an object, an operation and a path");
    // The receiver gets an absolute path that does not depend on the script's folder: with the
    // script in /s/t, "../a" is sent as "/s/a". The path comes last on the line, so it may contain
    // spaces.
    viewer_.send(std::string(object), std::string(operation),
                 std::filesystem::absolute(packagePath(path)).lexically_normal().string(),
                 origin());
    ++stats_.commands;
}

void SessionRunner::setDelta(std::string_view args) {
    float dt = vz::parseFloat(args);
    // framesToCover divides by dt_, so it has to stay positive. Negating the comparison refuses
    // NaN as well.
    if (!(dt > 0)) throw ScriptError("dt must be greater than 0");
    dt_ = dt;
}

void SessionRunner::setTimeScale(std::string_view args) {
    float scale = vz::parseFloat(args);
    // Zero is allowed here, unlike for dt, as nothing in the runner divides by the scale.
    if (scale < 0) throw ScriptError("timescale must not be negative");
    viewer_.engine().time().timeScale = scale;
}

void SessionRunner::advance(std::string_view args) {
    int frames = vz::parseInt(args);
    if (frames < 0) throw ScriptError("frames must not be negative");
    stepFrames(frames);
}

void SessionRunner::advanceFor(std::string_view args) {
    float seconds = vz::parseFloat(args);
    if (seconds < 0) throw ScriptError("step must not be negative");
    // The time scale plays no part in the count: with dt 0.5, "step 2" runs 4 frames at any scale.
    stepFrames(framesToCover(seconds, dt_));
}

void SessionRunner::dump(std::string_view target) {
    vz::Object* o = findTarget(viewer_.engine(), target);
    if (!o) throw ScriptError("no object \"" + std::string(target) + "\" to dump");
    // The node line comes first, then one line for each of the component kinds below that the
    // object has, in this fixed order, so dumps can be compared line by line.
    write(describe(*o));
    if (auto* camera = o->getComponent<vz::VirtualCamera>())
        write(describeAim(viewer_.engine(), *camera));
    if (auto* image = o->getComponent<vz::Image>()) write(describeImage(*image));
    if (auto* text = o->getComponent<vz::Text>()) write(describeText(*text));
    if (auto* system = o->getComponent<vz::ParticleSystem>()) write(describeParticles(*system));
    if (auto* toggle = o->getComponent<vz::Toggle>()) write(describeToggle(*toggle));
    if (auto* field = o->getComponent<vz::InputField>()) write(describeField(*field));
}

void SessionRunner::listCommands(std::string_view target) {
    std::vector<std::string> lines;
    // An object takes precedence over a component type of the same name. Two components of one
    // type list their lines twice.
    if (vz::Object* o = findTarget(viewer_.engine(), target)) {
        for (const auto& component : o->components()) {
            auto type = describeType(component->typeInfo());
            lines.insert(lines.end(), type.begin(), type.end());
        }
    } else if (const vz::TypeInfo* type = vz::Registry::instance().find(target)) {
        lines = describeType(*type);
    } else {
        throw ScriptError("no object or component type \"" + std::string(target) + "\"");
    }
    for (const std::string& line : lines) write("commands: " + line);
}

void SessionRunner::touch(std::string_view args) {
    auto w = words(args, 4, 4, "touch needs <id> <phase> <x> <y>");
    vz::TouchPhase phase = touchPhase(w[1]);
    viewer_.engine().input().touch(vz::parseInt(w[0]), phase,
                                   {vz::parseFloat(w[2]), vz::parseFloat(w[3])});
}

void SessionRunner::mouse(std::string_view args) {
    auto w = words(args, 2, 3, "mouse needs <x> <y> [down|up]");
    vz::Vec2 at{vz::parseFloat(w[0]), vz::parseFloat(w[1])};
    if (w.size() == 3 && w[2] != "down" && w[2] != "up")
        throw ScriptError("mouse takes down or up, not \"" + std::string(w[2]) + "\"");
    // Without a third word the button is left as it is; passing false instead would release it.
    pointerTo(at, w.size() == 3 ? std::optional<bool>(w[2] == "down") : std::nullopt);
}

// Input and frames from outside a script line (the window's) are recorded as the lines that
// feed the same; those of a line are the line's.
bool SessionRunner::recordsInput() const {
    return recorder_ && line_ == 0;
}

void SessionRunner::pointerTo(vz::Vec2 at, std::optional<bool> primaryDown) {
    // dt_ is given as both deltas, because feeding input leaves the frame delta unchanged.
    if (recordsInput())
        recorder_->line("mouse " + SessionRecorder::exact(at.x) + " " +
                            SessionRecorder::exact(at.y) +
                            (primaryDown ? (*primaryDown ? " down" : " up") : ""),
                        dt_, dt_);
    vz::Input& input = viewer_.engine().input();
    // The move comes first so that the press or release happens at the new position.
    input.mouseMove(at);
    if (primaryDown) input.mouseButton(0, *primaryDown);
}

void SessionRunner::scrollBy(float delta) {
    if (recordsInput()) recorder_->line("scroll " + SessionRecorder::exact(delta), dt_, dt_);
    viewer_.engine().input().scroll(delta);
}

void SessionRunner::pressKey(std::string_view name) {
    // Checked before recording, so that a recording gets no key line its replay would refuse.
    if (name.empty()) throw ScriptError("key needs a name");
    if (recordsInput()) recorder_->line("key " + std::string(name), dt_, dt_);
    viewer_.engine().input().pressKey(name);
}

void SessionRunner::click(std::string_view args) {
    auto w = words(args, 2, 2, "click needs <x> <y>");
    clickAt({vz::parseFloat(w[0]), vz::parseFloat(w[1])});
}

void SessionRunner::clickAt(vz::Vec2 at) {
    if (recordsInput())
        recorder_->line(
            "click " + SessionRecorder::exact(at.x) + " " + SessionRecorder::exact(at.y), dt_, dt_);
    vz::Input& input = viewer_.engine().input();
    input.mouseMove(at);
    // Press and release both reach the input before another frame runs, with the pointer already
    // in place.
    input.mouseButton(0, true);
    input.mouseButton(0, false);
}

void SessionRunner::typeText(std::string_view text) {
    if (recordsInput()) recorder_->line("type " + std::string(text), dt_, dt_);
    viewer_.engine().input().typeText(text);
}

bool SessionRunner::typingIntoField() {
    return viewer_.engine().pointerPresses().focused() != nullptr;
}

void SessionRunner::snapshot(std::string_view path) {
    if (path.empty()) throw ScriptError("snapshot needs a file name");
    // A relative name goes into the snapshot folder when one is set, else beside the script:
    // "a.png" with folder "out" becomes "out/a.png".
    const std::string file =
        resolve(path, snapshotFolder_.empty() ? scriptFolder_ : snapshotFolder_);
    // Drawing a frame costs far more than this check.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    // An empty parent means the current directory, which needs no check.
    if (!folder.empty() && !std::filesystem::is_directory(folder))
        throw ScriptError("snapshot: cannot write " + file + ": no such folder");
    vz::Pixels pixels = frames_.grab(viewer_, viewShift_);
    if (!pixels.error.empty()) throw ScriptError("snapshot: no pixels: " + pixels.error);
    pngs_.write(std::move(pixels), file);
    // The outcome comes later, so the entry keeps the line to blame. reportSnapshots pairs
    // outcomes with entries by index: each write needs exactly one entry, in the same order.
    pendingSnapshots_.push_back({line_, file});
}

void SessionRunner::finishSnapshots() {
    if (!pendingSnapshots_.empty()) reportSnapshots();
}

void SessionRunner::reportSnapshots() {
    // Emptied before anything is written: failLine calls write, which calls finishSnapshots, and a
    // list still full would lead back into this method.
    auto pending = std::exchange(pendingSnapshots_, {});
    std::vector<std::string> outcomes = pngs_.finishEach();
    // Each failure counts for its own line; the running line's state comes back after.
    const int running = line_;
    const int failed = failedLine_;
    for (size_t i = 0; i < pending.size(); ++i) {
        // An empty outcome means that the file was written; otherwise it holds the reason.
        if (outcomes[i].empty()) {
            stats_.snapshots.push_back(pending[i].file);
            continue;
        }
        line_ = pending[i].line;
        failLine("snapshot: " + outcomes[i]);
    }
    line_ = running;
    // Without this, a running line that had already failed could be counted a second time by
    // markFailed.
    failedLine_ = failed;
}

void SessionRunner::pan(std::string_view args) {
    auto w = words(args, 2, 2, "pan needs <dx> <dy> (pixels, x right, y up)");
    panBy({vz::parseFloat(w[0]), vz::parseFloat(w[1])});
}

void SessionRunner::view(std::string_view args) {
    if (args != "reset") throw ScriptError("view takes reset, not \"" + std::string(args) + "\"");
    resetView();
}

void SessionRunner::panBy(vz::Vec2 pixels) {
    if (recordsInput())
        recorder_->line(
            "pan " + SessionRecorder::exact(pixels.x) + " " + SessionRecorder::exact(pixels.y), dt_,
            dt_);
    // Far enough that nothing is left in sight, near enough that sums stay finite.
    auto within = [](float v) { return std::clamp(v, -kMaxViewShift, kMaxViewShift); };
    // The sum is clamped rather than the step, so the shift stays in range after any number of
    // pans, and a pan back from the limit takes effect at once.
    viewShift_ = {within(viewShift_.x + pixels.x), within(viewShift_.y + pixels.y)};
}

void SessionRunner::resetView() {
    if (recordsInput()) recorder_->line("view reset", dt_, dt_);
    viewShift_ = {};
}

void SessionRunner::stepFrames(long long count) {
    for (long long i = 0; i < count; ++i) stepFrame();
}

void SessionRunner::stepFrame() {
    stepFrame(dt_);
}

// Texture loads finish on a worker thread; letting them finish between frames keeps a trace the
// same on every machine.
void SessionRunner::stepFrame(float dt) {
    if (recordsInput()) recorder_->frame(dt);
    viewer_.engine().textureLoader().waitIdle();
    // Set before the step so that the frame it draws has the current shift. A viewer without its
    // own renderer gets the shift in snapshot, through grab.
    if (vz::Renderer* own = viewer_.renderer()) own->setViewShift(viewShift_);
    viewer_.step(dt);
}

void SessionRunner::write(std::string_view line) {
    if (detached_) return;
    // Outcomes of earlier snapshots go out before this line, so their place in the trace does not
    // depend on how fast the files were written.
    finishSnapshots();
    // Flushed line by line, so a program reading the trace through a pipe sees each line at once
    // and a crash loses none already written.
    out_ << '[' << viewer_.engine().time().frameCount << "] " << line << '\n' << std::flush;
}

}  // namespace vzviewer
