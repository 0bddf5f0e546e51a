// The flip-book animations from Lua, over numbered frames packed in bundles and loaded through the
// resource manager, on frames of 33 ms: the frame clock, both directions and their ends, pausing,
// stopping, a failed load, what is released, and a series replaced while it loads.
#include "../facade_fixture.h"
#include "support/picture.h"

namespace facade_test {
namespace {

struct FrameAnimations : Facade {
  FrameAnimations() {
    CoroutineStarter::initialized = false;  // the loads run on this world's host
    // Frames tell themselves apart by width: frame n is 10 + n pixels wide, the default 7.
    for (int n = 1; n <= 3; ++n)
      content.put("assets/Res/UI/Anim/Rec_" + std::to_string(n) + ".png", test_support::png(10 + n, 2));
    content.put("assets/Res/UI/Anim/Half_1.png", test_support::png(11, 2));
    content.put("assets/Res/UI/Prefab/Rec_Idle.png", test_support::png(7, 2));
    content.put("assets/Res/UI/Prefab/Rec.prefab", R"({"name": "Rec", "rect": {}, "children": [
      {"name": "Once", "rect": {}, "components": [{"type": "Image"}, {"type": "KAGUSpriteAnimation",
       "fields": {"m_DefaultSprite": {"asset": "Assets/Res/UI/Prefab/Rec_Idle.png", "kind": "Sprite"}}}]},
      {"name": "Round", "rect": {}, "components": [{"type": "Image"},
       {"type": "KAGUSpriteAnimation", "fields": {"Loop": true}}]},
      {"name": "Glow", "rect": {}, "components": [{"type": "Image"}, {"type": "KAGUMaterialAnimation",
       "fields": {"m_DefaultMaterial": {"asset": "Assets/Res/UI/Prefab/Plain.mat", "kind": "Material"}}}]}]})");
    content.put("assets/Res/UI/Prefab/Plain.mat", R"({"fields": {"renderQueue": 3000}})");
    for (const char* series : {"Red", "Blue"})
      for (int n = 1; n <= 2; ++n)
        content.put(
            std::string("assets/Res/UI/Glow/") + series + "_" + std::to_string(n) + ".mat",
            R"({"fields": {"renderQueue": )" + std::to_string((series[0] == 'R' ? 3100 : 3200) + n) + "}}");
    start();
    run(R"(
      UI = Host.VUSK.UI.UIManager
      UI.LoadAssetPrefab("Assets/Res/UI/Prefab/Rec.prefab", "rec", function(o) rec = o end)
    )");
    frames(10);
    run(R"(
      once = UI.Vello_GetKAGUSpriteAnimation(rec, "Once", true)
      round = UI.Vello_GetKAGUSpriteAnimation(rec, "Round", true)
      glow = UI.Vello_GetKAGUMaterialAnimation(rec, "Glow", true)
      -- The frame an image shows: its number from 1, "D" for the default, "-" for none.
      function shown(anim)
        local sprite = anim.ImageSource.overrideSprite
        if sprite == nil then return "-" end
        local width = math.floor(sprite.rect.z + 0.5)
        return width == 7 and "D" or tostring(width - 10)
      end
    )");
  }
  ~FrameAnimations() override {
    UIManager::Vello_UnLoadResourceAll("rec");
    CoroutineStarter::initialized = false;
  }

  /// Frames of 33 ms, as under --fixed-step 33; what `anim` shows after each.
  std::string step(const std::string& anim, int n) {
    std::string seen;
    for (int i = 0; i < n; ++i) {
      driver.frame(0.033);
      seen += text("shown(" + anim + ")");
    }
    return seen;
  }
  /// Frames until `anim` has loaded.
  void load(const std::string& anim) {
    ASSERT_TRUE(driver.frames_until([&] { return truth(anim + ".bInitialized"); }, 30));
  }
  static size_t held_by(const reflect::Ref<reflect::Object>& owner) {
    const auto* data = RoviraDezeri::Engine::ResourceManager::Instance().FindOwner(owner);
    return data ? data->list.size() : 0;
  }
  std::string text(const std::string& expression) { return run("return " + expression).at(0).as_text(); }
  bool truth(const std::string& expression) { return run("return " + expression).at(0).as_bool(); }
  double number(const std::string& expression) {
    return run("return (" + expression + ") + 0.0").at(0).as_number();
  }
};

TEST_F(FrameAnimations, AtFiveFramesASecondEverySeventhFrameMovesAndEachEndTurnsBack) {
  // The image has no sprite of its own: it stays off until the first frame arrives.
  EXPECT_FALSE(truth("once.ImageSource.enabled"));
  run(R"(once:InitSpriteAniInfo(5, 3, "Assets/Res/UI/Anim/Rec"))");
  EXPECT_EQ(text("table.concat(once.mLoadList, ' ')"),
            "Assets/Res/UI/Anim/Rec_1.png Assets/Res/UI/Anim/Rec_2.png Assets/Res/UI/Anim/Rec_3.png");
  load("once");
  run("once:Play()");
  EXPECT_EQ(text("shown(once)"), "1");
  EXPECT_TRUE(truth("once.ImageSource.enabled"));
  EXPECT_EQ(number("once.FrameCount"), 3);

  // 6 x 33 ms is not past 0.2 s, 7 x 33 ms is; past the last frame it stops, showing it.
  EXPECT_EQ(step("once", 21), "111111222222233333333");
  EXPECT_FALSE(truth("once.IsPlaying"));
  // Played again at its end it stops again at once, the index just past the last frame.
  run("once:Play()");
  EXPECT_EQ(step("once", 7), "3333333");
  EXPECT_FALSE(truth("once.IsPlaying"));
  EXPECT_EQ(number("once.mCurFrame"), 3);
  // Backwards it walks to the first frame and stops there.
  run("once:PlayReverse()");
  EXPECT_EQ(step("once", 28), "3333333333333222222211111111");
  EXPECT_FALSE(truth("once.IsPlaying"));
  EXPECT_EQ(number("once.mCurFrame"), -1);
  // Forwards again from there.
  run("once:Play()");
  EXPECT_EQ(step("once", 14), "11111111111112");

  // A looping one, played before its load ended, goes round once loaded, and backwards from the
  // first frame to the last.
  run(R"(round:InitSpriteAniInfo(5, 3, "Assets/Res/UI/Anim/Rec") round:Play())");
  load("round");
  run("round.mDelta = 0");  // the frame the load ended in may have counted
  EXPECT_EQ(step("round", 21), "111111222222233333331");
  run("round:PlayReverse()");
  EXPECT_EQ(step("round", 14), "11111133333332");
  EXPECT_TRUE(truth("round.IsPlaying"));
}

