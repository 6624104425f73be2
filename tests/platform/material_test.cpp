/*
 * Tests a material as a set of named properties, each holding one value of one kind, and the
 * decoding of asset references stored in component fields. Reads with the wrong name or kind give
 * a default instead of failing. For decoding, a stub context stands between the codec and the
 * assets: the codec passes it the kind spelled in the value, and the stub records that kind and
 * returns its own asset.
 */
#include "platform/material.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vz::Color;
using vz::Material;
using vz::Value;

TEST(MaterialTest, PropertiesAreSetAndReadByNameAndKind) {
    Material m("Paint");
    auto texture = vz::Texture::fromPixels("t", 1, 1, {1, 2, 3, 4});
    m.setColor("_BaseColor", {1, 0, 0, 1});
    m.setFloat("_Metallic", 0.5f);
    m.setTexture("_MainTex", texture);
    EXPECT_EQ(m.getColor("_BaseColor"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.getFloat("_Metallic"), 0.5f);
    EXPECT_EQ(m.getTexture("_MainTex"), texture);
    EXPECT_TRUE(m.hasProperty("_Metallic"));

    // Absent, or of another kind: the defaults.
    EXPECT_EQ(m.getColor("_Missing"), Color::clear());
    EXPECT_EQ(m.getFloat("_BaseColor"), 0);
    EXPECT_EQ(m.getTexture("_Metallic"), nullptr);
    EXPECT_FALSE(m.hasProperty("_Missing"));

    // A name holds one value, whatever its kind.
    m.setFloat("_BaseColor", 2);
    EXPECT_EQ(m.getFloat("_BaseColor"), 2);
    EXPECT_EQ(m.getColor("_BaseColor"), Color::clear());
    // Three names were set, and overwriting _BaseColor with a float replaced its color, so the
    // count stays at 3.
    EXPECT_EQ(m.properties().size(), 3u);
}

TEST(MaterialTest, CopyingEveryPropertyReplacesTheWholeSetAndKeepsTheName) {
    Material from("From");
    from.setColor("_Color", {0, 1, 0, 1});
    Material to("To");
    to.setFloat("_Only", 1);
    to.setColor("_Color", {1, 1, 1, 1});
    to.copyPropertiesFrom(from);
    EXPECT_EQ(to.name, "To");
    EXPECT_EQ(to.getColor("_Color"), (Color{0, 1, 0, 1}));
    EXPECT_FALSE(to.hasProperty("_Only"));
    // Changing the source after the copy shows that the two materials do not share their property
    // set.
    from.setColor("_Color", {0, 0, 1, 1});
    EXPECT_EQ(to.getColor("_Color"), (Color{0, 1, 0, 1}));
}

// Records the kind each asset reference asks for.
class AssetContext : public vz::FieldContext {
  public:
    vz::Object* resolveNode(const Value&) override { return nullptr; }
    vz::Lifetime* resolveAsset(std::string_view kind, const Value&) override {
        kinds.emplace_back(kind);
        // Any kind other than "material" yields the texture, so "sprite" and "texture" both
        // resolve to the same object.
        if (kind == "material") return &material;
        return texture.get();
    }
    Material material;
    std::shared_ptr<vz::Texture> texture = vz::Texture::fromPixels("t", 1, 1, {0, 0, 0, 0});
    std::vector<std::string> kinds;
};

TEST(MaterialTest, AssetFieldsResolveThroughTheContextBySpelledKind) {
    AssetContext context;
    vz::Ref<Material> material;
    vz::FieldCodec<vz::Ref<Material>>::decode(material, Value::Members{{"material", "Paint"}},
                                              context);
    EXPECT_EQ(material.get(), &context.material);
    vz::Ref<vz::Texture> texture;
    vz::FieldCodec<vz::Ref<vz::Texture>>::decode(texture, Value::Members{{"sprite", 0}}, context);
    EXPECT_EQ(texture.get(), context.texture.get());
    vz::FieldCodec<vz::Ref<vz::Texture>>::decode(texture, Value::Members{{"texture", 0}}, context);
    // Decoding null clears the reference without asking the context, which is why three kinds are
    // recorded for four decodes.
    vz::FieldCodec<vz::Ref<Material>>::decode(material, nullptr, context);
    EXPECT_EQ(material.get(), nullptr);
    EXPECT_THAT(context.kinds, ::testing::ElementsAre("material", "sprite", "texture"));
}

}  // namespace
