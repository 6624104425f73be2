// Loading a large scene package, against peers doing the same work in the same run:
//   BM_PackageParse        vz::gltf::load: the files read, the JSON into the package structures,
//                          validated
//   BM_PackageLoad         the viewer's whole load: package, assets, the scene built a frame's
//                          budget at a time until it has opened
//   BM_PackageBuffers      the buffer file read as the loader reads it; the first use of every
//                          mesh's vertex data
//   BM_SimdjsonBuilderPeer the reference simdjson on-demand builder filling minimal structs
//   BM_TinygltfPeer        tinygltf's LoadASCIIFromFile (JSON, then the buffer read into memory)
//   BM_ReadFilePeer        reading the package's files into memory: the limit
// The package is made at start in a temporary folder: 20 000 named nodes in an 8-ary tree, each
// with extras (the reference harness's, plus extras.vz with a tag and components whose fields
// the registry binds), 2 000 meshes of 600 vertices and 3 000 uint16 indices, 64 materials and a
// 50 MB buffer file.
// Counters: input_MB (the files), peak_MB (resident memory added at the peak of one more run,
// mapped file pages included), peak_per_input (peak_MB / input_MB); on BM_ReadFilePeer gltf_ms and
// bin_ms, the two files' shares; on BM_PackageLoad close_ms, closing the opened scene.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <simdjson.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <tiny_gltf.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/loader/gltf.h"
#include "platform/loader/gltf_blob.h"
#include "platform/loader/package.h"
#include "platform/scene_manager.h"
#include "showroom.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;

// ---- the synthetic package ----

constexpr int kNodes = 20000;
constexpr int kMeshes = 2000;
constexpr int kVertices = 600;
constexpr int kIndices = kVertices * 5;
constexpr int kMaterials = 64;
constexpr const char* kSceneName = "Scene";
constexpr const char* kParts[] = {"door", "wheel", "seat", "lamp", "trim"};

class JsonText {
  public:
    JsonText& raw(std::string_view s) {
        text_ += s;
        return *this;
    }
    JsonText& num(double v) { return chars(v); }
    JsonText& integer(uint64_t v) { return chars(v); }
    JsonText& floats(std::initializer_list<double> values) {
        raw("[");
        for (const double* v = values.begin(); v != values.end(); ++v)
            (v == values.begin() ? *this : raw(",")).num(*v);
        return raw("]");
    }
    std::string& str() { return text_; }

  private:
    template <typename T>
    JsonText& chars(T v) {
        char buf[32];
        text_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        return *this;
    }

    std::string text_;
};

// One mesh's bytes: positions, normals, texture coordinates, then indices padded to 4.
std::vector<uint8_t> meshBlock() {
    std::vector<float> values;
    for (int k = 0; k < kVertices; ++k) {
        double a = 2 * std::numbers::pi * k / kVertices;
        values.insert(values.end(), {float(std::cos(a)), float(std::sin(a)), (k % 7) * 0.1f});
    }
    for (int k = 0; k < kVertices; ++k) values.insert(values.end(), {0.0f, 0.0f, 1.0f});
    for (int k = 0; k < kVertices; ++k)
        values.insert(values.end(), {(k % 10) / 10.0f, (k / 10 % 10) / 10.0f});
    std::vector<uint8_t> out(values.size() * 4);
    std::memcpy(out.data(), values.data(), out.size());
    for (int k = 0; k < kIndices; ++k) {
        uint16_t index = uint16_t(k * 7 % kVertices);
        out.insert(out.end(), {uint8_t(index), uint8_t(index >> 8)});
    }
    out.resize((out.size() + 3) / 4 * 4);
    return out;
}

