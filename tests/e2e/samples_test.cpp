// The committed sample packages: the generator writes them again byte for byte, the Khronos glTF
// Validator and the package check find no errors in them, and their scenes hold the objects
// hosts and tests address.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/loader/gltf.h"
#include "platform/loader/gltf_json.h"
#include "platform/loader/gltf_problems.h"
#include "support/own_program.h"

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;

// Namespace-scope objects of one file are initialised from top to bottom, so kRoot has to stay
// above the two paths built from it.
const fs::path kRoot = VZ_SOURCE_DIR;
const fs::path kSamples = kRoot / "assets" / "samples";
const fs::path kListing = kRoot / "docs" / "samples.md";

// Binary mode keeps line endings as they are on disk, which the byte-for-byte comparison needs. A
// file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Single quotes make the shell take spaces and other special characters literally. The path itself
// must not contain a single quote.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A status of -1 stands for a command that could not be started or did not end with an exit code.
struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs the command through the shell and waits for it. The appended redirection puts error
// messages into the same pipe, so a failed assertion can print them with the normal output.
RunResult run(const std::string& command) {
    RunResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    // Reads until the pipe ends, before pclose waits for the process. Appending n bytes rather
    // than a C string keeps zero bytes in the output.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) r.output.append(buf, n);
    const int status = pclose(pipe);
    // pclose returns an encoded wait status, not the exit code, so the code has to be extracted. A
    // process ended by a signal has none and gives -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A final newline adds no empty last entry: "a\nb\n" gives two lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Directory iteration has no fixed order; a set makes two folders comparable. Names of subfolders
// count too, but their contents are not visited.
std::set<std::string> fileNames(const fs::path& dir) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Sorted, because the directory order is unspecified and the tests should visit the packages in
// the same order on every run.
std::vector<fs::path> packages() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(kSamples))
        if (e.path().extension() == ".gltf" || e.path().extension() == ".glb")
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The generator writes into a temporary folder, never into the source tree. The process id in its
// name keeps test processes that run at the same time apart.
TEST(Samples, GeneratorReproducesCommittedFiles) {
    const fs::path out =
        fs::path(::testing::TempDir()) / ("vz_samples_" + std::to_string(getpid()));
    // Files left by an earlier process with the same id would otherwise appear as extra names in
    // the comparison below.
    fs::remove_all(out);
    fs::create_directories(out / "samples");
    const RunResult r = run(vztest::programCommand(MAKE_SAMPLES_PATH) + " " +
                            quoted(out / "samples") + " " + quoted(out / "samples.md"));
    ASSERT_EQ(r.status, 0) << r.output;

    const char* hint =
        " differs from what tools/make_samples writes; regenerate the samples with "
        "`cmake --build <build dir> --target samples`";
    // Compares the names in both directions, so a missing file and a surplus one both fail. After
    // that, looping over the committed names alone covers every generated file.
    ASSERT_EQ(fileNames(out / "samples"), fileNames(kSamples)) << "assets/samples/" << hint;
    // Comparing inside EXPECT_TRUE keeps the contents of whole packages out of the failure
    // message; only the name and the hint are printed.
    for (const std::string& name : fileNames(kSamples))
        EXPECT_TRUE(readFile(out / "samples" / name) == readFile(kSamples / name))
            << "assets/samples/" << name << hint;
    EXPECT_TRUE(readFile(out / "samples.md") == readFile(kListing)) << "docs/samples.md" << hint;
    // A failed ASSERT above returns before this line, so the generated files then stay on disk.
    fs::remove_all(out);
}

TEST(Samples, KhronosValidatorReportsNoErrors) {
    // Checked first, so that a missing installation fails with the command that cures it instead
    // of a module error from node.
    if (!fs::exists(kRoot / "node_modules" / "gltf-validator" / "package.json"))
        FAIL() << "the Khronos glTF Validator is not installed in node_modules/: run ./vz setup";
    std::string command = "node " + quoted(kRoot / "tests" / "e2e" / "validate_gltf.js");
    // All packages go to one node process, and its output is then searched for one line per
    // package.
    for (const fs::path& p : packages()) command += " " + quoted(p);
    const RunResult r = run(command);
    ASSERT_EQ(r.status, 0) << r.output;
    // Without this, an empty samples folder would pass, as the loop below would have nothing to
    // check.
    ASSERT_FALSE(packages().empty());
    // Contains compares whole lines, so the validator script must print each path exactly as it
    // was passed on the command line.
    for (const fs::path& p : packages())
        EXPECT_THAT(lines(r.output), Contains("errors 0 " + p.string())) << r.output;
}

