// Mesh renderers as draw sources: their items for a camera, material slots and instances, and
// property blocks, also from scripts.
#include <gtest/gtest.h>

#include "engine/render/material_property_block.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/scene_object.h"
#include "models_support.h"
#include "script/state.h"

namespace {

using engine::Material;
using engine::MeshFilter;
using engine::MeshRenderer;
using models_test::Ref;

// The members are initialised in the order declared, so the card has to come before the components
// added to it. Every test starts with a mesh of three sub-meshes and a renderer with no materials
// set.
struct MeshRenderers : models_test::Scene3D {
  Ref<engine::SceneObject> card = world.create_object("Card");
  Ref<MeshFilter> filter = card->AddComponent<MeshFilter>();
  Ref<MeshRenderer> renderer = card->AddComponent<MeshRenderer>();
  Ref<Material> front = reflect::make<Material>("Front");
  Ref<Material> back = reflect::make<Material>("Back");

  MeshRenderers() {
    // The layers have to be defined before a test looks one up by name.
    engine::SortingLayer::Define({"BG", "Default", "MainUI", "Dialog", "Message", "Top", "TopEffect"});
    filter->sharedMesh = models_test::quads(3);
    card->transform().set_position({0, 0, 10});
  }
};

// Slot i colours sub-mesh i. An empty slot leaves its sub-mesh out without moving the later ones
// up, so the second item is sub-mesh 2 with the third material.
TEST_F(MeshRenderers, PushOneItemASubMeshWithAMaterialInItsSlot) {
  back->renderQueue = 3100;
  renderer->sharedMaterials = {front, {}, back};  // the middle slot is empty
  renderer->sortingLayerID = engine::SortingLayer::NameToID("Dialog");
  // Cut to 16 bits it would come out as 4464, so the check on the key below would catch a narrower
  // field.
  renderer->sortingOrder = 70000;  // beyond 16 bits

  const auto items = collect();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].submesh, 0);
  EXPECT_EQ(items[0].material, front.get());
  EXPECT_EQ(items[1].submesh, 2);
  EXPECT_EQ(items[1].material, back.get());
  for (const auto& item : items) {
    EXPECT_EQ(item.mesh, filter->sharedMesh.get());
    // The key holds the layer's sorting value, looked up from its ID, and not the ID itself.
    EXPECT_EQ(item.key.layer_value, engine::SortingLayer::GetLayerValueFromID(renderer->sortingLayerID));
    EXPECT_EQ(item.key.order, 70000);
    EXPECT_EQ(glm::vec3(item.model[3]), glm::vec3(0, 0, 10));
    EXPECT_EQ(item.overrides, nullptr);
  }
  // 2000 is what a new material gives; the other was set to 3100 above.
  EXPECT_EQ(items[0].key.queue, 2000);
  EXPECT_EQ(items[1].key.queue, 3100);
  EXPECT_LT(items[0].key.sequence, items[1].key.sequence);
  // Measured to the middle of the mesh's box, (1.5, 0.5, 10) from the camera at the origin.
  EXPECT_FLOAT_EQ(items[0].key.distance, glm::length(glm::vec3(1.5f, 0.5f, 10)));

  // More slots than sub-meshes draw nothing extra; fewer leave the rest undrawn.
  renderer->sharedMaterials = {front};
  // One slot for three sub-meshes draws the first alone.
  EXPECT_EQ(collect().size(), 1u);
}

TEST_F(MeshRenderers, DrawOnlyWhenEnabledActiveAndInTheCameraMask) {
  renderer->sharedMaterials = {front, front, front};
  struct Case {
    const char* what;
    std::function<void(MeshRenderers&)> change;
    size_t items;
  };
  // Bit 5 of the mask stands for layer 5, so the two layer cases differ only in whether that bit
  // is set. A destroyed mesh is still referred to by the filter and must count as no mesh.
  const Case cases[] = {
      {"as set up", [](MeshRenderers&) {}, 3},
      {"renderer disabled", [](MeshRenderers& t) { t.renderer->set_enabled(false); }, 0},
      {"object inactive", [](MeshRenderers& t) { t.card->SetActive(false); }, 0},
      {"layer outside the mask",
       [](MeshRenderers& t) { t.card->set_layer(5), t.camera->cullingMask = ~(1 << 5); }, 0},
      {"layer inside the mask",
       [](MeshRenderers& t) { t.card->set_layer(5), t.camera->cullingMask = 1 << 5; }, 3},
      {"no mesh", [](MeshRenderers& t) { t.filter->sharedMesh = {}; }, 0},
      {"mesh destroyed", [](MeshRenderers& t) { t.filter->sharedMesh->destroy(); }, 0},
  };
  // Everything a case may change is put back first, so the cases don't depend on their order. The
  // mesh is made anew each time because one case destroys it.
  for (const Case& c : cases) {
    auto mesh = models_test::quads(3);
    filter->sharedMesh = mesh;
    card->SetActive(true);
    card->set_layer(0);
    renderer->set_enabled(true);
    camera->cullingMask = -1;
    c.change(*this);
    EXPECT_EQ(collect().size(), c.items) << c.what;
  }
  EXPECT_TRUE(collect(nullptr).empty()) << "the overlay pass is for screen-space canvases";
}

