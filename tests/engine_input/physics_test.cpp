// Ray and point queries against colliders, and 3D colliders taking pointer events through a
// physics raycaster on a camera.
#include "engine/physics/physics.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_raycaster.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_loader.h"
#include "input_fixture.h"

namespace input_test {
namespace {

// Checks what rays, point tests and pointers find among 3D and 2D colliders. The constructor lays
// out one set of objects, mostly along z = 10, and every test starts from a fresh copy of it, so a
// test may move, resize or disable things freely. Expected distances follow from those positions
// and sizes, so a change to the layout means working the numbers out again. Queries run through
// Lua as well as C++, and the later tests add a polygon, a camera with a raycaster, and a template
// of their own.
class Queries : public InputScene {
 protected:
  Queries() {
    auto box = world.create_object("Box");
    box->transform().set_local_position({0, 0, 10});
    box->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    auto big = world.create_object("Big");  // scaled and turned: 2 along x, 1 along z
    big->transform().set_local_position({10, 0, 10});
    big->transform().set_local_euler({0, 90, 0});
    big->transform().set_local_scale({1, 1, 2});
    big->AddComponent<engine::BoxCollider>();
    // Scaled on x alone, yet the ray cast along z meets the ball at 8, which is 10 - 2: the
    // largest axis scales the whole radius, and the ball stays round instead of becoming an
    // ellipsoid.
    auto ball = world.create_object("Ball");
    ball->transform().set_local_position({5, 0, 10});
    ball->transform().set_local_scale({2, 1, 1});
    auto sphere = ball->AddComponent<engine::SphereCollider>();
    sphere->center = {0, 0, 0};
    sphere->radius = 1;  // 2 after the scale
    // Stands between the start of the x-axis rays and Box, so a mask that lets its layer in
    // changes the nearest hit from Box to Hidden.
    auto hidden = world.create_object("Hidden");
    hidden->transform().set_local_position({-5, 0, 10});
    hidden->set_layer(2);  // "Ignore Raycast"
    hidden->AddComponent<engine::BoxCollider>();
    // The first object an x-axis ray from -20 reaches. Even a mask of -1 must pass it by, because
    // its collider is disabled.
    auto off = world.create_object("Off");
    off->transform().set_local_position({-10, 0, 10});
    off->AddComponent<engine::BoxCollider>()->set_enabled(false);
    auto quad = world.create_object("Quad");
    quad->transform().set_local_position({0, 5, 10});
    // Two triangles that share the diagonal from (-1,-1) to (1,1). The rays at (0.5, 5.5) and (0,
    // 5) both land on that diagonal, so a hit on a shared edge has to count.
    auto mesh = reflect::make<engine::Mesh>();
    mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    mesh->submeshes = {{0, 1, 2, 2, 3, 0}};
    quad->AddComponent<engine::MeshCollider>()->sharedMesh = mesh;
  }
};

TEST_F(Queries, RaysHitTheNearestColliderOnTheirLayersWithinTheirReach) {
  struct Case {
    const char* ray;  // arguments after the ray: reach, mask
    const char* expected;
  };
  // Expected text is name, distance, normal, point. The face of Box towards the origin is at 10 -
  // 1 = 9, so a reach of 8.9 falls short while a reach of exactly 9 still hits. The normal points
  // back against the ray, even on the flat Quad.
  const Case cases[] = {
      {"Ray(V(0, 0, 0), V(0, 0, 1))", "Box 9 (0,0,-1) (0,0,9)"},
      {"Ray(V(0, 0, 20), V(0, 0, -1))", "Box 9 (0,0,1) (0,0,11)"},
      {"Ray(V(0, 0.5, 0), V(0, 0, 1)), 8.9", "none"},
      {"Ray(V(0, 0, 0), V(0, 0, 1)), 9", "Box 9 (0,0,-1) (0,0,9)"},
      {"Ray(V(0, 1.5, 0), V(0, 0, 1))", "none"},
      {"Ray(V(-20, 0, 10), V(1, 0, 0))", "Box 19 (-1,0,0) (-1,0,10)"},  // Hidden and Off are skipped
      {"Ray(V(-20, 0, 10), V(1, 0, 0)), 100, -1", "Hidden 14.5 (-1,0,0) (-5.5,0,10)"},
      {"Ray(V(0, 0, 0), V(0, 0, 1)), 100, 2", "none"},  // layer 1 only
      {"Ray(V(0, 0, 10), V(0, 0, 1))", "none"},         // starts inside
      {"Ray(V(5, 0, 0), V(0, 0, 1))", "Ball 8 (0,0,-1) (5,0,8)"},
      {"Ray(V(2, 0, 10), V(1, 0, 0))", "Ball 1 (-1,0,0) (3,0,10)"},
      {"Ray(V(5, 2.5, 0), V(0, 0, 1))", "none"},
      {"Ray(V(8, 0, 10), V(1, 0, 0))", "Big 1 (-1,0,0) (9,0,10)"},
      {"Ray(V(10, 0, 0), V(0, 0, 1))", "Big 9.5 (0,0,-1) (10,0,9.5)"},
      {"Ray(V(0.5, 5.5, 0), V(0, 0, 1))", "Quad 10 (0,0,-1) (0.5,5.5,10)"},
      {"Ray(V(0, 5, 20), V(0, 0, -1))", "Quad 10 (0,0,1) (0,5,10)"},  // either face
      {"Ray(V(0, 6.5, 0), V(0, 0, 1))", "none"},
  };
  // These globals stay in the Lua state for the chunks run below. Rounding to thousandths absorbs
  // float error and also turns a tiny negative or -0 into 0, so the compared text cannot read
  // "-0".
  lua(R"lua(
    V = Host.Engine.Vector3
    Ray = Host.Engine.Ray
    function describe(ok, hit)
      if not ok then return "none" end
      local n, p = hit.normal, hit.point
      local function r(x) return math.floor(x * 1000 + 0.5) / 1000 end
      return string.format("%s %g (%g,%g,%g) (%g,%g,%g)", hit.collider.name, r(hit.distance), r(n.x), r(n.y),
        r(n.z), r(p.x), r(p.y), r(p.z))
    end
  )lua");
  for (const auto& c : cases) {
    // The text is pasted into the call, so a reach and mask written after the ray become further
    // arguments. Raycast's two results, the flag and the hit, both pass on to describe.
    EXPECT_EQ(lua_text(std::string("return describe(Host.Engine.Physics.Raycast(") + c.ray + "))"),
              c.expected)
        << c.ray;
  }
}

TEST_F(Queries, RaycastAllFindsEveryColliderNearestFirst) {
  auto r = lua(R"lua(
    local hits = Host.Engine.Physics.RaycastAll(Host.Engine.Vector3(-20, 0, 10), Host.Engine.Vector3(1, 0, 0),
                                                 100, -1)
    local names = {}
    for _, hit in ipairs(hits) do names[#names + 1] = string.format("%s@%g", hit.transform.gameObject.name, hit.distance) end
    return table.concat(names, " ")
  )lua");
  // Distances from x = -20 to each near side: Hidden at -5.5, Box at -1, Ball at 3, Big at 9. The
  // list must come back sorted, since the names are joined in the order given.
  EXPECT_EQ(r[0].as_text(), "Hidden@14.5 Box@19 Ball@23 Big@29");
}

TEST_F(Queries, BoundsFollowTheTransformAndTheWritableCentre) {
  auto box = engine::SceneObject::Find("Box")->GetComponent<engine::BoxCollider>();
  // Box now spans y from 0 to 2 instead of -1 to 1. No frame runs before the checks, so bounds and
  // rays must both pick up the new centre at once.
  box->center = {0, 1, 0};
  const engine::Bounds b = box->bounds();
  EXPECT_EQ(b.center, engine::Vector3(0, 1, 10));
  EXPECT_EQ(b.size(), engine::Vector3(2, 2, 2));
  engine::RaycastHit hit;
  // A ray at this height misses Box in its original place, whose top is at y = 1.
  EXPECT_TRUE(engine::Physics::Raycast(engine::Ray({0, 1.5f, 0}, {0, 0, 1}), hit));
  // Local size 1 x 1 x 1 is scaled to 2 along z, and the quarter turn then lays that length along
  // x. The turn leaves small rounding errors, hence the tolerance.
  const engine::Bounds turned =
      engine::SceneObject::Find("Big")->GetComponent<engine::BoxCollider>()->bounds();
  EXPECT_NEAR(turned.size().x, 2, 1e-5);
  EXPECT_NEAR(turned.size().z, 1, 1e-5);
}

TEST_F(Queries, APolygonContainsThePointsInsideItsPlacedOutline) {
  auto shape = world.create_object("Shape");
  shape->transform().set_local_position({100, 50, 0});
  shape->transform().set_local_euler({0, 180, 0});  // turned about the vertical axis: mirrored in x
  auto polygon = shape->AddComponent<engine::PolygonCollider2D>();
  polygon->points = {{0, 0}, {40, 0}, {0, 20}};
  struct Case {
    engine::Vector2 point;
    bool inside;
  };
  // The placed corners are (100,50), (60,50) and (100,70). At x = 65 the slanted side is only 2.5
  // above the base, so y = 51 is inside and y = 60 is outside, though within the bounding box. The
  // point (110,55) would be inside if the turn did not mirror the outline.
  const Case cases[] = {
      {{90, 55}, true}, {{110, 55}, false}, {{65, 51}, true}, {{65, 60}, false}, {{90, 45}, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(polygon->OverlapPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
    // The query over the whole world has to agree with the collider's own answer.
    EXPECT_EQ(engine::Physics2D::OverlapPoint(c.point) == polygon, c.inside) << c.point.x << "," << c.point.y;
  }
  polygon->set_enabled(false);
  EXPECT_FALSE(engine::Physics2D::OverlapPoint({90, 55}));
}

TEST_F(Queries, AColliderUnderThePointerTakesPointerEventsThroughTheCamerasRaycaster) {
  auto eye = world.create_object("Eye");
  eye->AddComponent<engine::Camera>();
  eye->AddComponent<engine::PhysicsRaycaster>();
  listen(*engine::SceneObject::Find("Box"), "Box");
  listen(*engine::SceneObject::Find("Ball"), "Ball");
  lua("I.InjectTouch(1, 0, 640, 360)");  // the middle of 1280 x 720: straight ahead
  frames();
  lua("I.InjectTouch(1, 3, 640, 360)");
  frames();
  EXPECT_EQ(events(),
            "Box:PointerEnter Box:PointerDown Box:InitializePotentialDrag Box:PointerUp Box:PointerClick "
            "Box:PointerExit");
  // The hit lies on the front face of Box at world z = 9, while the distance is counted from the
  // near plane: 9 - 0.3 = 8.7.
  auto r = lua(R"lua(
    local data = Host.Engine.PointerEventData(system)
    data.position = Host.Engine.Vector2(640, 360)
    local hit = system:RaycastAll(data)[1]
    return hit.gameObject.name, hit.distance, hit.worldPosition.z, hit.module.eventCamera.name
  )lua");
  EXPECT_EQ(r[0].as_text(), "Box");
  EXPECT_NEAR(r[1].as_number(), 8.7, 1e-4);  // from the near plane at 0.3
  EXPECT_NEAR(r[2].as_number(), 9, 1e-4);
  EXPECT_EQ(r[3].as_text(), "Eye");
  // The mouse hovers over colliders too.
  lua("I.InjectMouseMove(640, 360)");
  frames();
  lua("I.InjectMouseMove(0, 0)");
  frames();
  // No touch events appear here, so each call to events() reports just what came since the last
  // one.
  EXPECT_EQ(events(), "Box:PointerEnter Box:PointerExit");
  // Beyond the far plane nothing is hit.
  eye->GetComponent<engine::Camera>()->farClipPlane = 5;
  // The front of Box is 9 ahead, past the far plane at 5, so the touch that entered and pressed it
  // earlier now raises nothing.
  lua("I.InjectTouch(1, 0, 640, 360)");
  frames();
  EXPECT_EQ(events(), "");
}

TEST_F(Queries, TemplatesCarryCollidersRaycastersAndTheEventSystem) {
  auto tree = engine::load_template(R"json({"name": "Stage", "components": [
      {"type": "EventSystem", "fields": {"pixelDragThreshold": 4}}, {"type": "StandaloneInputModule"}],
    "children": [
      {"name": "Eye", "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster", "fields": {"eventMask": 1}}]},
      {"name": "Card", "transform": {"position": [0, 20, 10]},
       "components": [{"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [4, 2, 2], "isTrigger": true}}]},
      {"name": "Edge", "transform": {"position": [0, 40, 0]},
       "components": [{"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [2, 0], [0, 2]]}}]}]})json");
  auto stage = engine::Instantiate(*tree);
  engine::RaycastHit hit;
  // Card's box spans x from -2 to 2 and y from 20 to 22. This ray would miss if either the centre
  // or the size from the template were lost, as it runs near the upper right corner.
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({1.5f, 21.5f, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.collider->name(), "Card");
  EXPECT_TRUE(hit.collider->isTrigger);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0.5f, 40.5f})->name(), "Edge");
  auto copied = stage->GetComponent<engine::EventSystem>();
  EXPECT_EQ(copied->pixelDragThreshold, 4);
  EXPECT_EQ(stage->transform().Find("Eye")->object()->GetComponent<engine::PhysicsRaycaster>()->eventMask, 1);
}

}  // namespace
}  // namespace input_test
