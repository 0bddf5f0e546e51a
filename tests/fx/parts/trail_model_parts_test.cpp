// The trail part starts each play without the old trail and gets its length back a frame later; the
// model part plays its animator at the effect's speed from the default state.
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/render/material.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/transform.h"
#include "fx/parts/c_model_effect.h"
#include "fx/parts/c_trail_effect.h"
#include "parts_fixture.h"

namespace {

using VUSK::Engine::CModelEffect;
using VUSK::Engine::CTrailEffect;

// The widths are set before the part is added, because it takes them as the originals that it
// scales on apply and writes back on unload.
struct TrailPart : parts_test::PartsFixture {
  reflect::Ref<engine::SceneObject> comet = world.create_object("Comet");
  reflect::Ref<engine::TrailRenderer> trail;
  reflect::Ref<CTrailEffect> part;

  TrailPart() {
    trail = comet->AddComponent<engine::TrailRenderer>();
    trail->sharedMaterials = {reflect::make<engine::Material>("Trail")};
    trail->time = 1;
    trail->startWidth = 2;
    trail->endWidth = 0.5f;
    part = comet->AddComponent<CTrailEffect>();
  }
  // The frame runs first and the move follows, so a new position is seen by the trail only in the
  // next frame. Six frames take 0.75 s, less than the trail time of 1, so no point has expired by
  // then.
  void fly(int frames) {
    for (int i = 0; i < frames; ++i) {
      frame(0.125);
      comet->transform().Translate({1, 0, 0}, true);
    }
  }
};

TEST_F(TrailPart, StartsWithoutTheOldTrailAndRegainsItsLengthOneFrameLater) {
  fly(6);
  ASSERT_GT(trail->positionCount(), 4);
  const auto fx = playing("Fx", 1, 3);
  // The scale of 3 turns the widths 2 and 0.5 into 6 and 1.5. The time drops to 0 for one frame,
  // which removes the old points; when that frame is over, the time is 1 again.
  part->Apply(fx);
  EXPECT_EQ(trail->startWidth, 6);
  EXPECT_EQ(trail->endWidth, 1.5f);
  EXPECT_EQ(trail->time, 0) << "erases the trail the pooled instance kept";
  fly(1);
  EXPECT_LE(trail->positionCount(), 1) << "no old trail in the first frame";
  EXPECT_EQ(trail->time, 1) << "full length from the next frame on";
  fly(6);
  EXPECT_GT(trail->positionCount(), 4);

  part->Unload();
  EXPECT_EQ(trail->startWidth, 2);
  EXPECT_EQ(trail->endWidth, 0.5f);
  EXPECT_FALSE(trail->enabled());
  EXPECT_EQ(part->get_Duration(), 0);
  EXPECT_FALSE(part->get_IsImportant());
}

TEST_F(TrailPart, AnUnloadBeforeTheNextFrameCancelsTheRestoreAndAReplayEnablesTheTrailAgain) {
  const auto fx = playing("Fx");
  part->Apply(fx);
  // The unload comes before any frame has run, so the restore is still pending. It must be
  // cancelled, or it would act on a part that is no longer playing.
  part->Unload();
  fly(2);
  EXPECT_EQ(trail->time, 0) << "the pending restore was cancelled";
  part->Apply(fx);
  EXPECT_TRUE(trail->enabled());
  // Only the part is destroyed, not its object, so the trail can still be checked afterwards.
  engine::DestroyImmediate(part);
  fly(2);  // the destroyed part's callback finds nothing to do
  EXPECT_EQ(trail->time, 0);
}

// The tangents of 5 equal the slope of 10 over 2 s, so the motion is a straight line and x is 5
// times the clip time.
constexpr const char* kSpin = R"({"wrapMode": "Once",
  "curves": [{"type": "Transform", "property": "localPosition.x", "keys": [[0, 0, 5, 5], [2, 10, 5, 5]]}]})";
constexpr const char* kHover = R"({"wrapMode": "Loop",
  "curves": [{"type": "Transform", "property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]})";

// Builds a controller with both states, whose default is the given name. The resolver answers the
// clip paths from the constants above, so no files are needed; any path other than spin.anim gives
// the hover clip.
reflect::Ref<engine::RuntimeAnimatorController> controller(const char* default_state) {
  auto spin = engine::load_animation_clip(std::string_view(kSpin), "spin.anim");
  auto hover = engine::load_animation_clip(std::string_view(kHover), "hover.anim");
  const std::string text =
      std::string(R"({"layers": [{"name": "Base", "defaultState": ")") + default_state +
      R"(", "states": [{"name": "Spin", "clip": "spin.anim"}, {"name": "Hover", "clip": "hover.anim"}]}]})";
  return engine::load_animator_controller(std::string_view(text), "model.controller",
                                          [&](std::string_view path, std::string_view,
                                              const reflect::TypeInfo&) -> reflect::Ref<reflect::Object> {
                                            return path == "spin.anim" ? reflect::Ref<reflect::Object>(spin)
                                                                       : reflect::Ref<reflect::Object>(hover);
                                          });
}

TEST_F(TrailPart, ModelPartsPlayAtTheEffectSpeedFromTheDefaultStateAndLastTheirStateUnlessItLoops) {
  auto model = world.create_object("Model");
  auto animator = model->AddComponent<engine::Animator>();
  animator->speed = 0.5f;
  animator->set_runtimeAnimatorController(controller("Spin"));
  auto part = model->AddComponent<CModelEffect>();
  EXPECT_EQ(part->m_OriginalSpeed, 0.5f);

  // One second at speed 0.5 moves the model away from the start, so that a play which merely
  // continued would show in the position checked below.
  for (int i = 0; i < 4; ++i) frame(0.25);
  EXPECT_GT(model->transform().local_position().x, 0.f);
  part->Apply(playing("Fast", 4));
  // The animator's own speed of 0.5 times the effect's 4.
  EXPECT_EQ(animator->speed, 2);
  frame(0.25);
  // 0.25 s at speed 2 is 0.5 s of the clip, and 5 * 0.5 = 2.5. The distance covered before the
  // apply is not in it.
  EXPECT_NEAR(model->transform().local_position().x, 2.5f, 1e-4f) << "rebound: from the start, twice as fast";
  // The state's 2 s are divided by the effect's speed of 4 only. The animator's original 0.5 does
  // not enter, or the result would be 1.
  EXPECT_FLOAT_EQ(part->get_Duration(), 0.5f) << "a two-second state at play speed 4";
  part->Unload();
  EXPECT_EQ(animator->speed, 0.5f);

  auto hovering = world.create_object("Hovering");
  hovering->AddComponent<engine::Animator>()->set_runtimeAnimatorController(controller("Hover"));
  auto looping = hovering->AddComponent<CModelEffect>();
  looping->Apply(playing("Slow"));
  EXPECT_EQ(looping->get_Duration(), -1);
  // Without an animator the part also answers -1, the same value as for a looping state.
  EXPECT_EQ(world.create_object("Bare")->AddComponent<CModelEffect>()->get_Duration(), -1);
}

}  // namespace