void writeMeshes(JsonText& j, size_t blockSize) {
    const size_t offsets[] = {0, kVertices * 12, kVertices * 24, kVertices * 32};
    const size_t lengths[] = {kVertices * 12, kVertices * 12, kVertices * 8, kIndices * 2};
    JsonText v, a, m;
    for (int mesh = 0; mesh < kMeshes; ++mesh) {
        const std::string id = std::to_string(mesh);
        for (int k = 0; k < 4; ++k) {
            v.raw(mesh || k ? "," : "").raw("{\"buffer\":0,\"byteOffset\":");
            v.integer(mesh * blockSize + offsets[k]).raw(",\"byteLength\":");
            v.integer(lengths[k]).raw(k < 3 ? ",\"target\":34962}" : ",\"target\":34963}");
        }
        const int a0 = mesh * 4;
        auto accessor = [&](int k, int componentType, int count, const char* type,
                            const char* name) {
            a.raw(mesh || k ? "," : "").raw("{\"bufferView\":").integer(a0 + k);
            a.raw(",\"componentType\":").integer(componentType).raw(",\"count\":").integer(count);
            a.raw(",\"type\":\"").raw(type).raw("\",\"name\":\"").raw(name).raw(id).raw("\"");
            a.raw(k == 0 ? ",\"min\":[-1,-1,0],\"max\":[1,1,0.6]}" : "}");
        };
        accessor(0, 5126, kVertices, "VEC3", "pos_");
        accessor(1, 5126, kVertices, "VEC3", "nrm_");
        accessor(2, 5126, kVertices, "VEC2", "uv_");
        accessor(3, 5123, kIndices, "SCALAR", "idx_");
        m.raw(mesh ? "," : "").raw("{\"name\":\"mesh_").raw(id).raw("_body_panel\",");
        m.raw("\"primitives\":[{\"attributes\":{\"POSITION\":").integer(a0).raw(",\"NORMAL\":");
        m.integer(a0 + 1).raw(",\"TEXCOORD_0\":").integer(a0 + 2);
        m.raw("},\"indices\":").integer(a0 + 3);
        m.raw(",\"material\":").integer(mesh % kMaterials).raw(",\"mode\":4}],");
        m.raw("\"extras\":{\"lodGroup\":").integer(mesh % 4).raw(",\"source\":\"synthetic\"}}");
    }
    j.raw(",\"meshes\":[").raw(m.str()).raw("],\"accessors\":[").raw(a.str());
    j.raw("],\"bufferViews\":[").raw(v.str()).raw("]");
}

void writeMaterials(JsonText& j, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0, 1);
    j.raw(",\"materials\":[");
    for (int k = 0; k < kMaterials; ++k) {
        j.raw(k ? "," : "").raw("{\"name\":\"paint_").raw(std::to_string(k));
        j.raw("\",\"pbrMetallicRoughness\":{\"baseColorFactor\":");
        j.floats({unit(random), unit(random), unit(random), 1.0});
        j.raw(",\"metallicFactor\":0.8,\"roughnessFactor\":0.3},\"extras\":{\"variant\":");
        j.integer(k % 5).raw("}}");
    }
    j.raw("]");
}

// The reference harness's extras, plus extras.vz: a tag and a text label on every node, the
// mesh nodes' renderer material, and a state machine on every 50th node.
void writeExtras(JsonText& j, int n, bool vz, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0, 1);
    const std::string id = std::to_string(n);
    j.raw(",\"extras\":{\"partId\":").integer(n).raw(",\"selectable\":");
    j.raw(n % 3 == 0 ? "true" : "false").raw(",\"group\":\"grp_").raw(std::to_string(n % 50));
    j.raw("\",\"tags\":[\"").raw(n % 2 ? "exterior" : "interior").raw("\",\"zone");
    j.raw(std::to_string(n % 9)).raw("\"],\"anim\":{\"pivot\":[0,0.5,0],\"maxAngle\":72.5,");
    j.raw("\"duration\":1.2}");
    if (!vz) {
        j.raw("}");
        return;
    }
    j.raw(",\"vz\":{\"tag\":\"").raw(kParts[n % 5]).raw("\",\"components\":[");
    j.raw("{\"type\":\"Text\",\"fields\":{\"text\":\"part ").raw(id).raw("\",\"color\":");
    j.floats({unit(random), unit(random), unit(random), 1.0}).raw("}}");
    if (n % 10 == 0) {
        j.raw(",{\"type\":\"MeshRenderer\",\"fields\":{\"materials\":[{\"material\":\"paint_");
        j.raw(std::to_string(n / 10 % kMaterials)).raw("\"}]}}");
    }
    if (n % 50 == 0)
        j.raw(
            ",{\"type\":\"Animator\",\"fields\":{\"parameters\":[{\"name\":\"IsOn\"}],"
            "\"states\":[{\"name\":\"Closed\"},{\"name\":\"Open\"}],\"transitions\":["
            "{\"from\":\"Closed\",\"to\":\"Open\",\"conditions\":[{\"parameter\":\"IsOn\"}]},"
            "{\"from\":\"Open\",\"to\":\"Closed\",\"conditions\":[{\"parameter\":\"IsOn\","
            "\"value\":false}],\"duration\":0.3}]}}");
    j.raw("]}}");
}