TEST_F(MeshRenderers, OwnMaterialsStayWithTheirRendererWhileSharedEditsReachAll) {
  auto other_card = world.create_object("Other");
  other_card->AddComponent<MeshFilter>()->sharedMesh = filter->sharedMesh;
  auto other = other_card->AddComponent<MeshRenderer>();
  renderer->sharedMaterials = {front};
  other->sharedMaterials = {front};

  // The first call copies the material and puts the copy in this renderer's slot; later calls
  // return that same copy.
  const Ref<Material> own = renderer->material();
  own->SetFloat("_Bend", 3);
  // Edited after the copy was taken. The other renderer still draws with this very material, so it
  // shows the red.
  front->SetColor("_Color", engine::Color(1, 0, 0, 1));
  const auto items = collect();
  ASSERT_EQ(items.size(), 2u);
  // Items are told apart by material, so the test doesn't depend on which renderer is collected
  // first. If neither had the copy, the check on mine would fail.
  const engine::DrawItem& mine = items[0].material == own.get() ? items[0] : items[1];
  const engine::DrawItem& theirs = items[0].material == own.get() ? items[1] : items[0];
  EXPECT_EQ(mine.material, own.get());
  EXPECT_EQ(theirs.material, front.get());
  EXPECT_EQ(theirs.material->GetFloat("_Bend"), 0.f);
  EXPECT_EQ(theirs.material->GetColor("_Color"), engine::Color(1, 0, 0, 1));
  EXPECT_NE(own->name.find("Front"), std::string::npos);
  EXPECT_EQ(renderer->material(), own) << "the copy is made once";

  // The filter's own mesh works the same way.
  const Ref<engine::Mesh> shared = filter->sharedMesh;
  // From here this filter draws its own copy, with equal vertices, while the other card keeps the
  // shared mesh.
  const Ref<engine::Mesh> copy = filter->mesh();
  EXPECT_NE(copy, shared);
  EXPECT_EQ(filter->mesh(), copy);
  EXPECT_EQ(copy->vertices, shared->vertices);
  EXPECT_EQ(other_card->GetComponent<MeshFilter>()->sharedMesh, shared);
}

// The block's values travel beside the material in the draw item, so the material itself never
// gains the property and others using it are unaffected.
TEST_F(MeshRenderers, PropertyBlocksOverrideForOneRendererAndAreCopiedWhenSet) {
  renderer->sharedMaterials = {front};
  auto block = reflect::make<engine::MaterialPropertyBlock>();
  block->SetFloat("_Energy", 0.5f);
  renderer->SetPropertyBlock(block);
  block->SetFloat("_Energy", 0.9f);  // after the call: not seen

  auto items = collect();
  ASSERT_EQ(items.size(), 1u);
  ASSERT_NE(items[0].overrides, nullptr);
  // Overrides are looked up by the property's number, not its name.
  const int32_t energy = engine::Shader::PropertyToID("_Energy");
  ASSERT_NE(items[0].overrides->find<float>(energy), nullptr);
  EXPECT_EQ(*items[0].overrides->find<float>(energy), 0.5f);
  EXPECT_FALSE(front->HasProperty("_Energy"));

  // An empty reference removes the block, and the item then carries a null pointer, not an empty
  // set of values.
  renderer->SetPropertyBlock({});
  EXPECT_EQ(collect()[0].overrides, nullptr);
}

TEST_F(MeshRenderers, ScriptsSetAndReadPropertyBlocksAndMaterials) {
  renderer->sharedMaterials = {front};
  script::ScriptState state;
  // Passed as the base Renderer, so the script works through what that type offers.
  state.set_global("renderer", reflect::Value(Ref<engine::Renderer>(renderer)));
  // The script sets one property by number and reads it back by name, which must reach the same
  // value. Reading the materials list gives the renderer its own copies, and mats[1] is the first,
  // as Lua counts from 1.
  auto r = state.run(R"(
    local block = Host.Engine.MaterialPropertyBlock()
    block:SetColor("_Tint", Host.Engine.Color(0, 1, 0, 1))
    block:SetFloat(Host.Engine.Shader.PropertyToID("_Energy"), 2)
    renderer:SetPropertyBlock(block)
    local read = Host.Engine.MaterialPropertyBlock()
    renderer:GetPropertyBlock(read)
    local mats = renderer.materials
    mats[1]:SetFloat("_Bend", 4)
    return read:GetColor("_Tint").g, read:GetFloat("_Energy"), read.isEmpty, renderer:HasPropertyBlock(),
           renderer.sharedMaterial.name
  )");
  EXPECT_EQ(r[0].as_number(), 1);
  EXPECT_EQ(r[1].as_number(), 2);
  EXPECT_FALSE(r[2].as_bool());
  EXPECT_TRUE(r[3].as_bool());
  // The shared material is read after the materials list, so the slot already holds the copy and
  // its name says so.
  EXPECT_EQ(r[4].as_text(), "Front (Instance)");
  // The script's edit landed on the copy now in the slot; the original keeps the 0 of a property
  // never set.
  EXPECT_EQ(front->GetFloat("_Bend"), 0.f);
  EXPECT_EQ(renderer->sharedMaterial()->GetFloat("_Bend"), 4.f);
}

}  // namespace
