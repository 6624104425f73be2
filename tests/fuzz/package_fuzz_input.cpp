/*
 * Writes the input as a glTF file into a prepared folder, reads it with the glTF reader and again
 * as a package in a viewer, and gathers broken promises as text. The reader's document is the
 * yardstick: its indices, hierarchy and data are checked first, then the package must accept or
 * refuse the same file and offer the same assets. Its scenes are then opened, stepped and
 * animated. The folder, viewer and renderer last from run to run, so each run has to unload what
 * it loaded.
 */
#include "fuzz/package_fuzz_input.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/host_bridge.h"
#include "platform/loader/gltf.h"
#include "platform/loader/package.h"
#include "platform/scene_manager.h"
#include "render/Renderer.h"
#include "viewer/viewer.h"

#ifdef VZ_RENDER_FILAMENT
#include "render/filament/FilamentRenderer.h"
#endif

namespace vzfuzz {

namespace {

namespace fs = std::filesystem;
using vz::gltf::Document;
using vz::gltf::Index;
using vz::gltf::kNone;

// A 2 x 2 RGBA PNG.
constexpr uint8_t kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
    0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x1f, 0x0a, 0x21, 0x14, 0x00, 0x45, 0xcc, 0x07, 0xf9, 0x66, 0xcb, 0xff,
    0x39, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The layout the seed corpus names: a triangle's positions at 0, its uint16 indices at 36, two
// key times at 44 and two translations at 52.
std::vector<uint8_t> triangleData() {
    // Nine floats of 4 bytes fill 0 to 35, which puts the indices at 36.
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The fourth index is padding: three would end at 42, while four end at 44, a multiple of 4 as
    // the floats after them need.
    const uint16_t indices[] = {0, 1, 2, 0};
    // The key times 0 and 1 come first, then the translations (0, 0, 0) and (0, 2, 0), which makes
    // 76 bytes in all.
    const float keys[] = {0, 1, 0, 0, 0, 0, 2, 0};
    std::vector<uint8_t> out;
    // The array comes in by reference, so sizeof gives its full size in bytes and not that of a
    // pointer.
    auto append = [&out](const auto& values) {
        auto* p = reinterpret_cast<const uint8_t*>(values);
        out.insert(out.end(), p, p + sizeof values);
    };
    append(positions);
    append(indices);
    append(keys);
    return out;
}

// Replaces what an earlier run left under the name. The stream closes on return, so a reader
// called next finds the whole file.
void writeFile(const fs::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

fs::path makeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "vz-package-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();  // no folder, no fuzzing
    return pattern;
}

// The sign is tested before the cast, which would turn a negative index into a huge position.
bool inRange(Index i, size_t size) {
    return i >= 0 && size_t(i) < size;
}

// Collects the promises of gltf.h and package.h that a result breaks.
class Faults {
  public:
    // Records the fault and carries on, so one run can report several. A caller that would go on
    // to use a bad index has to stop by itself.
    void expect(bool holds, std::string_view what) {
        if (!holds) list.emplace_back(what);
    }
    // kNone or a position in an array of the given size.
    void index(Index i, size_t size, std::string_view what) {
        if (i != kNone && !inRange(i, size))
            list.push_back(std::string(what) + ": index " + std::to_string(i));
    }
    std::vector<std::string> list;
};

// Nodes list only their children, so the first pass builds the table of parents that the cycle and
// scene root checks use.
void checkHierarchy(const Document& doc, Faults& faults) {
    std::vector<Index> parent(doc.nodes.size(), kNone);
    for (size_t n = 0; n < doc.nodes.size(); ++n) {
        faults.index(doc.nodes[n].mesh, doc.meshes.size(), "node mesh");
        faults.index(doc.nodes[n].camera, doc.cameras.size(), "node camera");
        for (Index c : doc.nodes[n].children) {
            // Stops here because the index would reach outside the parent table, and the checks
            // below need that table complete.
            if (!inRange(c, doc.nodes.size())) return faults.expect(false, "child out of range");
            // A child listed twice by the same node is caught here too, since its parent is
            // already set the second time.
            faults.expect(parent[size_t(c)] == kNone, "node with two parents");
            parent[size_t(c)] = Index(n);
        }
    }
    // With one parent each, a walk up that meets itself is a cycle; each node is walked once.
    enum : uint8_t { kNew, kOnWalk, kDone };
    std::vector<uint8_t> state(doc.nodes.size(), kNew);
    std::vector<Index> walk;
    for (size_t n = 0; n < doc.nodes.size(); ++n) {
        Index x = Index(n);
        // Climbs until it passes a root or meets a node already seen. If nodes 0 and 1 are each
        // other's child, the walk from 0 marks 0, then 1, and comes back to 0 while it is still
        // kOnWalk: a cycle.
        for (; x != kNone && state[size_t(x)] == kNew; x = parent[size_t(x)]) {
            state[size_t(x)] = kOnWalk;
            walk.push_back(x);
        }
        faults.expect(x == kNone || state[size_t(x)] == kDone, "cyclic hierarchy");
        // Nodes of a cycle are marked done as well, so it is reported once and the total work
        // stays in proportion to the number of nodes.
        for (Index y : walk) state[size_t(y)] = kDone;
        walk.clear();
    }
    faults.index(doc.scene, doc.scenes.size(), "default scene");
    for (const auto& s : doc.scenes)
        for (Index root : s.nodes)
            faults.expect(inRange(root, doc.nodes.size()) && parent[size_t(root)] == kNone,
                          "scene root out of range or with a parent");
}

// Uses expect with inRange where a reference must be there, as for an attribute's accessor, and
// index where kNone is allowed.
void checkIndices(const Document& doc, Faults& faults) {
    for (const auto& m : doc.meshes) {
        for (const auto& p : m.primitives) {
            for (const auto& a : p.attributes)
                faults.expect(inRange(a.accessor, doc.accessors.size()), "attribute accessor");
            faults.index(p.indices, doc.accessors.size(), "primitive indices");
            faults.index(p.material, doc.materials.size(), "primitive material");
        }
    }
    for (const auto& m : doc.materials)
        for (const auto* ref : {&m.baseColorTexture, &m.metallicRoughnessTexture, &m.normalTexture,
                                &m.occlusionTexture, &m.emissiveTexture})
            faults.index(ref->texture, doc.textures.size(), "material texture");
    for (const auto& t : doc.textures) {
        faults.index(t.source, doc.images.size(), "texture source");
        faults.index(t.sampler, doc.samplers.size(), "texture sampler");
    }
    for (const auto& im : doc.images) faults.index(im.bufferView, doc.bufferViews.size(), "image");
    for (const auto& v : doc.bufferViews) faults.index(v.buffer, doc.buffers.size(), "view buffer");
    // A buffer may have fewer bytes present than it declares, but not more.
    for (const auto& b : doc.buffers) faults.expect(b.present <= b.byteLength, "buffer data");
    for (const auto& a : doc.animations) {
        for (const auto& c : a.channels) {
            // A channel's sampler counts within its own animation, not over the whole document.
            faults.index(c.sampler, a.samplers.size(), "channel sampler");
            faults.index(c.node, doc.nodes.size(), "channel node");
        }
        for (const auto& s : a.samplers) {
            faults.index(s.input, doc.accessors.size(), "sampler input");
            faults.index(s.output, doc.accessors.size(), "sampler output");
        }
    }
}

// Every accessor as floats and as an index list, and every image's bytes; out-of-range
// positions must fail cleanly.
void readEverything(const Document& doc, Faults& faults) {
    const Index past = Index(doc.accessors.size());
    // Runs from one below the first accessor to one past the last: with two accessors, -1, 0, 1
    // and 2.
    for (Index i = -1; i <= past; ++i) {
        const bool exists = inRange(i, doc.accessors.size());
        auto floats = vz::gltf::readFloats(doc, i);
        // Only a missing accessor has to fail. One that exists may fail too, for instance over bad
        // data, and that is no fault.
        faults.expect(exists || !floats.ok(), "readFloats of a missing accessor succeeded");
        // Count times components: four entries of a three-part type must give 12 floats.
        if (exists && floats.ok())
            faults.expect(floats.values.size() ==
                              doc.accessors[size_t(i)].count *
                                  size_t(vz::gltf::componentCount(doc.accessors[size_t(i)].type)),
                          "readFloats gave the wrong number of values");
        // The accessor's own count serves as the number of vertices, so the same data can be read
        // as indices against a limit known here. A missing accessor gets 0.
        const uint64_t vertices = exists ? doc.accessors[size_t(i)].count : 0;
        auto indices = vz::gltf::readIndices(doc, i, vertices);
        faults.expect(exists || !indices.ok(), "readIndices of a missing accessor succeeded");
        for (uint32_t v : indices.values) faults.expect(v < vertices, "index past the vertices");
        // No uint32 index can reach this limit, so the read cannot stop on a value out of range.
        // It only has to run; the result is dropped.
        vz::gltf::readIndices(doc, i, std::numeric_limits<uint64_t>::max());
    }
    // The same reach past both ends for images; an image that exists may still fail to load.
    for (Index i = -1; i <= Index(doc.images.size()); ++i) {
        auto image = vz::gltf::fetchImage(doc, i);
        faults.expect(inRange(i, doc.images.size()) || !image.ok(), "fetchImage of no image");
    }
}

// A hierarchy check that stops early does not hold back the other two, which test each index
// before they use it.
void checkDocument(const Document& doc, Faults& faults) {
    checkHierarchy(doc, faults);
    checkIndices(doc, faults);
    readEverything(doc, faults);
}

// Every asset by index and by name, as components and renderers reach them; doc is the same
// file as the reader gives it.
void touchAssets(const vz::Package& package, const Document& doc, Faults& faults) {
    // The lookup by index must succeed. The one by name only has to run, since names in a glTF
    // file may be missing or repeated.
    for (size_t i = 0; i < doc.materials.size(); ++i) {
        faults.expect(package.material(std::to_string(i)) != nullptr, "material by index");
        package.material(doc.materials[i].name);
    }
    for (size_t i = 0; i < doc.textures.size(); ++i) {
        vz::Texture* t = package.texture(std::to_string(i));
        faults.expect(t != nullptr, "texture by index");
        // A damaged image is allowed, but then decode must return false and leave an error;
        // success must leave none.
        if (t) faults.expect(t->decode() == t->error().empty(), "texture error after decode");
    }
    for (size_t i = 0; i < doc.meshes.size(); ++i) {
        vz::Mesh* m = package.mesh(std::to_string(i));
        faults.expect(m != nullptr, "mesh by index");
        if (m) m->primitives();
    }
    for (size_t i = 0; i < doc.animations.size(); ++i) {
        vz::AnimationClip* clip = package.clip(std::to_string(i));
        faults.expect(clip != nullptr, "clip by index");
        if (!clip) continue;
        const float end = clip->duration();
        // Samples before the start, at both ends, halfway and past the end: for a clip of 2
        // seconds, at -1, 0, 1, 2 and 3.
        for (const auto& c : clip->channels)
            for (float t : {-1.0f, 0.0f, end * 0.5f, end, end + 1}) c.evaluate(t);
    }
}

// Every state machine of the open scene through its parameters and states, so that the
// package's clips pose the scene, cross-fades included.
void driveAnimators(vz::Engine& engine, float frame) {
    constexpr size_t kMaxEach = 8;  // bounds the frames a large scene costs
    // The references are gathered first, as stepping frames inside the walk could change the
    // scenes being walked. A step may also destroy an animator, which is why the loops below test
    // it on each round.
    std::vector<vz::Ref<vz::Animator>> animators;
    for (const auto& scene : engine.scenes())
        scene->forEachObject([&](vz::Object& o) {
            if (auto* a = o.getComponent<vz::Animator>(); a && animators.size() < kMaxEach)
                animators.emplace_back(a);
        });
    for (auto& a : animators) {
        // The size is read again on each round because a step lies between two accesses to the
        // list.
        for (size_t i = 0; a && i < std::min(a->parameters.size(), kMaxEach); ++i) {
            // A copy, so the name does not depend on the list while the animator is being changed.
            const std::string name = a->parameters[i].name;
            // Every parameter is flipped as a bool, whatever its kind, so the animator also meets
            // calls that do not fit the parameter.
            a->SetBool(name, !a->GetBool(name));
            engine.step(frame);
        }
        for (size_t i = 0; a && i < std::min(a->states.size(), kMaxEach); ++i) {
            a->Play(a->states[i].name);
            engine.step(frame);
        }
    }
}

// So that a scene without a camera of its own is drawn too: back along -z, looking at the origin.
void addCamera(vz::Engine& engine) {
    vz::Scene* scene = engine.activeScene();
    // A scene with a main camera keeps it, and without an active scene there is nowhere to put
    // one.
    if (!scene || vz::Camera::main(engine)) return;
    engine.build([&] {
        vz::Object& camera = scene->createObject("FuzzCamera");
        camera.setLocalPosition({0, 0, -8});
        camera.addComponent<vz::Camera>();
    });
}

// Each scene in turn, a few nodes a frame, as the viewer opens them; each load closes the last.
void openScenes(vz::Engine& engine, const vz::Package& package, size_t nodes, Faults& faults) {
    constexpr size_t kBudget = 5;
    constexpr float kFrame = 0.25f;
    auto& scenes = engine.sceneManager();
    scenes.setNodeBudget(kBudget);
    for (const std::string& name : package.sceneNames()) {
        auto op = scenes.loadSceneAsync(name);
        faults.expect(op != nullptr, "a scene of the package does not load");
        if (!op) continue;
        // Enough frames for all nodes at the budget, plus three to spare: 12 nodes give 12 / 5 + 3
        // = 5. The bound turns a load that never ends into a fault instead of a hang.
        const size_t frames = nodes / kBudget + 3;
        float last = 0;
        for (size_t f = 0; f < frames && !op->isDone(); ++f) {
            engine.step(kFrame);
            // Progress may stand still between frames, but must neither fall nor pass 1.
            faults.expect(op->progress() >= last && op->progress() <= 1, "progress");
            last = op->progress();
        }
        faults.expect(op->isDone(), "scene \"" + name + "\" did not open");
        faults.expect(scenes.activeSceneName() == name, "another scene is active");
        // Added only after the load loop, so that it goes into the scene just opened; the step
        // after it runs a frame with the camera in place before the animators are driven.
        addCamera(engine);
        engine.step(kFrame);
        driveAnimators(engine, kFrame);
    }
}

// doc: what the reader made of the same file; nullptr when it refused it. The viewer is left
// with no package and no scene of one, ready for the next input.
void loadPackage(vz::Viewer& viewer, const fs::path& file, const Document* doc, Faults& faults) {
    // Only has to return whatever the file holds; its result is not compared with the load below.
    vz::Package::check(file);
    vz::Engine& engine = viewer.engine();
    std::shared_ptr<vz::Package> package = engine.sceneManager().loadPackage(file);
    // Both must accept the file or both refuse it. The block below needs both, so a disagreement
    // is recorded and the assets are left alone.
    faults.expect(bool(package) == bool(doc), "the package and the reader disagree on the file");
    if (package && doc) {
        faults.expect(package->sceneNames().size() == doc->scenes.size(), "scene names");
        touchAssets(*package, *doc, faults);
        openScenes(engine, *package, doc->nodes.size(), faults);
    }
    package.reset();
    // The local reference was dropped just before, so it cannot keep the package alive past the
    // unload.
    engine.sceneManager().unloadAllPackages();
    // Runs a frame with the packages gone, so that anything still using their assets shows up in
    // this run and not under the next input.
    engine.step(0.25f);
}

// The best renderer this build has, headless; null, with why, when none starts.
std::unique_ptr<vz::Renderer> headlessRenderer(std::string& why) {
#ifdef VZ_RENDER_FILAMENT
    return vz::FilamentRenderer::create({nullptr, 64, 36}, why);
#else
    why = "this build has no renderer";
    return nullptr;
#endif
}

}  // namespace

// Members are built in the order the class declares them, not the order written here: root_ must
// be declared before folder_, and bridge_ before viewer_, which takes its pointer.
PackageFuzzInput::PackageFuzzInput(bool draw)
    : root_(makeTempFolder()),
      folder_(root_ / "package"),
      // Components that call the host find it; what they send and log is dropped.
      bridge_(std::make_unique<vz::PrintingHostBridge>([](std::string_view) {})),
      viewer_(std::make_unique<vz::Viewer>(bridge_.get(), [](vz::LogLevel, std::string_view) {})),
      rendererProblem_(draw ? "" : "drawing is off") {
    // Without a renderer the input still runs, just undrawn, and rendererProblem_ keeps the
    // reason.
    if (draw)
        if (auto renderer = headlessRenderer(rendererProblem_))
            viewer_->setRenderer(std::move(renderer));
    const std::vector<uint8_t> data = triangleData();
    // Creates the package folder along with sub, so it must come before the files.
    fs::create_directories(folder_ / "sub");
    writeFile(folder_ / "data.bin", data);
    writeFile(folder_ / "sub" / "data.bin", data);
    writeFile(folder_ / "image.png", kPng);
    // Lies beside the package folder, so an input can reach it only by a path that climbs out or
    // through the link below.
    writeFile(root_ / "outside.bin", data);
    // A link's target is relative to the folder that holds the link, so this leads to
    // root_/outside.bin. The fifo made next has no writer: a plain blocking open for reading would
    // wait on it without end.
    fs::create_symlink("../outside.bin", folder_ / "link.bin");
    ::mkfifo((folder_ / "fifo").c_str(), 0600);
}

PackageFuzzInput::~PackageFuzzInput() {
    // The viewer goes first, while the bridge it points to and the files it may have open are
    // still there.
    viewer_.reset();
    std::error_code ignored;
    // The error_code form reports failure without throwing, which a destructor must not do.
    fs::remove_all(root_, ignored);
}

// The first four bytes choose the name, and so the extension: a binary file starts with glTF, and
// everything else, empty input included, is written as .gltf text.
fs::path PackageFuzzInput::writePackage(std::span<const uint8_t> bytes) const {
    constexpr uint8_t kGlbMagic[] = {'g', 'l', 'T', 'F'};
    // The size is tested first, so that fewer than four bytes are not read past their end.
    const bool glb = bytes.size() >= 4 && std::equal(kGlbMagic, kGlbMagic + 4, bytes.begin());
    std::error_code ignored;
    // Removes what an earlier run wrote under the other extension, so the folder holds one input
    // at a time.
    fs::remove(folder_ / (glb ? "input.gltf" : "input.glb"), ignored);
    fs::path file = folder_ / (glb ? "input.glb" : "input.gltf");
    writeFile(file, bytes);
    return file;
}

std::vector<std::string> PackageFuzzInput::run(std::span<const uint8_t> bytes) {
    const fs::path file = writePackage(bytes);
    Faults faults;
    const vz::gltf::Result read = vz::gltf::load(file);
    if (read.document) checkDocument(*read.document, faults);
    // The pointer reaches into read, which outlives the call; null tells loadPackage that the
    // reader refused the file.
    loadPackage(*viewer_, file, read.document ? &*read.document : nullptr, faults);
    // A member of a local object is not moved on return by itself, so the move is spelled out to
    // save a copy.
    return std::move(faults.list);
}

}  // namespace vzfuzz
