// What tweens animate: transforms in their rotation modes, anchored rectangles, paths, punches,
// shakes, plain values, material properties and typed text.
#include "tween_fixture.h"

#include "engine/random/random.h"
#include "engine/render/material.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tracks.h"

namespace {

using tween_test::TweenFixture;

struct Targets : TweenFixture {
  reflect::Ref<engine::SceneObject> parent = world.create_object("Parent"), box = world.create_object("Box");
  engine::Transform& t = box->transform();
  void SetUp() override {
    state.set_global("box", reflect::Value(reflect::Ref<engine::Transform>(&t)));
    state.set_global("parent", reflect::Value(reflect::Ref<engine::Transform>(&parent->transform())));
    run(R"(
      T = Host.Engine.Tweens; E = Host.Engine.Ease; V = Host.Engine.Vector3; R = Host.Engine.RotateMode
      function near0(angle) return math.abs((angle + 180) % 360 - 180) end
    )");
  }
};

TEST_F(Targets, RotationModes) {
  run(R"(
    spin = T.LocalRotate(box, V(0, 0, 360), 1, R.FastBeyond360):SetEase(E.Linear):SetLoops(-1)
  )");
  frames(2);
  EXPECT_NEAR(number("box.localEulerAngles.z"), 90, 1e-3);  // a whole turn, not the shortest way to 0
  frames(4);
  EXPECT_NEAR(number("box.localEulerAngles.z"), 270, 1e-3);
  frames(4);
  EXPECT_NEAR(number("box.localEulerAngles.z"), 90, 1e-3);  // the endless loop starts its next turn
  run("spin:Kill()");

  // From 350 to 10: the short way crosses 0, the long way goes back through 180.
  run(R"(
    box.localEulerAngles = V(0, 0, 350)
    T.LocalRotate(box, V(0, 0, 10), 1, R.Fast):SetEase(E.Linear)
  )");
  frames(4);
  EXPECT_NEAR(number("near0(box.localEulerAngles.z)"), 0, 1e-3);
  frames(4);
  run("box.localEulerAngles = V(0, 0, 350); T.LocalRotate(box, V(0, 0, 10), 1, "
      "R.FastBeyond360):SetEase(E.Linear)");
  frames(4);
  EXPECT_NEAR(number("box.localEulerAngles.z"), 180, 1e-3);
  frames(4);

  // Adding about the world axes or the object's own: under a parent turned about z, a turn about
  // y keeps the child's x axis where the parent put it only when taken about the world's y.
  t.SetParent(&parent->transform(), false);
  parent->transform().set_local_euler({0, 0, 90});
  t.set_local_rotation(glm::quat(1, 0, 0, 0));
  run("T.Rotate(box, V(0, 90, 0), 0.5, R.WorldAxisAdd)");
  frames(4);
  const glm::vec3 world_add = t.TransformDirection({1, 0, 0});
  EXPECT_NEAR(world_add.y, 1, 1e-4);
  t.set_local_rotation(glm::quat(1, 0, 0, 0));
  run("T.Rotate(box, V(0, 90, 0), 0.5, R.LocalAxisAdd)");
  frames(4);
  const glm::vec3 local_add = t.TransformDirection({1, 0, 0});
  EXPECT_NEAR(std::abs(local_add.z), 1, 1e-4);
  // The world rotation reaches the angles asked, whatever the parent.
  run("T.Rotate(box, V(0, 90, 0), 0.5)");
  frames(4);
  EXPECT_NEAR(number("box.eulerAngles.y"), 90, 1e-3);
  EXPECT_NEAR(number("near0(box.eulerAngles.z)"), 0, 1e-3);
}

TEST_F(Targets, WorldLocalOneAxisAndAnchoredMoves) {
  t.SetParent(&parent->transform(), false);
  parent->transform().set_local_position({10, 0, 0});
  parent->transform().set_local_scale({2, 2, 2});
  t.set_local_position({1, 1, 1});
  run("T.Move(box, V(0, 0, 0), 0.5); T.MoveY(box, 8, 0.5)");
  frames(4);
  EXPECT_NEAR(t.position().x, 0, 1e-4);
  EXPECT_NEAR(t.position().z, 0, 1e-4);  // the one-axis move leaves the others to the first tween
  EXPECT_NEAR(t.position().y, 8, 1e-4);
  run("T.LocalMoveZ(box, 3, 0.5); T.Scale(box, 4, 0.5)");
  frames(4);
  EXPECT_NEAR(t.local_position().z, 3, 1e-4);
  EXPECT_NEAR(t.local_scale().y, 4, 1e-4);

  auto panel = world.create_object("Panel");
  engine::RectTransform& rect = panel->transform().upgrade();
  rect.set_anchored_position({5, 6});
  state.set_global("panel", reflect::Value(reflect::Ref<engine::RectTransform>(&rect)));
  run(R"(
    T.AnchorPos(panel, Host.Engine.Vector2(1, 2), 0.5):SetEase(E.Linear)
    T.AnchorPosX(panel, 9, 1):SetDelay(0.5):SetEase(E.Linear)
  )");
  frames(2);
  EXPECT_NEAR(rect.anchored_position().x, 3, 1e-4);
  EXPECT_NEAR(rect.anchored_position().y, 4, 1e-4);
  frames(6);
  EXPECT_NEAR(rect.anchored_position().x, 5, 1e-4);  // from 1, read when it started
  EXPECT_NEAR(rect.anchored_position().y, 2, 1e-4);
  EXPECT_THROW(run("T.AnchorPos(parent, Host.Engine.Vector2(1, 2), 1)"), std::exception);  // not a rectangle
}

TEST_F(Targets, PathsPrependTheStartAndLookAhead) {
  run(R"(
    route = T.LocalPath(box, {V(2, 0, 0), V(2, 2, 0)}, 1, Host.Engine.PathType.Linear, Host.Engine.PathMode.TopDown2D)
    route:SetEase(E.Linear):SetLookAhead(0.01)
  )");
  frames(2);
  EXPECT_NEAR(t.local_position().x, 1, 1e-4);
  EXPECT_NEAR(number("near0(box.eulerAngles.z)"), 0, 1e-2);  // heading along x
  frames(4);
  EXPECT_NEAR(t.local_position().x, 2, 1e-4);
  EXPECT_NEAR(t.local_position().y, 1, 1e-4);
  EXPECT_NEAR(number("box.eulerAngles.z"), 90, 1e-2);  // heading along y
  frames(2);

  // Closed Catmull-Rom through one point returns; full 3D look-ahead points the z axis forwards.
  t.set_local_position({0, 0, 0});
  t.set_local_rotation(glm::quat(1, 0, 0, 0));
  run(R"(
    loop = T.LocalPath(box, {V(0, 0, 4)}, 1, Host.Engine.PathType.CatmullRom):SetEase(E.Linear)
    loop:SetClosed(true)
    loop:SetLookAhead(0.05)
  )");
  frames(2);
  EXPECT_NEAR(t.local_position().z, 2, 1e-3);
  EXPECT_NEAR(t.TransformDirection({0, 0, 1}).z, 1, 1e-3);
  frames(6);
  EXPECT_NEAR(glm::length(t.local_position()), 0, 1e-4);

  // A cubic Bezier arch, and incremental loops that carry on from the end.
  run(R"(
    arch = T.LocalPath(box, {V(0, 4, 0), V(4, 4, 0), V(4, 0, 0)}, 1, Host.Engine.PathType.CubicBezier)
    arch:SetEase(E.Linear):SetLoops(2, Host.Engine.LoopType.Incremental)
  )");
  frames(4);
  EXPECT_NEAR(t.local_position().x, 2, 1e-2);
  EXPECT_NEAR(t.local_position().y, 3, 1e-2);
  frames(8);
  EXPECT_NEAR(t.local_position().x, 6, 1e-2);
  frames(4);
  EXPECT_NEAR(t.local_position().x, 8, 1e-4);
}

TEST_F(Targets, PunchesAndShakesEndWhereTheyBegan) {
  engine::Random::current().seed(7);
  t.set_local_position({1, 1, 1});
  run(R"(
    T.PunchScale(box, V(1, 1, 1), 1, 1, 1):SetEase(E.Linear)
    T.PunchRotation(box, V(0, 0, 40), 1, 2, 0):SetEase(E.Linear)
    T.ShakePosition(box, 1, V(1, 1, 0), 10, 90, true):SetEase(E.Linear)
  )");
  frames(4);
  EXPECT_NEAR(t.local_scale().x, 1.5, 1e-4);  // one half-wave: out by half the punch at the middle
  frames(2);
  EXPECT_NEAR(number("near0(box.localEulerAngles.z)"), 0, 1e-3);  // no swing past the start
  const glm::vec3 shaken = t.local_position();
  EXPECT_GT(glm::length(shaken - glm::vec3(1)), 1e-3);
  EXPECT_LE(std::abs(shaken.x - 1), 1.0f);
  EXPECT_NEAR(shaken.z, 1, 1e-6);  // no strength on z
  frames(2);
  EXPECT_NEAR(t.local_scale().x, 1, 1e-5);
  EXPECT_NEAR(glm::length(t.local_position() - glm::vec3(1)), 0, 1e-5);
}

TEST_F(Targets, ValuesThroughGettersAndSetters) {
  run(R"(
    pair = Host.Engine.Vector2(0, 10)
    colour = Host.Engine.Color(0, 0, 0, 1)
    T.Pair(function() return pair end, function(v) pair = v end, Host.Engine.Vector2(4, 0), 1):SetEase(E.Linear)
    T.Colour(function() return colour end, function(c) colour = c end, Host.Engine.Color(1, 0.5, 0, 0), 1)
      :SetEase(E.Linear)
    rel = T.Float(function() return 3 end, function(x) last = x end, 2, 1):SetEase(E.Linear)
    rel:SetRelative()
  )");
  frames(4);
  EXPECT_NEAR(number("pair.x"), 2, 1e-4);
  EXPECT_NEAR(number("pair.y"), 5, 1e-4);
  EXPECT_NEAR(number("colour.g"), 0.25, 1e-4);
  EXPECT_NEAR(number("colour.a"), 0.5, 1e-4);
  frames(4);
  EXPECT_NEAR(number("last"), 5, 1e-5);  // relative: start plus the change
}

TEST_F(Targets, MaterialPropertiesFromTheirValuesAtTheStart) {
  auto material = reflect::make<engine::Material>("glow");
  material->SetFloat("_Cut", 2);
  state.set_global("mat", reflect::Value(material));
  run(R"(
    T.MaterialFloat(mat, "_Cut", 4, 1):SetEase(E.Linear)
    T.MaterialColor(mat, "_Color", Host.Engine.Color(1, 1, 1, 1), 1):SetEase(E.Linear)
    T.MaterialOffset(mat, "_MainTex", Host.Engine.Vector2(1, 2), 1):SetEase(E.Linear)
    counted = 0
    T.MaterialFloat(mat, "_Other", 1, 1):OnKill(function() counted = counted + 1 end)
  )");
  frames(4);
  EXPECT_NEAR(material->GetFloat("_Cut"), 3, 1e-4);
  EXPECT_NEAR(material->GetColor("_Color").r, 0.5, 1e-4);
  EXPECT_NEAR(material->GetTextureOffset("_MainTex").y, 1, 1e-4);
  material->destroy();
  frames(1);
  EXPECT_EQ(number("counted"), 1);
  EXPECT_EQ(tweens.TotalActive(), 0);
}

TEST(TextTyping, TagsStayWholeAndOpenOnesAreClosed) {
  const std::string end = "<color=red>Hi</color> <b>there</b>";
  struct Case {
    size_t shown;
    std::string start, expected;
  } cases[] = {
      {0, "", ""},
      {1, "", "<color=red>H</color>"},
      {2, "", "<color=red>Hi</color>"},
      {3, "", "<color=red>Hi</color> "},
      {4, "", "<color=red>Hi</color> <b>t</b>"},
      {8, "", end},
      {1, "a<b>bcd</b>", "<color=red>H</color>bcd"},  // the old text shows past the typed part
      {2, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "<color=red>Hi</color>\xE8\xAA\x9E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(engine::TextTrack::typed(end, c.start, c.shown), c.expected);
  }
  EXPECT_EQ(engine::TextTrack::visible_length(end), 8u);
  EXPECT_EQ(engine::TextTrack::visible_length("a < 3 <x>y</x>"), 14u);  // not tags: plain text
}

TEST_F(Targets, TextTypesOutFromScripts) {
  run(R"(
    shown = {}
    label = ""
    T.Text(function() return label end, function(s) label = s; shown[#shown + 1] = s end, "<b>abcd</b>", 0.5)
      :SetEase(E.Linear)
  )");
  frames(4);
  EXPECT_EQ(text("table.concat(shown, '|')"), "<b>a</b>|<b>ab</b>|<b>abc</b>|<b>abcd</b>");
}

}  // namespace