// Every declared component type and field is registered and every reference resolves. The
// loader's test scene has no camera of its own, which the check points out.
TEST(Samples, PackageCheckFindsNothingToReport) {
    ASSERT_FALSE(packages().empty());
    for (const fs::path& p : packages()) {
        // Each package gets its own run, so the complete output can be compared: one additional
        // warning fails the test. The expected camera warning must leave the exit status at 0.
        const RunResult r = run(vztest::programCommand(VZVIEWER_PATH) + " --check " + quoted(p));
        EXPECT_EQ(r.status, 0) << p;
        EXPECT_EQ(r.output,
                  "warning: scene \"LoaderTest\": no usable camera: it draws nothing (declare a "
                  "Camera, or give a node a glTF perspective camera)\nok\n")
            << p;
    }
}

// Names of every node of a scene, depth first.
std::vector<std::string> sceneNames(const vz::gltf::Document& doc, const vz::gltf::Scene& scene) {
    std::vector<std::string> names;
    // A lambda held by auto cannot call itself by name, hence std::function. The walk relies on
    // valid child indices and on a node tree without cycles, since it keeps no record of visited
    // nodes.
    std::function<void(vz::gltf::Index)> visit = [&](vz::gltf::Index i) {
        names.push_back(doc.nodes[i].name);
        for (vz::gltf::Index c : doc.nodes[i].children) visit(c);
    };
    for (vz::gltf::Index r : scene.nodes) visit(r);
    return names;
}

// Returns the "type" strings of the node's "components" list in their declared order. A missing
// list, or one that is no array, gives an empty result, and entries without a string type are
// skipped. Problems in the JSON fail the calling test but do not stop it.
std::vector<std::string> componentTypes(const vz::gltf::Node& node) {
    std::vector<std::string> types;
    vz::gltf::Problems problems;
    // The variable hides the namespace of the same name in plain expressions, but a name before
    // "::" is looked up among namespaces and types only, so vz::Value still works below.
    const vz::Value vz = vz::gltf::readValue(node.vz, "extras.vz", problems);
    EXPECT_THAT(problems.take(), ::testing::IsEmpty()) << node.name;
    const vz::Value* list = vz.member("components");
    if (list && list->asArray())
        for (const vz::Value& c : *list->asArray())
            if (const vz::Value* type = c.member("type"); type && type->asString())
                types.push_back(*type->asString());
    return types;
}

TEST(Samples, EveryScenePassesOnLoadingAndNamesItsNodesOnce) {
    for (const fs::path& p : packages()) {
        SCOPED_TRACE(p.string());
        const vz::gltf::Result result = vz::gltf::load(p);
        // The document is dereferenced below, so a failed load has to end the test here.
        ASSERT_TRUE(result.document) << p;
        EXPECT_THAT(result.problems, ::testing::IsEmpty());
        const vz::gltf::Document& doc = *result.document;
        for (const vz::gltf::Scene& scene : doc.scenes) {
            SCOPED_TRACE(scene.name);
            const auto names = sceneNames(doc, scene);
            // A set drops repeats: the names A, B, A give 2 against 3 and fail. Unique names let a
            // host address a node without ambiguity.
            EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
            // Only the scene's root nodes are searched, so a SceneLoader nested under another node
            // does not count. The iterator points at a node index, which is why it is dereferenced
            // before indexing doc.nodes.
            const auto loader = std::find_if(scene.nodes.begin(), scene.nodes.end(), [&](auto i) {
                return doc.nodes[i].name == "SceneLoader";
            });
            ASSERT_NE(loader, scene.nodes.end());
            EXPECT_THAT(componentTypes(doc.nodes[*loader]), Contains("SceneLoader"));
        }
    }
}

// Names of every node of the sample package's scene of that name; none when it is missing.
std::vector<std::string> vehicleSceneNames(const std::string& sceneName) {
    // Loads the package anew on each call. A failed load also gives an empty list, so the callers
    // report every name as missing instead of crashing.
    const vz::gltf::Result result = vz::gltf::load(kSamples / "vehicle.gltf");
    if (!result.document) return {};
    const vz::gltf::Document& doc = *result.document;
    const auto scene = std::find_if(doc.scenes.begin(), doc.scenes.end(),
                                    [&](auto& s) { return s.name == sceneName; });
    return scene == doc.scenes.end() ? std::vector<std::string>{} : sceneNames(doc, *scene);
}

