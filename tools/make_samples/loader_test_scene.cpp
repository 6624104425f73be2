/*
 * Adds one small scene to the package: a loader node, a tagged unit cube and a group with two
 * half-size cubes, one of them inactive.
 */
#include "loader_test_scene.h"

namespace samples {

void addLoaderTest(Package& pkg) {
    SceneGraph& scene = pkg.addScene("LoaderTest");
    scene.describe(
        "A few plain nodes and a scene loader, for the loader's tests. \"Marker\" is tagged "
        "\"LoaderMarker\"; \"Group/ChildB\" is inactive.");
    scene.add("SceneLoader")
        .with("SceneLoader")
        .note("scene loader; the host can load on from here");
    scene.add("Marker")
        .at({0, 0.5f, 0})
        .show(pkg.box("Marker", "LoaderMarker", {1, 1, 1}))
        .tag("LoaderMarker")
        .note("a unit cube");
    SceneNode& group =
        scene.add("Group").at({2, 0, 0}).note("parent of an active and an inactive child");
    group.add("ChildA")
        .at({0, 0.25f, 0})
        .show(pkg.box("ChildA", "LoaderMarker", {0.5f, 0.5f, 0.5f}));
    // The box call repeats ChildA's arguments, name included; the children differ only in their z
    // position and in being active.
    group.add("ChildB")
        .at({0, 0.25f, 1})
        .inactive()
        .show(pkg.box("ChildA", "LoaderMarker", {0.5f, 0.5f, 0.5f}));
}

}  // namespace samples
