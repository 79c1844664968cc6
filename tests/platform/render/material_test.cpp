// Materials and renderer slots: each renderer changes only its own instances; shared assets,
// other renderers and copies made by Instantiate stay as they were; materials load from JSON.
#include "platform/render/material.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/resource_loader.h"
#include "platform/render/mesh_renderer.h"
#include "tests/platform/render/scratch_resources.h"

using namespace engine;

namespace {
// Both differ from the white that paint and trim start with, so a change that leaks into an asset
// or another renderer shows up as a colour.
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

class MaterialSlots : public ::testing::Test {
  protected:
    // Puts the given pointers in the slots without making instances, so at first sharedMaterials()
    // holds the very objects the fixture owns and tests can compare by address.
    MeshRenderer* MakeRenderer(const char* name, std::vector<std::shared_ptr<Material>> mats) {
        auto* r = engine.scene().CreateObject(name)->AddComponent<MeshRenderer>();
        r->SetMeshName("cube");
        r->SetMaterials(std::move(mats));
        return r;
    }
    Engine engine;
    std::shared_ptr<Material> paint = std::make_shared<Material>("Paint", kWhite);
    std::shared_ptr<Material> trim = std::make_shared<Material>("Trim", kWhite);
};
}  // namespace

TEST_F(MaterialSlots, ChangingOneRenderersInstanceLeavesTheAssetAndOtherRenderersAlone) {
    auto* a = MakeRenderer("A", {paint, trim});
    auto* b = MakeRenderer("B", {paint, trim});

    // Asking for materials() swaps every slot of a for a private copy; the colour is written to
    // that copy and never reaches paint.
    a->materials()[0]->color = kRed;
    a->material()->SetTexture("_MainTex", std::make_shared<Texture>(2, 2));

    EXPECT_EQ(paint->color, kWhite);
    EXPECT_EQ(paint->mainTexture, nullptr);
    // Must come before the next check: calling b->materials() gives b its own instances, and after
    // that its slot no longer holds paint.
    EXPECT_EQ(b->sharedMaterials()[0], paint);  // b never asked for instances
    EXPECT_EQ(b->materials()[0]->color, kWhite);
    EXPECT_NE(b->materials()[0], a->materials()[0]);

    // Instances are made once, for every slot, keep the asset's name and show in sharedMaterials.
    const Material* first = a->materials()[0].get();
    // A second request returns the same object; a new copy each time would lose the red set
    // earlier.
    EXPECT_EQ(a->materials()[0].get(), first);
    EXPECT_EQ(a->sharedMaterials()[0].get(), first);
    // Slot 1 was never edited, yet it has been replaced too, as one request covers all the slots.
    EXPECT_NE(a->sharedMaterials()[1], trim);
    EXPECT_EQ(a->materials()[0]->name, "Paint");
    EXPECT_EQ(a->materials()[0]->color, kRed);
}

TEST_F(MaterialSlots, AssigningPutsTheAssetItselfInTheSlotUntilTheNextInstanceRequest) {
    auto* a = MakeRenderer("A", {paint});
    a->materials()[0]->color = kRed;
    // Drops the red instance from the slot and puts the asset there, so the next material() call
    // copies trim, not the old instance.
    a->SetMaterial(0, trim);
    EXPECT_EQ(a->sharedMaterial(), trim.get());
    a->material()->color = kGreen;
    EXPECT_EQ(trim->color, kWhite);
    // The name shows which asset the new instance was copied from.
    EXPECT_EQ(a->material()->name, "Trim");

    LogCapture cap;
    a->SetMaterial(-1, paint);
    EXPECT_TRUE(cap.Contains("MeshRenderer on 'A': SetMaterial: negative slot -1"));
    // Slot 2 on a one-slot renderer makes three slots: 0 keeps its material, 1 is null and 2 holds
    // paint.
    a->SetMaterial(2, paint);  // grows the slots, leaving the gap empty
    ASSERT_EQ(a->materialCount(), 3);
    // Making instances passes over an empty slot, so callers of materials() have to expect null
    // entries.
    EXPECT_EQ(a->materials()[1], nullptr);
}

TEST_F(MaterialSlots, AnInstantiatedCopyMakesItsOwnInstances) {
    auto* original = MakeRenderer("House", {paint});
    original->material()->color = kRed;
    GameObject* copy = engine.scene().Instantiate(original->gameObject());
    auto* copied = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    // Read through sharedMaterial() so that looking at the colour doesn't itself make an instance
    // for the copy.
    EXPECT_EQ(copied->sharedMaterial()->color, kRed);  // starts from what the original showed

    // The slot already holds an instance, but one that belongs to the original. The copy must make
    // its own, or green would show on both.
    copied->material()->color = kGreen;
    EXPECT_EQ(original->material()->color, kRed);
    EXPECT_EQ(paint->color, kWhite);
    EXPECT_EQ(copied->mesh(), original->mesh());
}