TEST_F(FrameAnimations, PauseStopRewindAndAFailedLoad) {
  run(R"(once:InitSpriteAniInfo(5, 3, "Assets/Res/UI/Anim/Rec"))");
  load("once");
  run("once:Play()");
  EXPECT_EQ(step("once", 7), "1111112");
  // Paused without the default the frame stays; with it the default shows; Resume goes on.
  run("once:Pause(false)");
  EXPECT_EQ(step("once", 14), std::string(14, '2'));
  run("once:Pause(true)");
  EXPECT_EQ(text("shown(once)"), "D");
  run("once:Resume()");
  EXPECT_EQ(step("once", 7), "DDDDDD1");
  // Rewind starts again at the first frame, forwards.
  run("once:PlayReverse() once:Rewind()");
  EXPECT_EQ(step("once", 7), "1111112");

  // Stopped, it shows the default and stays still, played or not, until loaded again.
  run("once:Stop() once:Play()");
  EXPECT_EQ(step("once", 21), std::string(21, 'D'));
  run("once:Rewind()");
  EXPECT_EQ(step("once", 14), std::string(14, '1'));
  run(R"(once:InitSpriteAniInfo(5, 3, "Assets/Res/UI/Anim/Rec"))");
  load("once");
  EXPECT_EQ(step("once", 7), "1111112");
  // Paths pile up across loads, and all of them go with the component.
  EXPECT_EQ(held("KAGUSpriteAnimation"), 6u);

  // A series with a missing frame is logged as an exception and leaves no frame: nothing moves.
  const size_t before = log.count(engine::LogType::Exception);
  run(R"(once:InitSpriteAniInfo(5, 2, "Assets/Res/UI/Anim/Half") once:Play())");
  EXPECT_TRUE(driver.frames_until([&] { return log.count(engine::LogType::Exception) > before; }, 30));
  EXPECT_EQ(number("once.FrameCount"), 0);
  EXPECT_EQ(step("once", 14), std::string(14, '2'));
  // Nothing happens without frames or a prefix.
  run(R"(once:InitSpriteAniInfo(9, 0, "Assets/Res/UI/Anim/Rec") once:InitSpriteAniInfo(9, 3, ""))");
  EXPECT_EQ(number("once.FPS"), 5);

  run("Host.Engine.SceneObject.Destroy(once)");
  frame();
  EXPECT_EQ(held("KAGUSpriteAnimation"), 0u);
}

TEST_F(FrameAnimations, AMaterialSeriesReplacedWhileItLoadsShowsOnlyTheNewOne) {
  EXPECT_EQ(number("glow.ImageSource.material.renderQueue"), 3000);  // the default, put on when made
  run(R"(
    glow:InitSpriteAniInfo(5, 2, "Assets/Res/UI/Glow/Red")
    glow:InitSpriteAniInfo(5, 2, "Assets/Res/UI/Glow/Blue")
  )");
  // Off while it loads; only the second series is held, and stamped on the object.
  EXPECT_FALSE(truth("glow.ImageSource.enabled"));
  EXPECT_EQ(text("glow.gameObject:GetComponent('KeyInfo').m_KeyValue"), "Assets/Res/UI/Glow/Blue");
  const reflect::Value glow = run("return glow").at(0);
  EXPECT_EQ(held_by(glow.as_object()), 2u);
  std::string queues;
  for (int i = 0; i < 20; ++i) {
    frame();
    queues += " " + std::to_string(static_cast<int>(number("glow.ImageSource.material.renderQueue")));
  }
  EXPECT_EQ(queues.find("31"), std::string::npos) << queues;
  EXPECT_NE(queues.find("3201"), std::string::npos) << queues;
  EXPECT_TRUE(truth("glow.ImageSource.enabled"));
  EXPECT_EQ(number("glow.FrameCount"), 2);
  EXPECT_EQ(number("glow.MaterialFrames[1].renderQueue"), 3201);

  // The frames go on the frame clock as the sprites do.
  run("glow:Rewind()");
  std::string seen;
  for (int i = 0; i < 7; ++i) {
    driver.frame(0.033);
    seen += std::to_string(static_cast<int>(number("glow.ImageSource.material.renderQueue")) - 3200);
  }
  EXPECT_EQ(seen, "1111112");

  run("glow:ClearCurrentRes()");
  EXPECT_EQ(held_by(glow.as_object()), 0u);
}

}  // namespace
}  // namespace facade_test