TEST(Samples, Gen2ShowroomNamesThePartsHostsAndTestsAddress) {
    const auto names = vehicleSceneNames("Gen2Showroom");
    // One expectation per name reports all missing parts in a single run. Further nodes are
    // allowed. The mechanics traces play in this scene and address some of these nodes, such as
    // DoorRR, DriverSeat and View1.
    for (const char* name : {"APIControl",
                             "CarPhysics",
                             "CarLight",
                             "SceneLoader",
                             "CarWrap",
                             "DoorLF",
                             "DoorRF",
                             "DoorLR",
                             "DoorRR",
                             "DriverSeat",
                             "WindowLF",
                             "WindowLR",
                             "WindowRF",
                             "WindowRR",
                             "Pane0",
                             "Pane1",
                             "Pane2",
                             "Pane3",
                             "SunshadeLR",
                             "SunshadeRR",
                             "Tailgate",
                             "StrutL",
                             "StrutR",
                             "Bonnet",
                             "MirrorL",
                             "MirrorR",
                             "RoofFront",
                             "RoofBack",
                             "Fridge",
                             "RearScreen",
                             "FlapFuel",
                             "FlapCharge",
                             "WheelLF",
                             "WheelRF",
                             "WheelLR",
                             "WheelRR",
                             "View0",
                             "View1",
                             "HazardWarningFlash_0",
                             "ChargingPortLight_0"})
        EXPECT_THAT(names, Contains(name));
}

TEST(Samples, Gen1ShowroomNamesThePartsHostsAndTestsAddress) {
    const auto names = vehicleSceneNames("Gen1Showroom");
    // The match is exact and case-sensitive, so renaming a node in the sample means changing its
    // entry here as well.
    for (const char* name : {"APIControl",
                             "CarPhysics",
                             "CarLight",
                             "SceneLoader",
                             "AnimationControl",
                             "MatSwitch",
                             "CameraRig",
                             "DoorLF",
                             "DoorRF",
                             "DoorLR",
                             "DoorRR",
                             "DriverSeat",
                             "HandleLF",
                             "WindowLF",
                             "Pane0",
                             "Tailgate",
                             "StrutL",
                             "Bonnet",
                             "MirrorL",
                             "FlapFuel",
                             "FlapCharge",
                             "RoofFront",
                             "RoofBack",
                             "RoofWindow",
                             "TopCover",
                             "FootStep",
                             "Fridge",
                             "RearScreen",
                             "RearScreenPivot",
                             "TopLine",
                             "PassengerSeat",
                             "LegRest",
                             "Row2",
                             "LegHolder",
                             "SmallTable",
                             "RearBenchBack",
                             "ktb_in_rear_spaceinteract",
                             "View0",
                             "View1",
                             "View2incar",
                             "View3incarR",
                             "View4incar",
                             "View3incarL",
                             "Mask",
                             "Hotspots"})
        EXPECT_THAT(names, Contains(name));
}

// First-generation components find the command surface by this tag.
TEST(Samples, Gen1ShowroomTagsTheCommandSurface) {
    const vz::gltf::Result result = vz::gltf::load(kSamples / "vehicle.gltf");
    ASSERT_TRUE(result.document);
    const auto& nodes = result.document->nodes;
    // Searches the nodes of the whole package by name and tag together. The Gen2 scene has an
    // APIControl too, so the name alone could find the wrong node.
    const auto api = std::find_if(nodes.begin(), nodes.end(), [](auto& n) {
        if (n.name != "APIControl") return false;
        // Problems are dropped here, but componentTypes reads the found node's value again and
        // reports them.
        vz::gltf::Problems problems;
        const vz::Value vz = vz::gltf::readValue(n.vz, "extras.vz", problems);
        const vz::Value* tag = vz.member("tag");
        // The tag is spelled with a small c, unlike the node's name and component type.
        return tag && tag->asString() && *tag->asString() == "APIcontrol";
    });
    ASSERT_NE(api, nodes.end());
    EXPECT_THAT(componentTypes(*api), Contains("APIControl"));
}

}  // namespace