void writeNodes(JsonText& j, bool vz, std::mt19937& random) {
    std::uniform_real_distribution<double> place(-5, 5);
    char name[64];
    j.raw(",\"nodes\":[");
    for (int n = 0; n < kNodes; ++n) {
        std::snprintf(name, sizeof name, "node_%05d_part_%s", n, kParts[n % 5]);
        j.raw(n ? "," : "").raw("{\"name\":\"").raw(name).raw("\",\"translation\":");
        j.floats({place(random), place(random), place(random)}).raw(",\"rotation\":");
        j.floats({0, 0, std::sin(n * 0.01), std::cos(n * 0.01)}).raw(",\"scale\":[1,1,1]");
        writeExtras(j, n, vz, random);
        if (n % 10 == 0) j.raw(",\"mesh\":").integer(n / 10 % kMeshes);
        const int first = n * 8 + 1;  // children of an 8-ary tree rooted at node 0
        for (int c = first; c < std::min(first + 8, kNodes); ++c)
            j.raw(c == first ? ",\"children\":[" : ",").integer(c);
        j.raw(first < kNodes ? "]}" : "}");
    }
    j.raw("]");
}

// With vz false, the reference harness's file: the same without extras.vz.
std::string packageJson(bool vz, const std::string& binName, size_t blockSize) {
    std::mt19937 random(1234);
    JsonText j;
    j.raw("{\"asset\":{\"version\":\"2.0\",\"generator\":\"package_bench\"},\"scene\":0,");
    j.raw("\"scenes\":[{\"name\":\"").raw(kSceneName).raw("\",\"nodes\":[0]}]");
    writeNodes(j, vz, random);
    writeMeshes(j, blockSize);
    writeMaterials(j, random);
    j.raw(",\"buffers\":[{\"uri\":\"").raw(binName).raw("\",\"byteLength\":");
    j.integer(blockSize * kMeshes).raw("}]}");
    return std::move(j.str());
}