TEST_F(MaterialSlots, CopiesShareOneSlotListUntilOneOfThemChangesASlot) {
    auto* original = MakeRenderer("House", {paint, trim});
    auto* a = engine.scene().Instantiate(original->gameObject())->GetComponent<MeshRenderer>();
    auto* b = engine.scene().Instantiate(original->gameObject())->GetComponent<MeshRenderer>();
    // Compares the addresses of the lists, not their contents: instantiating shares the list and
    // copies it only on the first change.
    EXPECT_EQ(&a->sharedMaterials(), &original->sharedMaterials()) << "one list, not one per copy";
    EXPECT_EQ(&b->sharedMaterials(), &original->sharedMaterials());

    // Both calls write to a list that others still use, so each renderer must first split off its
    // own. Assigning a slot does only that, while material() also turns b's slots into instances.
    a->SetMaterial(1, paint);
    b->material()->color = kRed;
    EXPECT_EQ(original->sharedMaterials()[1], trim) << "a's slot is a's own";
    EXPECT_EQ(original->sharedMaterials()[0], paint) << "b's instance is b's own";
    EXPECT_EQ(a->sharedMaterials()[0], paint);
    EXPECT_EQ(a->sharedMaterials()[1], paint);
    EXPECT_EQ(b->sharedMaterials()[1]->color, kWhite);
    EXPECT_NE(b->sharedMaterials()[1], trim) << "every slot of b is its own instance";
    EXPECT_EQ(paint->color, kWhite);

    // A renderer alone with its list changes it in place.
    const auto* list = &a->sharedMaterials();
    // After the split nobody else uses a's list, so there is no need for another copy and its
    // address stays the same.
    a->SetMaterial(0, trim);
    EXPECT_EQ(&a->sharedMaterials(), list);
    EXPECT_EQ(original->sharedMaterials()[0], paint);
}

TEST(Material, NamedPropertiesWithMainTextureAndColorAsTheMainOnes) {
    Material m("M", kWhite);
    auto brick = std::make_shared<Texture>(1, 1);
    auto noise = std::make_shared<Texture>(1, 1);
    m.SetTexture("_MainTex", brick);
    m.SetTexture("_DetailTex", noise);
    EXPECT_EQ(m.mainTexture, brick);
    EXPECT_EQ(m.GetTexture("_MainTex"), brick);
    EXPECT_EQ(m.GetTexture("_DetailTex"), noise);
    EXPECT_EQ(m.GetTexture("_Missing"), nullptr);
    // Clearing by name empties the same field that mainTexture reads, as "_MainTex" is another way
    // to reach it and not a second entry.
    m.SetTexture("_MainTex", nullptr);
    EXPECT_EQ(m.mainTexture, nullptr);

    m.SetColor("_Color", kRed);
    m.SetColor("_OutlineColor", kGreen);
    EXPECT_EQ(m.color, kRed);
    EXPECT_EQ(m.GetColor("_OutlineColor"), kGreen);
    // A colour that was never set reads as white, and a missing texture as null, so callers can't
    // tell unset from set to white except through HasProperty.
    EXPECT_EQ(m.GetColor("_Unknown"), kWhite);
    m.SetFloat("_Width", 0.5f);
    // Setting a name again overwrites its entry; appending would leave two and make floats.size()
    // 2.
    m.SetFloat("_Width", 0.25f);
    EXPECT_EQ(m.GetFloat("_Width"), 0.25f);
    EXPECT_EQ(m.floats.size(), 1u);
    EXPECT_TRUE(m.HasProperty("_OutlineColor"));
    EXPECT_FALSE(m.HasProperty("_Nothing"));
}

TEST(Material, LoadsFromItsJsonFileWithItsTexture) {
    tinttown_test::ScratchResources res;
    res.Write("Materials/Brick.json",
              R"({"type": "Material", "fields": {"color": "#FF000080", "shader": "unlit",
        "mainTexture": {"asset": "Textures/Missing"}}})");
    res.Write("Materials/Plain.json", R"({"type": "Material", "fields": {"color": [0, 0.5, 1],
        "floats": [{"name": "_Width", "value": 2}]}})");
    ResourceLoader loader(res.path());
    // Starts before the load, since the message about the missing texture is logged while the
    // material is being read.
    LogCapture cap;
    // A broken texture reference is reported and leaves the material without a texture.
    auto brick = loader.Load<Material>("Materials/Brick");
    ASSERT_TRUE(brick);
    EXPECT_TRUE(cap.ContainsSubstring("Textures/Missing"));
    EXPECT_EQ(brick->mainTexture, nullptr);
    EXPECT_EQ(brick->shader, "unlit");
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(brick->color.a, 128 / 255.f, 1e-6f);

    auto plain = loader.Load<Material>("Materials/Plain");
    ASSERT_TRUE(plain);
    // The JSON gives no name, so it comes from the last part of the path.
    EXPECT_EQ(plain->name, "Plain");
    // Three numbers are enough for a colour; the alpha then becomes 1. The shader, also left out
    // of this file, falls back to "lit".
    EXPECT_EQ(plain->color, Color(0, 0.5f, 1, 1));
    EXPECT_EQ(plain->shader, "lit");
    EXPECT_EQ(plain->GetFloat("_Width"), 2.f);
}
