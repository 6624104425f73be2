/*
 * Checks when materials and textures created at run time are released. A collection drops what
 * nothing outside the store refers to and returns how many it dropped, so the tests add and remove
 * references and compare the counts.
 */
#include "platform/assets.h"

#include <gtest/gtest.h>

#include "platform/mesh_renderer.h"
#include "support/core_fixture.h"

namespace {

using vztest::CoreTest;

std::shared_ptr<vz::Texture> pixelTexture() {
    return vz::Texture::fromPixels("pixel", 1, 1, {255, 255, 255, 255});
}

TEST(RuntimeAssets, CollectReleasesOnlyWhatNothingReferences) {
    vz::RuntimeAssets assets;
    // The plain C++ reference does not keep the material alive; the Ref made below does. After
    // that Ref is reset and a collection runs, this name must not be used.
    vz::Material& kept = assets.copyMaterial(vz::Material("Paint"));
    assets.copyMaterial(vz::Material("Unused"));
    std::shared_ptr<vz::Texture> held = assets.add(pixelTexture());
    assets.add(pixelTexture());
    vz::Ref<vz::Material> ref(kept);

    EXPECT_EQ(assets.collect(), 2u);
    EXPECT_EQ(assets.size(), 2u);
    EXPECT_TRUE(ref);

    ref.reset();
    held.reset();
    EXPECT_EQ(assets.collect(), 2u);
    EXPECT_EQ(assets.size(), 0u);
}

TEST(RuntimeAssets, ATextureStaysWhileAMaterialHoldsItAndGoesWithIt) {
    vz::RuntimeAssets assets;
    // A weak pointer watches the texture without counting as a holder.
    std::weak_ptr<vz::Texture> texture;
    {
        auto t = assets.add(pixelTexture());
        texture = t;
        vz::Material original("Film");
        original.setTexture("_MainTex", t);
        vz::Ref<vz::Material> copy(assets.copyMaterial(original));
        EXPECT_EQ(assets.collect(), 0u);  // the copy is referenced, and holds the texture
    }
    // The copy goes first; its texture is then unreferenced in the same collection.
    EXPECT_EQ(assets.collect(), 2u);
    EXPECT_TRUE(texture.expired());
}

TEST(RuntimeAssets, CopyKeepsNameAndProperties) {
    vz::RuntimeAssets assets;
    vz::Material original("Glow");
    original.setColor("_EmissionColor", {1, 0.5f, 0, 1});
    original.setFloat("_Ambientpow", 2);
    vz::Material& copy = assets.copyMaterial(original);
    EXPECT_EQ(copy.name, "Glow");
    EXPECT_EQ(copy.getColor("_EmissionColor"), (vz::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(copy.getFloat("_Ambientpow"), 2);
    // Changing the copy must leave the original at 2, so the two do not share their properties.
    copy.setFloat("_Ambientpow", 3);
    EXPECT_EQ(original.getFloat("_Ambientpow"), 2);
}

// Uses the scene fixture because the material here is held by a component and the store belongs to
// the engine.
class RuntimeAssetsInScene : public CoreTest {};

TEST_F(RuntimeAssetsInScene, ARendererSlotKeepsItsMaterialUntilTheRendererGoes) {
    vz::Object& car = make("Car");
    auto& renderer = car.addComponent<vz::MeshRenderer>();
    renderer.materials.emplace_back(engine().assets().copyMaterial(vz::Material("Paint")));
    EXPECT_EQ(engine().assets().collect(), 0u);

    engine().destroy(car);
    viewer.step(0.1f);
    EXPECT_EQ(engine().assets().collect(), 1u);
}

}  // namespace