// Made once per process in its own temporary folder, removed at exit.
class SyntheticPackage {
  public:
    SyntheticPackage() {
        std::string pattern = (fs::temp_directory_path() / "vz-package-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        bin = folder_ / "big.bin";
        const std::vector<uint8_t> block = meshBlock();
        std::ofstream binOut(bin, std::ios::binary);
        for (int m = 0; m < kMeshes; ++m)
            binOut.write(reinterpret_cast<const char*>(block.data()),
                         std::streamsize(block.size()));
        for (bool vz : {false, true}) {
            gltfs_[vz] = folder_ / (vz ? "big.gltf" : "plain.gltf");
            std::ofstream(gltfs_[vz], std::ios::binary)
                << packageJson(vz, bin.filename().string(), block.size());
        }
    }
    ~SyntheticPackage() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // The package with extras.vz, or the reference harness's shape without.
    const fs::path& gltf(bool vz = true) const { return gltfs_[vz]; }
    double inputMB(bool vz = true) const {
        return double(fs::file_size(gltf(vz)) + fs::file_size(bin)) / 1e6;
    }

    fs::path bin;  // shared by both

  private:
    fs::path folder_;
    fs::path gltfs_[2];
};

const SyntheticPackage& package() {
    static const SyntheticPackage made;
    return made;
}

// ---- measuring ----

using Clock = std::chrono::steady_clock;

using vzbench::statusKiB;

// Resident memory added at the peak of fn, in MB; nothing when the kernel cannot reset the peak.
template <typename F>
std::optional<double> peakMB(F&& fn) {
    malloc_trim(0);  // what earlier runs freed would otherwise hide this run's growth
    if (!(std::ofstream("/proc/self/clear_refs") << "5")) return std::nullopt;
    const long before = statusKiB("VmRSS");
    fn();
    const long peak = statusKiB("VmHWM");
    if (before < 0 || peak < 0) return std::nullopt;
    return double(peak - before) * 1024 / 1e6;
}

template <typename F>
void reportPeak(benchmark::State& state, F&& fn, bool vz = true) {
    const double input = package().inputMB(vz);
    state.counters["input_MB"] = input;
    if (auto peak = peakMB(fn)) {
        state.counters["peak_MB"] = *peak;
        state.counters["peak_per_input"] = *peak / input;
    }
}

// ---- our loader ----

// Arg vz: 1 for the package with extras.vz, 0 for the reference harness's shape without it.
bool withVz(const benchmark::State& state) {
    return state.range(0) != 0;
}

void BM_PackageParse(benchmark::State& state) {
    const fs::path& file = package().gltf(withVz(state));
    auto parse = [&] {
        vz::gltf::Result result = vz::gltf::load(file);
        if (!result.ok()) state.SkipWithError("the synthetic package does not load cleanly");
        benchmark::DoNotOptimize(result);
    };
    for (auto _ : state) parse();
    state.SetBytesProcessed(int64_t(state.iterations() * fs::file_size(file)));
    reportPeak(state, parse, withVz(state));
}
BENCHMARK(BM_PackageParse)->ArgName("vz")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The clock stops once the scene has opened; closing it is the close_ms counter.
void BM_PackageLoad(benchmark::State& state) {
    auto open = [&](vz::Viewer& viewer) {
        vz::Engine& engine = viewer.engine();
        if (!engine.sceneManager().loadPackage(package().gltf()))
            return state.SkipWithError("the synthetic package does not load");
        auto op = engine.sceneManager().loadSceneAsync(kSceneName);
        while (op && !op->isDone()) engine.step(1.0f / 60);
        if (!engine.find("node_19999_part_trim")) state.SkipWithError("the scene did not open");
    };
    double closeSeconds = 0;
    for (auto _ : state) {
        auto viewer = std::make_unique<vz::Viewer>();
        open(*viewer);
        state.PauseTiming();
        const auto start = Clock::now();
        viewer.reset();
        closeSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["close_ms"] = closeSeconds * 1e3 / double(state.iterations());
    reportPeak(state, [&] {
        vz::Viewer viewer;
        open(viewer);
    });
}
BENCHMARK(BM_PackageLoad)->Unit(benchmark::kMillisecond);

// What earlier cases left freed on the heap would otherwise decide whether a read faults fresh
// pages in: every timed read here starts from a heap given back to the kernel.
void freshHeap(benchmark::State& state) {
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

// Arg decode 0: the bytes of every buffer view read from the buffer file as the first use of a
// mesh reads them (a range at a time, dropped after), nothing decoded; the peer is
// BM_ReadFilePeer's bin_ms. Arg decode 1: every mesh's vertex data read into its arrays on first
// use. The package is loaded beforehand.
void BM_PackageBuffers(benchmark::State& state) {
    auto readViews = [](const vz::gltf::Document& doc) {
        uint64_t sum = 0;
        for (const vz::gltf::BufferView& v : doc.bufferViews) {
            vz::gltf::Bytes bytes = doc.buffers[v.buffer].source->read(v.byteOffset, v.byteLength);
            sum += bytes.data.empty() ? 0 : bytes.data.back();
        }
        benchmark::DoNotOptimize(sum);
    };
    auto decode = [](const vz::Package& p) {
        for (int m = 0; m < kMeshes; ++m)
            benchmark::DoNotOptimize(p.mesh(std::to_string(m))->primitives());
    };
    auto load = [] {
        std::vector<std::string> problems;
        return vz::Package::load(package().gltf(), problems);
    };
    const vz::gltf::Result parsed = vz::gltf::load(package().gltf());
    if (!parsed.document) return state.SkipWithError("the package did not load");
    for (auto _ : state) {
        if (state.range(0) == 0) {
            freshHeap(state);
            readViews(*parsed.document);
            continue;
        }
        state.PauseTiming();
        auto loaded = load();
        malloc_trim(0);
        state.ResumeTiming();
        decode(*loaded);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * fs::file_size(package().bin)));
    if (state.range(0) == 0)
        reportPeak(state, [&] { readViews(*parsed.document); });
    else
        reportPeak(state, [&] { decode(*load()); });
}
BENCHMARK(BM_PackageBuffers)->ArgName("decode")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- peers ----

// The reference harness's simdjson on-demand builder: the fields a loader needs, into plain
// structs, node extras kept as raw JSON.
namespace peer {

namespace od = simdjson::ondemand;

struct Node {
    std::string name;
    int mesh = -1;
    float t[3]{}, r[4]{0, 0, 0, 1}, s[3]{1, 1, 1};
    std::vector<uint32_t> children;
    std::string extras;
};
struct Accessor {
    int bufferView = -1;
    int componentType = 0;
    uint32_t count = 0;
    std::string type;
    std::string name;
};
struct BufferView {
    uint32_t buffer = 0;
    uint64_t offset = 0, length = 0;
};
struct Primitive {
    int position = -1, normal = -1, uv = -1, indices = -1, material = -1;
};
struct Mesh {
    std::string name;
    std::vector<Primitive> primitives;
};
struct Document {
    std::vector<Node> nodes;
    std::vector<Accessor> accessors;
    std::vector<BufferView> views;
    std::vector<Mesh> meshes;
};

void floats(od::array a, float* out, int n) {
    int i = 0;
    for (auto v : a)
        if (i < n) out[i++] = float(double(v));
}

Node node(od::object o) {
    Node n;
    for (auto f : o) {
        std::string_view k = f.unescaped_key();
        if (k == "name")
            n.name = std::string_view(f.value());
        else if (k == "mesh")
            n.mesh = int(int64_t(f.value()));
        else if (k == "translation")
            floats(f.value().get_array(), n.t, 3);
        else if (k == "rotation")
            floats(f.value().get_array(), n.r, 4);
        else if (k == "scale")
            floats(f.value().get_array(), n.s, 3);
        else if (k == "children")
            for (auto c : f.value().get_array()) n.children.push_back(uint32_t(uint64_t(c)));
        else if (k == "extras")
            n.extras = std::string_view(od::object(f.value().get_object()).raw_json());
    }
    return n;
}

Accessor accessor(od::object o) {
    Accessor a;
    for (auto f : o) {
        std::string_view k = f.unescaped_key();
        if (k == "bufferView")
            a.bufferView = int(int64_t(f.value()));
        else if (k == "componentType")
            a.componentType = int(int64_t(f.value()));
        else if (k == "count")
            a.count = uint32_t(uint64_t(f.value()));
        else if (k == "type")
            a.type = std::string_view(f.value());
        else if (k == "name")
            a.name = std::string_view(f.value());
    }
    return a;
}

BufferView bufferView(od::object o) {
    BufferView b;
    for (auto f : o) {
        std::string_view k = f.unescaped_key();
        if (k == "buffer")
            b.buffer = uint32_t(uint64_t(f.value()));
        else if (k == "byteOffset")
            b.offset = uint64_t(f.value());
        else if (k == "byteLength")
            b.length = uint64_t(f.value());
    }
    return b;
}

Primitive primitive(od::object o) {
    Primitive p;
    for (auto f : o) {
        std::string_view k = f.unescaped_key();
        if (k == "attributes") {
            for (auto a : f.value().get_object()) {
                std::string_view name = a.unescaped_key();
                int index = int(int64_t(a.value()));
                if (name == "POSITION")
                    p.position = index;
                else if (name == "NORMAL")
                    p.normal = index;
                else if (name == "TEXCOORD_0")
                    p.uv = index;
            }
        } else if (k == "indices") {
            p.indices = int(int64_t(f.value()));
        } else if (k == "material") {
            p.material = int(int64_t(f.value()));
        }
    }
    return p;
}

Mesh mesh(od::object o) {
    Mesh m;
    for (auto f : o) {
        std::string_view k = f.unescaped_key();
        if (k == "name")
            m.name = std::string_view(f.value());
        else if (k == "primitives")
            for (od::object p : f.value().get_array()) m.primitives.push_back(primitive(p));
    }
    return m;
}

Document build(od::parser& parser, const simdjson::padded_string& json) {
    Document d;
    od::document doc = parser.iterate(json);
    for (auto field : doc.get_object()) {
        std::string_view key = field.unescaped_key();
        if (key == "nodes")
            for (od::object o : field.value().get_array()) d.nodes.push_back(node(o));
        else if (key == "accessors")
            for (od::object o : field.value().get_array()) d.accessors.push_back(accessor(o));
        else if (key == "bufferViews")
            for (od::object o : field.value().get_array()) d.views.push_back(bufferView(o));
        else if (key == "meshes")
            for (od::object o : field.value().get_array()) d.meshes.push_back(mesh(o));
    }
    return d;
}

}  // namespace peer

// As in the reference harness, the text is read before the clock starts.
void BM_SimdjsonBuilderPeer(benchmark::State& state) {
    const std::string file = package().gltf(withVz(state)).string();
    const simdjson::padded_string json = simdjson::padded_string::load(file);
    simdjson::ondemand::parser parser;
    try {
        for (auto _ : state) {
            peer::Document d = peer::build(parser, json);
            if (d.nodes.size() != kNodes) state.SkipWithError("the builder lost nodes");
            benchmark::DoNotOptimize(d);
        }
    } catch (const simdjson::simdjson_error& e) {
        return state.SkipWithError(e.what());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * json.size()));
    reportPeak(
        state,
        [&] {
            simdjson::ondemand::parser fresh;
            auto text = simdjson::padded_string::load(file);
            benchmark::DoNotOptimize(peer::build(fresh, text.value()));
        },
        withVz(state));
}
BENCHMARK(BM_SimdjsonBuilderPeer)->ArgName("vz")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TinygltfPeer(benchmark::State& state) {
    const std::string file = package().gltf(withVz(state)).string();
    auto load = [&] {
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string error, warning;
        if (!loader.LoadASCIIFromFile(&model, &error, &warning, file))
            state.SkipWithError(("tinygltf: " + error).c_str());
        benchmark::DoNotOptimize(model);
    };
    for (auto _ : state) load();
    reportPeak(state, load, withVz(state));
}
// A run takes half a second; a few make a median.
BENCHMARK(BM_TinygltfPeer)
    ->ArgName("vz")
    ->Arg(0)
    ->Arg(1)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

// The whole file into fresh memory with read(2), as a loader that copies would.
std::unique_ptr<uint8_t[]> readFile(const fs::path& path, size_t& size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path.string());
    struct stat st {};
    ::fstat(fd, &st);
    size = size_t(st.st_size);
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(size);
    for (size_t done = 0; done < size;) {
        ssize_t n = ::read(fd, bytes.get() + done, size - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    return bytes;
}

// The package with extras.vz and its buffer.
void BM_ReadFilePeer(benchmark::State& state) {
    double gltfSeconds = 0, binSeconds = 0;
    auto timed = [](const fs::path& path, double& seconds) {
        const auto start = Clock::now();
        size_t size = 0;
        auto bytes = readFile(path, size);
        benchmark::DoNotOptimize(bytes[size / 2]);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        freshHeap(state);
        timed(package().gltf(), gltfSeconds);
        timed(package().bin, binSeconds);
    }
    const double n = double(state.iterations());
    state.counters["gltf_ms"] = gltfSeconds * 1e3 / n;
    state.counters["bin_ms"] = binSeconds * 1e3 / n;
    reportPeak(state, [&] {
        size_t a = 0, b = 0;
        auto gltf = readFile(package().gltf(), a);
        auto bin = readFile(package().bin, b);
        benchmark::DoNotOptimize(gltf[a / 2] + bin[b / 2]);
    });
}
BENCHMARK(BM_ReadFilePeer)->Unit(benchmark::kMillisecond);

}  // namespace

namespace vzbench {

std::filesystem::path syntheticPackage() {
    return package().gltf();
}

const char* syntheticPackageScene() {
    return kSceneName;
}

}  // namespace vzbench
