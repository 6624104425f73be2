/*
 * Checks how film pieces are made from templates and then shown or hidden by texture loads. Each
 * test calls build, which lays out the scene and steps once so that the pieces exist, and then
 * asks for images by path. Loads take effect some frames after the request, so settle waits for
 * the loader and steps before results are read. A successful load sets the film's texture and
 * shows the pieces; a failure or an empty path hides them and keeps the texture.
 */
#include "appearance/CarWrapControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mechanics/VZAPP_CarPhysicsOpeation.h"
#include "platform/engine.h"
#include "platform/texture_loader.h"
#include "support/core_fixture.h"
#include "support/png_fixture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Vz::vzapp::VZAPP_CarPhysicsOpeation;

// A vehicle with three mount nodes, the film templates under an inactive root, and two images
// of the same pixels under different names (a texture is named after its URI).
class CarWrapControlTest : public vztest::CoreTest {
  protected:
    void SetUp() override {
        for (const fs::path& p : {imageA, imageB})
            std::ofstream(p, std::ios::binary)
                .write(reinterpret_cast<const char*>(vztest::kPng.data()),
                       std::streamsize(vztest::kPng.size()));
    }

    // Builds the scene; mounts and templates name objects ("" for an empty slot).
    void build(const std::vector<std::string>& mounts, const std::vector<std::string>& templates) {
        engine().build([&] {
            vz::Object& templateRoot = make("Templates");
            templateRoot.setActive(false);
            for (const char* name : {"FilmHood", "FilmRoof", "FilmDoor"}) {
                vz::Object& t = make(name, &templateRoot);
                // One child per template lets a test see that a piece is made with what lies below
                // its template.
                make("Mesh", &t);
            }
            vz::Object& body = make("Body");
            // The three nodes exist whatever the arguments say; mounts decides just which of them
            // enter the car's list. A test can therefore look under a node whose slot is empty.
            for (const char* name : {"MountHood", "MountRoof", "MountDoor"}) make(name, &body);
            auto& car = make("Car").addComponent<VZAPP_CarPhysicsOpeation>();
            for (const std::string& m : mounts)
                car.carWrapsNode.push_back(m.empty() ? nullptr : scene.find("Body/" + m));
            wrap = &make("Wrap").addComponent<CarWrapControl>();
            wrap->carPhysics = &car;
            wrap->carWrapMat = &film;
            // Placement lists grow for empty template slots too, so index i means the same piece
            // in all of them. The x position equals i, which shows whose placement a piece
            // received.
            for (size_t i = 0; i < templates.size(); ++i) {
                const std::string& t = templates[i];
                wrap->carWraps.push_back(t.empty() ? nullptr : scene.find("Templates/" + t));
                wrap->wrapsPos.push_back({float(i), 0.5f, 0});
                wrap->wrapsRot.push_back({0, 90, 0});
                wrap->wrapsScale.push_back({1, 2, 1});
            }
        });
        viewer.step(0.02f);  // start: the pieces are made
    }

    // The piece under a mount node; null when there is none.
    vz::Object* piece(const std::string& mount) const {
        const auto& children = scene.find("Body/" + mount)->children();
        return children.empty() ? nullptr : children.front();
    }
    std::vector<bool> shown(std::initializer_list<const char*> mounts) const {
        std::vector<bool> out;
        // False for a missing piece as well as for a hidden one; tests that need the difference
        // ask piece() directly.
        for (const char* m : mounts) out.push_back(piece(m) && piece(m)->activeSelf());
        return out;
    }
    // Lets the loads asked for so far finish and their routines take them.
    void settle() {
        engine().textureLoader().waitIdle();
        // Two steps, because a finished load is handed over at the end of one frame and taken in
        // the next.
        steps(2, 0.02f);
    }
    std::string filmTexture() const {
        auto t = film.getTexture("_MainTex");
        // An empty name stands for a film without a texture.
        return t ? t->name() : "";
    }

    // Declared before the image paths, which are built from it: members are initialised in
    // declaration order.
    vztest::TempFolder folder{"wraps"};
    const fs::path imageA = folder.path() / "wrap film 贴膜.png";
    const fs::path imageB = folder.path() / "b.png";
    vz::Material film{"CarWrapFilm"};
    CarWrapControl* wrap = nullptr;
};

// In slot order: entry i is the mount for template i in the lists passed to build.
const std::vector<std::string> kAllMounts = {"MountHood", "MountRoof", "MountDoor"};

TEST_F(CarWrapControlTest, PiecesAreMadeHiddenUnderTheirMountNodes) {
    build(kAllMounts, {"FilmHood", "FilmRoof", "FilmDoor"});
    // The roof sits in slot 1, so an x of 1 below shows that it was placed by its own slot's
    // values; slot 0 could not be told from a default of 0.
    vz::Object* roof = piece("MountRoof");
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->name(), "FilmRoof");
    EXPECT_EQ(roof->children().size(), 1u);
    EXPECT_TRUE(roof->localPosition() == vz::Vec3(1, 0.5f, 0));
    EXPECT_NEAR(roof->localEulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(roof->localScale() == vz::Vec3(1, 2, 1));
    EXPECT_THAT(shown({"MountHood", "MountRoof", "MountDoor"}), ElementsAre(false, false, false));
    EXPECT_TRUE(errors().empty());
}

