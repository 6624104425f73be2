#include "vzviewer/session_runner.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/loader/package.h"
#include "platform/parse.h"
#include "platform/particles.h"
#include "platform/rig.h"
#include "platform/scene_manager.h"
#include "platform/texture.h"
#include "platform/texture_loader.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "render/Snapshot.h"
#include "vzviewer/CommandList.h"
#include "vzviewer/SessionRecorder.h"

namespace vzviewer {

const char* const kUsage =
    R"(usage: vzviewer [--window] [--snapshots <folder>] [--strict] [--summary]
                [--record <file.vzs>] [script | -]
       vzviewer --check <package>
       vzviewer --commands [type]
Runs a host session: reads the script (stdin without an argument or with "-") line by line
and prints what happens, one line each, starting with "[<frame>] " (the engine's frame counter
when the line is written). The session starts in the base scene "Base" (scene 0), whose
object "SceneLoader" takes the host's LoadScene, UnLoadScene and UnLoadAllScene.
With --check, validates a scene package instead: prints every problem, with its node path,
or "ok" when there is none. With --commands, lists the operations and fields of every
component type (or of one), with what each takes: "<Type>.<name> operation text|none" and
"<Type>.<name> field <kind>".

  --window             show the viewer in a desktop window (needs an X display) that draws
                       every frame at the display's target frame rate (60 by default), each
                       frame one step of 1/rate seconds; dragging, the wheel and keys there
                       are mouse, scroll and key lines, and resizing it sets the display's
                       resolution. Its own keys: H or F1 shows and hides its help, Esc or Q
                       quits, F12 writes a screenshot (vzviewer-<n>.png, resolved as snapshot
                       paths are) and prints its path; its title names the active scene. The script runs first, then lines typed on stdin run while
                       the window is open; the end of stdin leaves it open, closing it ends
                       the program
  --snapshots <folder> relative snapshot paths resolve against folder
  --strict             exit with 1 when a script line failed (see error lines below)
  --record <file.vzs>  write what the session did as a script that replays it: every line run
                       (the script's and those typed on stdin), the window's drags, wheel and
                       keys as mouse, scroll and key lines, and its frames as dt and frames
                       lines; replayed without --window, it writes the same trace
  --summary            end with "summary: " lines: the scenes opened, the commands sent, the
                       snapshots written and the count of error lines and failed script lines

Script lines ('#' starts a comment line; blank lines are ignored):
  scene <name>                      close the open scenes and open a built-in scene
  load <package> <scene>            load a scene package and open one of its scenes, as the
                                    host's LoadScene does, running frames until it has opened;
                                    the scene name is the rest of the line; a relative package
                                    path is relative to the script's folder (to the working
                                    directory for stdin)
  check <package>                   validate a scene package: one "check: <problem>" line per
                                    problem, or "check: ok"
  send <object> <operation> [text]  queue a host command; the text is the rest of the line
                                    after one space, kept as is (it may be empty or hold
                                    spaces); without it the operation gets no text
  sendpath <object> <operation> <path>
                                    queue a host command whose text is a file's absolute
                                    path, a relative one resolved as for load (device paths)
  dt <seconds>                      frame delta, greater than 0 (default 1/60)
  timescale <x>                     engine time scale, 0 or more
  frames <n>                        advance n frames
  step <seconds>                    advance frames of dt until that much session time has
                                    passed (time scale aside: it counts unscaled time)
  dump <path-or-name>               print the object's state; a text with '/' is a path from
                                    the scene root, a bare name the first object of that name
                                    (inactive ones included); a particle system adds whether
                                    it plays and emits, and its particle count
  touch <id> <phase> <x> <y>        a touch event: finger id, phase (began, moved, stationary,
                                    ended or cancelled), screen position in pixels from the
                                    bottom-left corner
  mouse <x> <y> [down|up]           the pointer moves there, then the primary button goes down
                                    or up
  scroll <delta>                    wheel travel ("Mouse ScrollWheel"), positive away
  key <name>                        a key press ("p", "escape", ...)
  note <text>                       print "note: <text>" (say what the next lines show, such as
                                    a bad input sent on purpose)
  commands <object-or-type>         list what the object's components (or a component type)
                                    take, as --commands does, each line after "commands: "
  snapshot <file.png>               draw the current frame at the display's size and write it
                                    as a PNG; a relative path resolves as for load (or against
                                    the --snapshots folder); a frame that cannot be drawn or
                                    written is an error line. Without --window the first one
                                    starts a headless renderer, and each one counts as a render
                                    for the post-render notification, as a drawn frame does

Input lines, like sent commands, take effect at the start of the next frame, in order; a touch
that begins and ends before that frame shows as began in it and as ended in the one after.
Touches and the mouse (from its first mouse line on) are the pointers of the interface's
pointer-enter and pointer-exit events, which run in the same frame.

A sent command is queued and runs at the start of the next frame: it takes effect in the next
"frames" or "step", and what it writes carries the number of the frame before. Commands still
queued when the script ends never run.

Trace lines:
  host: <text>                      a message to the host
  activity: <method>(<text>)        a call on the host activity
  log: <text>, error: <text>        the viewer's log; a bad script line writes
                                    "error: line <n>: <reason>" and the run goes on
  node <path> active=<0|1> pos=<x>,<y>,<z> rot=<x>,<y>,<z> scale=<x>,<y>,<z>
                                    a dump: local values, Euler degrees
  aim h=<pan> v=<tilt> dist=<distance> fov=<fov> prio=<priority> live=<0|1>
                                    after the node line of a virtual camera: its aim, framing
                                    distance, lens and priority, and whether the brain of the
                                    main camera shows it (or blends with it)
  image color=<r>,<g>,<b>,<a> sprite=<name or ->
                                    after the node line of an interface image: its colour
                                    and the name of the sprite it shows
  text color=<r>,<g>,<b>,<a>        after those of an interface text: its colour (a fade shows
                                    in the alpha, a size change in the node's scale)
  particles playing=<0|1> emitting=<0|1> count=<n>
                                    after those of a particle system: whether it plays, emits,
                                    and how many particles live
  note: <text>, commands: <line>    what note and commands lines print

Error lines: each names the script line it comes from as "error: line <n>: ", whether the
line itself is wrong or the viewer failed doing it (a package that cannot be read, a command
that fails when it runs); a line that cannot do its job (a bad directive or number, a package
that cannot be read or a scene that cannot open, a snapshot that fails) counts as failed for
--strict; a sent command that fails does not, nor a problem of a scene that opens: those
error lines are the viewer's answer. Error lines the viewer writes while frames run without a
command behind them (a routine, a tween) name no line.

Exit status: 0 after a complete run, 2 when the script cannot be opened or the arguments are
wrong, 1 when --window finds no X display or, with --strict, when a script line failed; with
--check, 0 when the package has no problems and 1 when it has.
)";

namespace {

// A script line that cannot run; its text follows "line <n>: " in the error line.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Splits at the first space: "send A B c" gives "send" and "A B c".
std::pair<std::string_view, std::string_view> splitWord(std::string_view text) {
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
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

vz::Object* findTarget(const vz::Engine& engine, std::string_view target) {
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
    double frames = std::ceil(double(seconds) / double(dt) - 1e-4);
    if (frames > INT32_MAX) throw ScriptError("step needs more than 2147483647 frames");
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
    detached_ = true;
}

void SessionRunner::hostLine(std::string_view line) {
    constexpr std::string_view kLoaded = "host: SceneLoader:loaded:";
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
    return number;
}

void SessionRunner::runLine(std::string_view line, int lineNumber) {
    // Scripts written on Windows end their lines with "\r\n".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = trimLeft(line);
    if (line.empty() || line.front() == '#') return;
    auto [directive, args] = splitWord(line);
    line_ = lineNumber;
    // What frames lines run is the viewer's doing, not theirs: its error lines stay unattributed.
    ownsErrors_ = directive != "frames" && directive != "step";
    const float dtBefore = dt_;
    try {
        execute(directive, args);
    } catch (const std::exception& e) {
        failLine(e.what());
    }
    if (recorder_) recorder_->line(line, dtBefore, dt_);
    line_ = 0;
    ownsErrors_ = false;
}

// An error line that commands of a script line caused already names the line.
void SessionRunner::logLine(vz::LogLevel level, std::string_view text) {
    if (level == vz::LogLevel::Info) return write("log: " + std::string(text));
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
    if (failedLine_ != line_) ++stats_.failedLines;
    failedLine_ = line_;
}

std::string SessionRunner::origin() const {
    return "line " + std::to_string(line_);
}

void SessionRunner::execute(std::string_view directive, std::string_view args) {
    if (directive == "scene") return openScene(args);
    if (directive == "load") return loadScene(args);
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
    if (directive == "snapshot") return snapshot(args);
    if (directive == "note") return write("note: " + std::string(args));
    if (directive == "commands") return listCommands(args);
    throw ScriptError("unknown directive \"" + std::string(directive) + "\"");
}

void SessionRunner::openScene(std::string_view name) {
    if (!viewer_.engine().openBuiltinScene(name))
        throw ScriptError("no built-in scene \"" + std::string(name) + "\"");
}

void SessionRunner::loadScene(std::string_view args) {
    auto [path, name] = splitWord(args);
    if (path.empty() || name.empty())
        throw ScriptError("load needs a package path and a scene name");
    vz::SceneManager& scenes = viewer_.engine().sceneManager();
    // The scene may still come from a package loaded before, as the host's LoadScene allows, but
    // the line has failed. Both write their own error lines; problems of a scene that opens
    // do not fail the line.
    if (!scenes.loadPackage(packagePath(path))) markFailed();
    if (auto loading = scenes.loadSceneAsync(name))
        while (!loading->isDone()) stepFrame();
    else
        markFailed();
}

void SessionRunner::checkPackage(std::string_view path) {
    auto problems = vz::Package::check(packagePath(path));
    for (const std::string& problem : problems) write("check: " + problem);
    if (problems.empty()) write("check: ok");
}

std::string SessionRunner::packagePath(std::string_view path) const {
    return resolve(path, scriptFolder_);
}

void SessionRunner::send(std::string_view args) {
    auto [object, rest] = splitWord(args);
    auto [operation, text] = splitWord(rest);
    if (object.empty() || operation.empty())
        throw ScriptError("send needs an object and an operation");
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
    viewer_.send(std::string(object), std::string(operation),
                 std::filesystem::absolute(packagePath(path)).lexically_normal().string(),
                 origin());
    ++stats_.commands;
}

void SessionRunner::setDelta(std::string_view args) {
    float dt = vz::parseFloat(args);
    if (!(dt > 0)) throw ScriptError("dt must be greater than 0");
    dt_ = dt;
}

void SessionRunner::setTimeScale(std::string_view args) {
    float scale = vz::parseFloat(args);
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
    stepFrames(framesToCover(seconds, dt_));
}

void SessionRunner::dump(std::string_view target) {
    vz::Object* o = findTarget(viewer_.engine(), target);
    if (!o) throw ScriptError("no object \"" + std::string(target) + "\" to dump");
    write(describe(*o));
    if (auto* camera = o->getComponent<vz::VirtualCamera>())
        write(describeAim(viewer_.engine(), *camera));
    if (auto* image = o->getComponent<vz::Image>()) write(describeImage(*image));
    if (auto* text = o->getComponent<vz::Text>()) write(describeText(*text));
    if (auto* system = o->getComponent<vz::ParticleSystem>()) write(describeParticles(*system));
}

void SessionRunner::listCommands(std::string_view target) {
    std::vector<std::string> lines;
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
    pointerTo(at, w.size() == 3 ? std::optional<bool>(w[2] == "down") : std::nullopt);
}

// Input and frames from outside a script line (the window's) are recorded as the lines that
// feed the same; those of a line are the line's.
bool SessionRunner::recordsInput() const {
    return recorder_ && line_ == 0;
}

void SessionRunner::pointerTo(vz::Vec2 at, std::optional<bool> primaryDown) {
    if (recordsInput())
        recorder_->line("mouse " + SessionRecorder::exact(at.x) + " " +
                            SessionRecorder::exact(at.y) +
                            (primaryDown ? (*primaryDown ? " down" : " up") : ""),
                        dt_, dt_);
    vz::Input& input = viewer_.engine().input();
    input.mouseMove(at);
    if (primaryDown) input.mouseButton(0, *primaryDown);
}

void SessionRunner::scrollBy(float delta) {
    if (recordsInput()) recorder_->line("scroll " + SessionRecorder::exact(delta), dt_, dt_);
    viewer_.engine().input().scroll(delta);
}

void SessionRunner::pressKey(std::string_view name) {
    if (name.empty()) throw ScriptError("key needs a name");
    if (recordsInput()) recorder_->line("key " + std::string(name), dt_, dt_);
    viewer_.engine().input().pressKey(name);
}

void SessionRunner::snapshot(std::string_view path) {
    if (path.empty()) throw ScriptError("snapshot needs a file name");
    const std::string file =
        resolve(path, snapshotFolder_.empty() ? scriptFolder_ : snapshotFolder_);
    // Drawing a frame costs far more than this check.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder))
        throw ScriptError("snapshot: cannot write " + file + ": no such folder");
    std::string error = vz::writePng(frames_.grab(viewer_), file);
    if (!error.empty()) throw ScriptError("snapshot: " + error);
    stats_.snapshots.push_back(file);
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
    viewer_.step(dt);
}

void SessionRunner::write(std::string_view line) {
    if (detached_) return;
    out_ << '[' << viewer_.engine().time().frameCount << "] " << line << '\n' << std::flush;
}

}  // namespace vzviewer
