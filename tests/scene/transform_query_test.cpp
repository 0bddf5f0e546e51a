/*
 * Checks how transforms convert angles, change parents, rotate, resolve paths and turn into rect
 * transforms, and which objects and components the scene queries return. The scene tests build a
 * World on the stack and create their objects through it. The static lookups take no world
 * argument yet find those objects, so they depend on the World alive at that moment. Computed
 * placements are compared with a tolerance, handles and counts exactly.
 */
#include <gtest/gtest.h>

#include "engine/scene/layer_mask.h"
#include "engine/scene/rect_transform.h"
#include "probe.h"

using engine::SceneObject;
using engine::World;
using reflect::Ref;

namespace {

// Allows a plain difference of 1e-4 per component, with no wrap-around for angles: 360 against 0
// fails. Expected angles must be written in the range the conversion returns.
void expect_near(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(SceneTransform, PositiveTurnAboutXTakesYToZ) {
  // A turn of 90 degrees takes y = 1 to y = cos 90 = 0 and z = sin 90 = 1; the opposite sense
  // would give z = -1.
  expect_near(engine::euler_to_quat({90, 0, 0}) * glm::vec3(0, 1, 0), {0, 0, 1});
}

TEST(SceneTransform, EulerReadBack) {
  const glm::vec3 cases[] = {{10, 20, 30}, {350, 45, 0}, {0, 270, 15}, {80, 0, 300}};
  for (const glm::vec3& e : cases) expect_near(engine::quat_to_euler(engine::euler_to_quat(e)), e);
  // A negative angle reads back as its positive equivalent: -30 + 360 = 330.
  expect_near(engine::quat_to_euler(engine::euler_to_quat({-30, 0, 0})), {330, 0, 0});
}

TEST(SceneTransform, SetParentKeepsWorldOrLocalPlacement) {
  World world;
  auto parent = world.create_object("P");
  parent->transform().set_local_position({10, 0, 0});
  parent->transform().set_local_euler({0, 90, 0});
  parent->transform().set_local_scale({2, -2, 2});
  auto child = world.create_object("C");
  child->transform().set_local_position({1, 2, 3});
  // Keeping the world placement means working out new local values against a moved, turned and
  // mirrored parent. The lossy scale stays at 1, so the local scale has to cancel (2, -2, 2).
  child->transform().SetParent(&parent->transform(), true);
  expect_near(child->transform().position(), {1, 2, 3});
  expect_near(child->transform().lossy_scale(), {1, 1, 1});
  // C no longer counts as a root once it has a parent, which leaves P alone.
  EXPECT_EQ(world.active_scene().rootCount(), 1);

  auto other = world.create_object("O");
  other->transform().set_local_position({1, 0, 0});
  // With false the local numbers stay as they are, so the object moves in the world to wherever
  // the parent maps them.
  other->transform().SetParent(&parent->transform(), false);
  expect_near(other->transform().local_position(), {1, 0, 0});
  expect_near(other->transform().position(), parent->transform().TransformPoint({1, 0, 0}));
  expect_near(other->transform().lossy_scale(), {2, -2, 2});  // signs kept
  EXPECT_EQ(other->transform().GetSiblingIndex(), 1);
  // O already sits under P, so this would close a loop in the hierarchy.
  EXPECT_THROW(parent->transform().SetParent(&other->transform()), base::Failure);
}

TEST(SceneTransform, RotateAroundPoint) {
  World world;
  auto o = world.create_object("A");
  o->transform().set_position({2, 0, 0});
  // The offset from the pivot, (2,0,0) - (1,0,0) = (1,0,0), turns to (0,1,0); adding the pivot
  // back gives (1,1,0). The object's own orientation turns by the same 90 degrees.
  o->transform().RotateAround({1, 0, 0}, {0, 0, 1}, 90);
  expect_near(o->transform().position(), {1, 1, 0});
  expect_near(o->transform().euler(), {0, 0, 90});
}

TEST(SceneTransform, PathLookupAndDetach) {
  World world;
  auto main = world.create_object("Main");
  auto ui = world.create_object("UIManager");
  ui->transform().SetParent(&main->transform());
  auto camera = world.create_object("Camera");
  camera->transform().SetParent(&ui->transform());
  // This makes Camera inactive through its parent, without a call on Camera itself.
  ui->SetActive(false);
  EXPECT_EQ(main->transform().Find("UIManager/Camera"), &camera->transform());  // finds inactive
  EXPECT_EQ(main->transform().Find(""), &main->transform());
  EXPECT_EQ(main->transform().Find("UIManager/Nope"), nullptr);
  EXPECT_FALSE(SceneObject::Find("Main/UIManager/Camera"));  // global find: active only
  ui->SetActive(true);
  EXPECT_EQ(SceneObject::Find("Main/UIManager/Camera"), camera);
  // A bare name matches below the roots too: Camera is two levels down.
  EXPECT_EQ(SceneObject::Find("Camera"), camera);
  engine::Destroy(ui);  // deferred: still there
  EXPECT_EQ(main->transform().childCount(), 1);
  // UIManager awaits destruction but is still detached and counted: Main and UIManager make two
  // roots, while Camera stays under UIManager.
  main->transform().DetachChildren();
  EXPECT_EQ(main->transform().childCount(), 0);
  EXPECT_EQ(world.active_scene().rootCount(), 2);
}

TEST(SceneTransform, RectUpgradeKeepsHandlesAndIdentity) {
  World world;
  auto o = world.create_object("Panel");
  Ref<engine::Transform> handle(&o->transform());
  const uint64_t id = handle->instance_id();
  auto child = world.create_object("Child");
  child->transform().SetParent(handle.get());
  handle->set_local_position({5, 6, 0});
  // Adding the rect component converts the existing transform in place. Address, instance id,
  // children and local position must survive, because handles taken earlier still point at it.
  auto added = o->AddComponent<engine::RectTransform>();
  EXPECT_EQ(added.get(), handle.get());
  EXPECT_EQ(handle->instance_id(), id);
  EXPECT_EQ(&handle->type_info(), &reflect::type_of<engine::RectTransform>());
  EXPECT_EQ(o->GetComponent<engine::RectTransform>(), added);
  EXPECT_EQ(handle->childCount(), 1);
  EXPECT_EQ(child->transform().parent(), handle.get());
  expect_near(handle->local_position(), {5, 6, 0});
  EXPECT_EQ(added->anchored_position(), glm::vec2(5, 6));  // plain parent: anchored = local

  // Under a rect parent the anchored position is relative to the anchor reference point.
  auto& rc = child->transform().upgrade();
  added->set_size_delta({200, 100});
  rc.set_anchor_min({0, 0});
  rc.set_anchor_max({0, 0});
  rc.set_anchored_position({10, 20});
  // The parent is 200 x 100 and both anchors sit at its lower corner, (-100, -50) from its centre.
  // Adding the anchored (10, 20) gives (-90, -30).
  expect_near(rc.local_position(), {-100 + 10 - 50 * 0, -50 + 20, 0});
  added->set_size_delta({400, 100});  // the child keeps its anchored position
  EXPECT_EQ(rc.anchored_position(), glm::vec2(10, 20));
  // Widening the parent to 400 moves that corner to x = -200, so the local x follows to -190.
  expect_near(rc.local_position(), {-200 + 10, -50 + 20, 0});
}

TEST(SceneQuery, BaseClassesInactiveAndOrder) {
  World world;
  auto root = world.create_object("R");
  auto a = world.create_object("A");
  auto b = world.create_object("B");
  a->transform().SetParent(&root->transform());
  b->transform().SetParent(&a->transform());
  auto q_root = root->AddComponent<scenetest::QuietChild>();
  auto q_a = a->AddComponent<scenetest::Quiet>();
  auto q_b = b->AddComponent<scenetest::QuietChild>();
  const auto& quiet = reflect::type_of<scenetest::Quiet>();
  // Switching A off also takes B out of active queries, so of the three components q_root alone
  // remains visible.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren(quiet).size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren(quiet, true),
            (std::vector<Ref<engine::Component>>{q_root, q_a, q_b}));  // self first, depth first
  EXPECT_EQ(b->GetComponentInParent<scenetest::Quiet>(true), q_b);
  EXPECT_FALSE(b->GetComponentInParent<scenetest::Quiet>(false) == q_b);
  // The search starts at B itself, passes over the inactive B and A, and ends at the root.
  EXPECT_EQ(b->GetComponentInParent<scenetest::Quiet>(false), q_root);
  EXPECT_EQ(SceneObject::FindObjectsOfType(quiet).size(), 1u);
  EXPECT_EQ(SceneObject::FindObjectsOfType(quiet, true).size(), 3u);
  EXPECT_EQ(root->GetComponentByName("Quiet"), q_root);  // by a base class's name
  engine::Destroy(q_root);
  EXPECT_FALSE(root->GetComponent(quiet));  // a pending destruction is not found again
}

TEST(SceneQuery, LayersAndTags) {
  EXPECT_EQ(engine::LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(engine::LayerMask::NameToLayer("3D Model For KAGU"), 14);
  EXPECT_EQ(engine::LayerMask::NameToLayer("Nope"), -1);
  // Unknown names add no bit: the result is 32 + 256 = 288, and the -1 for a missing layer must
  // not be used as a shift count.
  EXPECT_EQ(engine::LayerMask::GetMask({"UI", "UIFX", "Nope"}), (1 << 5) | (1 << 8));
  World world;
  auto o = world.create_object("T");
  o->set_tag("Player");
  EXPECT_EQ(SceneObject::FindWithTag("Player"), o);
  // Layers serve as bit numbers in a mask, and 32 is the first number past bit 31.
  EXPECT_THROW(o->set_layer(32), base::Failure);
}

}  // namespace