TEST_F(CarWrapControlTest, PieceWithoutTemplateOrMountIsLeftOut) {
    // Attached before build, since the lines are written while the pieces are made.
    vz::LogCapture log(engine().log());
    // Slot 1 has no mount and slot 2 no template, so two info lines are expected, while slot 0 is
    // made as usual.
    build({"MountHood", "", "MountDoor"}, {"FilmHood", "FilmRoof", ""});
    EXPECT_NE(piece("MountHood"), nullptr);
    EXPECT_EQ(piece("MountRoof"), nullptr);
    EXPECT_EQ(piece("MountDoor"), nullptr);
    EXPECT_THAT(log.texts(vz::LogLevel::Info),
                ElementsAre("缺少预制体或挂载节点", "缺少预制体或挂载节点"));

    // The one piece that was made still answers to a load, in spite of the slots left out.
    wrap->LoadUVTexture(imageA.string());
    settle();
    EXPECT_TRUE(piece("MountHood")->activeSelf());
}

TEST_F(CarWrapControlTest, LoadsShowFailuresAndEmptyPathsHide) {
    build(kAllMounts, {"FilmHood", "FilmRoof", "FilmDoor"});
    const std::string uriA = "file://" + imageA.string();
    const auto all = {"MountHood", "MountRoof", "MountDoor"};

    // An empty path is reported within the call itself, with no load and no step.
    engine().dispatch({"Wrap", "LoadUVTexture", ""});
    EXPECT_THAT(errors(), ElementsAre("file empty:"));
    EXPECT_THAT(shown(all), ElementsAre(false, false, false));

    wrap->LoadUVTexture(imageA.string());
    // Stepped by hand instead of through settle(), to catch the frame in between, where the load
    // is done but the pieces are still hidden.
    engine().textureLoader().waitIdle();
    viewer.step(0.02f);  // handed over at the end of this frame, taken in the next
    EXPECT_THAT(shown(all), ElementsAre(false, false, false));
    viewer.step(0.02f);
    EXPECT_THAT(shown(all), ElementsAre(true, true, true));
    EXPECT_EQ(filmTexture(), uriA);

    const std::string missing = (folder.path() / "none.png").string();
    wrap->LoadUVTexture(missing);
    settle();
    EXPECT_THAT(shown(all), ElementsAre(false, false, false));
    EXPECT_EQ(filmTexture(), uriA);  // kept while hidden
    // One line from the empty path and one from the missing file. The assertion stops the test
    // before index 1 is read from a shorter list.
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_THAT(errors()[1], HasSubstr("load error: file://" + missing + "cannot open"));

    // A failure is not final: the same image asked for again brings the pieces back.
    wrap->LoadUVTexture(imageA.string());
    settle();
    EXPECT_THAT(shown(all), ElementsAre(true, true, true));

    // Hiding for an empty path happens inside the call, so no settle() comes before the check.
    wrap->LoadUVTexture("");
    EXPECT_THAT(shown(all), ElementsAre(false, false, false));
}

TEST_F(CarWrapControlTest, OfTwoLoadsTheLastToCompleteDecides) {
    const std::string missing = (folder.path() / "none.png").string();
    // In each row the second request decides whether the pieces show, while the texture is that of
    // the last load that succeeded: an image followed by a failure hides the pieces and leaves
    // imageA on the film.
    struct Case {
        const char* name;
        std::string first, second;
        bool shown;
        std::string texture;  // a failure keeps the texture
    } cases[] = {
        {"two images", imageA.string(), imageB.string(), true, "file://" + imageB.string()},
        {"image, then failure", imageA.string(), missing, false, "file://" + imageA.string()},
        {"failure, then image", missing, imageB.string(), true, "file://" + imageB.string()},
    };
    build(kAllMounts, {"FilmHood", "FilmRoof", "FilmDoor"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that a texture found afterwards must come from this case's loads and not from
        // the one before.
        film.setTexture("_MainTex", nullptr);
        wrap->LoadUVTexture(c.first);
        // Asked for before any step, so neither load has been taken by a frame when the second
        // request is made.
        wrap->LoadUVTexture(c.second);
        settle();
        EXPECT_THAT(shown({"MountHood", "MountDoor"}), ElementsAre(c.shown, c.shown));
        EXPECT_EQ(filmTexture(), c.texture);
    }
}

TEST_F(CarWrapControlTest, WithoutMountNodesLoadsStillSetTheTexture) {
    // Without slots there is nothing to show or hide, which leaves the film's texture and the
    // error lines to check.
    build({}, {});
    wrap->LoadUVTexture(imageA.string());
    settle();
    EXPECT_EQ(filmTexture(), "file://" + imageA.string());
    wrap->LoadUVTexture("");
    // The empty path and this missing file write one error line each, making the two counted
    // below, and neither clears the texture set before.
    wrap->LoadUVTexture(imageB.string() + ".missing");
    settle();
    EXPECT_EQ(filmTexture(), "file://" + imageA.string());
    EXPECT_EQ(errors().size(), 2u);
}

}  // namespace
