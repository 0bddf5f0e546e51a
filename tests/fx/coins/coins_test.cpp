// Coin flights and their helpers, from Lua on a manual clock: the pool's hand-outs and returns,
// the UI animator's shapes and ends, the window burst's launch order, scatter and completion, and
// the canvas flights' timing, callbacks and pool.
#include <glm/geometric.hpp>

#include "../parts/parts_fixture.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text.h"
#include "engine/tween/tween_manager.h"
#include "fx/coins/coin_fly_effect.h"
#include "fx/coins/coin_fly_manager.h"
#include "fx/coins/object_pool.h"
#include "fx/coins/ui_animation.h"

namespace {

using reflect::Ref;

// Starts coin flights, pools and UI animations from Lua chunks, steps the clock by frames of a
// chosen length, and then reads the outcome from C++ objects, the log or Lua globals. Since time
// moves only with those frames, the expected values can be worked out from frame counts. Burst and
// Flights build on this fixture, adding a window with a CoinFlyEffect and a canvas layer with a
// CoinFlyManager. Lua globals set by one chunk are read by later ones, so the order of the run
// calls within a test matters.
struct Coins : parts_test::PartsFixture {
  engine::TweenManager tweens;
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};

  // Stops running tweens before the members, and the objects being moved, are destroyed.
  ~Coins() override { tweens.KillAll(); }
  Ref<engine::SceneObject> rect(const char* name, engine::SceneObject* parent = nullptr,
                                glm::vec2 size = {40, 40}) {
    auto o = world.create_object(name);
    o->transform().upgrade().set_size_delta(size);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    return o;
  }
  // The Lua calls take transforms for holders and end points, so this wraps the transform and not
  // the scene object.
  static reflect::Value place(const Ref<engine::SceneObject>& o) {
    return reflect::Value(Ref<engine::Transform>(&o->transform()));
  }
  void global(const char* name, reflect::Value value) {
    VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global(name, std::move(value));
  }
  // Looks for a part of the text in the whole log, so an entry from an earlier step matches too.
  bool logged(const std::string& text) {
    for (const auto& e : log.entries())
      if (e.text.find(text) != std::string::npos) return true;
    return false;
  }
  void frames(int n, double seconds = 1.0 / 60) {
    for (int i = 0; i < n; ++i) frame(seconds);
  }
};

TEST_F(Coins, ThePoolHandsOutInCreationOrderGrowsWhenEmptyAndKeepsEachObjectOnce) {
  auto holder = rect("Holder");
  auto coin = rect("Coin");
  global("holder", place(holder));
  global("coin", reflect::Value(coin));
  run("pool = Host.ObjectPool(coin, 2, holder)");
  const auto pool = run("return pool").at(0).as_object().as<ObjectPool>();
  ASSERT_EQ(pool->poolObjects.size(), 2u);
  EXPECT_FALSE(pool->poolObjects[0]->object()->activeSelf());
  EXPECT_EQ(pool->poolObjects[0]->object()->transform().parent(), &holder->transform());

  // Three requests to a pool of two: the second result tells whether the object had to be made, so
  // only the third is true.
  run("a, made_a = pool:GetObject() b, made_b = pool:GetObject() c, made_c = pool:GetObject()");
  EXPECT_EQ(text("tostring(made_a) .. tostring(made_b) .. tostring(made_c)"), "falsefalsetrue");
  EXPECT_EQ(run("return a").at(0).as_object(), pool->poolObjects[0]->gameObject());
  EXPECT_TRUE(run("return c.activeSelf").at(0).as_bool());
  // The list holds objects that are out as well as idle ones, so it is 2 + 1 although nothing has
  // been returned.
  EXPECT_EQ(pool->poolObjects.size(), 3u);

  // The second return of the same object must not add another entry.
  run("pool:ReturnObjectToPool(b) pool:ReturnObjectToPool(b)");
  EXPECT_EQ(pool->poolObjects.size(), 3u);
  // b is the only idle object, so it must come back instead of a new one being made.
  run("d, made_d = pool:GetObject()");
  EXPECT_EQ(text("tostring(d == b) .. tostring(made_d)"), "truefalse");

  // A copy destroyed by someone else is forgotten; a stranger is refused with a warning.
  engine::DestroyImmediate(pool->poolObjects[0]->gameObject());
  run("pool:ReturnAllObjectsToPool()");
  EXPECT_EQ(pool->poolObjects.size(), 2u);
  // coin is the template and not one of the copies, so it is refused and must stay active.
  run("pool:ReturnObjectToPool(coin)");
  EXPECT_TRUE(logged("[ObjectPool] ReturnToPool: The gameObject Coin does not belong to any pool."));
  EXPECT_TRUE(coin->activeSelf());

  // Hidden by a canvas group, the copies stay active.
  run("group_pool = Host.ObjectPool(coin, 1, holder, Host.PoolBehaviour.CanvasGroup)");
  const auto grouped = run("return group_pool").at(0).as_object().as<ObjectPool>();
  const auto marker = grouped->poolObjects[0];
  // In this mode, alpha and raycast blocking do the hiding that the active flag does in the first
  // pool.
  EXPECT_TRUE(marker->object()->activeSelf());
  EXPECT_EQ(marker->canvasGroup->alpha(), 0);
  EXPECT_FALSE(marker->canvasGroup->blocksRaycasts());
  run("group_pool:GetObject()");
  EXPECT_EQ(marker->canvasGroup->alpha(), 1);
  EXPECT_TRUE(marker->canvasGroup->interactable());

  run("pool:DestroyAllObjects()");
  EXPECT_TRUE(pool->poolObjects.empty());
}

TEST_F(Coins, AnimationsShapeTheirValueFinishOnceAndLoopByTheirKind) {
  auto panel = rect("Panel");
  global("panel", place(panel));
  const struct {
    const char* style;
    // Half way through, EaseIn gives 100 × 0.5³ = 12.5 and EaseOut gives 100 × (1 − 0.5³) = 87.5.
    float half;  // the value half way from 0 to 100
  } shapes[] = {{"Linear", 50}, {"EaseIn", 12.5f}, {"EaseOut", 87.5f}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.style);
    // The counter starts again at 0 for each shape, so the check for 1 below covers this animation
    // alone.
    run(std::string("finished = 0 a = Host.UIAnimation.PositionX(panel, 0, 100, 1) a.style = "
                    "Host.UIAnimationStyle.") +
        shape.style + " a.OnAnimationFinished = function(go) finished = finished + 1 end a:Play()");
    frames(5, 0.1);
    EXPECT_NEAR(panel->transform().as_rect()->anchored_position3d().x, shape.half, 0.01);
    // Brings the time to 1.1 s, one frame beyond the end, which would also show a second finish
    // call.
    frames(6, 0.1);
    EXPECT_FLOAT_EQ(panel->transform().as_rect()->anchored_position3d().x, 100);
    EXPECT_EQ(number("finished"), 1);
    EXPECT_TRUE(run("return a.isDestroyed").at(0).as_bool());
  }

  // Duration 0: the end value on the first frame. Reverse: back and forth, never finished.
  run("z = Host.UIAnimation.Width(panel, 10, 70, 0) z:Play()");
  frame();
  EXPECT_FLOAT_EQ(panel->transform().as_rect()->size_delta().x, 70);
  // One way takes 0.5 s: five frames of 0.1 s reach 3, and five more are back at 1.
  run("finished = 0 r = Host.UIAnimation.ScaleX(panel, 1, 3, 0.5) r.loopType = "
      "Host.UIAnimationLoopType.Reverse "
      "r.OnAnimationFinished = function() finished = finished + 1 end r:Play()");
  frames(5, 0.1);
  EXPECT_NEAR(panel->transform().local_scale().x, 3, 1e-4);
  frames(5, 0.1);
  EXPECT_NEAR(panel->transform().local_scale().x, 1, 1e-4);
  EXPECT_EQ(number("finished"), 0);
  EXPECT_TRUE(run("return r.IsPlaying").at(0).as_bool());

  // The curved move passes its control point's pull half way.
  run("b = Host.UIAnimation.Bezier(panel, Host.Engine.Vector3(0, 0, 0), Host.Engine.Vector3(200, 0, 0), 1) "
      "b:Play()");
  frames(5, 0.1);
  EXPECT_NEAR(panel->transform().as_rect()->anchored_position3d().x, 100, 0.01);
  // Both ends lie at y = 0, so the whole drop of 240 comes from the control point.
  EXPECT_NEAR(panel->transform().as_rect()->anchored_position3d().y, -240, 0.01);

  run("Host.UIAnimation.Alpha(panel.gameObject:AddComponent('CanvasGroup'), 0, 1):Play()");
  // The panel has a CanvasGroup by now but no Graphic, so Play logs the error and the animation
  // does not start.
  run("bad = Host.UIAnimation.CreateUIAnimation(panel.gameObject, Host.UIAnimationType.Color, 1, true) "
      "bad:Play()");
  EXPECT_TRUE(logged(
      "[UIAnimation] Cannot play Color animation on GameObject Panel: There is no Graphic component."));
  EXPECT_FALSE(run("return bad.IsPlaying").at(0).as_bool());
}

struct Burst : Coins {
  // Members are initialised in the order they are declared, and the three below use the window in
  // their own initialisers.
  Ref<engine::SceneObject> window = rect("Window", nullptr, {1000, 1000});
  Ref<CoinFlyEffect> effect = window->AddComponent<CoinFlyEffect>();
  Ref<engine::SceneObject> coin = rect("Gem", window.get());
  Ref<engine::SceneObject> pool = rect("Pool", window.get());

  Burst() {
    effect->Speed = 100;
    effect->Init(Ref<engine::Transform>(&pool->transform()), {coin});
    global("effect", reflect::Value(effect));
  }
  // Finds the flying copies by their clone name. Those waiting to be destroyed are skipped,
  // because they can still be children of the window until the frame ends.
  std::vector<Ref<engine::SceneObject>> coins() const {
    std::vector<Ref<engine::SceneObject>> found;
    for (const auto& child : window->transform().children())
      if (child->name() == "Gem(Clone)" && !child->destroy_pending()) found.push_back(child);
    return found;
  }
};

TEST_F(Burst, CoinsLaunchLastFirstOneAFrameScatterAlikeEachTimeAndReportOnce) {
  run("done = {} effect:Play(0, Host.Engine.Vector3(0, 0, 0), Host.Engine.Vector3(0, 100, 0), 5, 0, "
      "function(v) done[#done + 1] = v end)");
  auto made = coins();
  ASSERT_EQ(made.size(), 5u);
  EXPECT_EQ(effect->m_Sequences.size(), 1u);  // the last coin, inside the call
  // One more sequence per frame: the count goes from 2 to 5 over four frames.
  for (size_t launched = 2; launched <= 5; ++launched) {
    frame(1.0 / 60);
    EXPECT_EQ(effect->m_Sequences.size(), launched);
  }
  frames(20, 1.0 / 60);  // every coin is at its scatter point by now
  // Coin i scatters the same way every time; the radius is 20% of the distance.
  std::vector<glm::vec3> scatter;
  for (const auto& c : made) {
    const glm::vec3 p = c->transform().position();
    EXPECT_FLOAT_EQ(p.z, 0);
    // The flight is 100 units long, so the radius is 20; the rest is room for rounding.
    EXPECT_LE(glm::length(p), 20.001f);
    scatter.push_back(p);
  }
  // Coins in one burst must not all share the same scatter point.
  EXPECT_GT(glm::length(scatter[0] - scatter[1]), 0.1f);

  // A new play completes the flights in flight: their callbacks run, and so does the report.
  run("effect:Play(0, Host.Engine.Vector3(0, 0, 0), Host.Engine.Vector3(0, 100, 0), 5, 0, function(v) "
      "done[#done + 1] = 10 + v end)");
  // No frame has run since the new play, so the first one's report was made inside that call.
  EXPECT_EQ(text("table.concat(done, ',')"), "1");
  frame(1.0 / 60);
  // The references are still held, but they test false once their objects are destroyed.
  for (const auto& c : made) EXPECT_FALSE(c);
  frames(20, 1.0 / 60);
  const auto again = coins();
  ASSERT_EQ(again.size(), 5u);
  // Compares coin by coin with the first burst: the scatter depends on the coin's index and not on
  // fresh random numbers.
  for (size_t i = 0; i < 5; ++i)
    EXPECT_NEAR(glm::length(again[i]->transform().position() - scatter[i]), 0, 1e-3);
  // 0.2 + 0.8 + (1 + 0.3 - 0.2) + 0.2 + 0.09 s after its launch.
  frames(60 * 2 + 20, 1.0 / 60);
  EXPECT_EQ(text("table.concat(done, ',')"), "1,11");
  EXPECT_TRUE(coins().empty());
}

TEST_F(Burst, TheManagerCallsItsScriptOnceAndItsTextFloatsAwayInTwoSeconds) {
  auto label = rect("Label", window.get());
  label->AddComponent<engine::Text>();
  label->SetActive(false);
  auto mgr = window->AddComponent<CoinFlyEffectMgr>();
  mgr->Effect = effect;
  mgr->CoinPrefab = coin;
  mgr->GameObjectPool = Ref<engine::Transform>(&pool->transform());
  mgr->TextObj = label;
  global("mgr", reflect::Value(mgr));
  global("from", place(rect("From", window.get())));
  global("to", place(rect("To", window.get())));
  run("to.position = Host.Engine.Vector3(0, 100, 0)");
  // Both calls leave out the end points, and the first also asks for no coins.
  run("calls = 0 mgr:PlayEffect(0) mgr:PlayEffect(3)");
  EXPECT_TRUE(logged("Wrong param. Please check"));
  run("mgr:PlayEffect(3, '+30', function() calls = calls + 1 end, nil, from, to)");
  // Looked up with no frame in between, so the text copy must be made during the call itself.
  const auto floating = window->transform().Find("Label(Clone)");
  ASSERT_TRUE(floating);
  EXPECT_EQ(floating->object()->GetComponent<engine::Text>()->get_text(), "+30");
  frames(125, 1.0 / 60);  // just past two seconds
  EXPECT_FALSE(window->transform().Find("Label(Clone)"));
  // Makes 245 frames in all, about 4.1 s, enough for the coins to land. Three coins flew, yet the
  // callback must have run just once.
  frames(120, 1.0 / 60);
  EXPECT_EQ(number("calls"), 1);
}

struct Flights : Coins {
  Ref<engine::SceneObject> layer = rect("CoinLayer", nullptr, {1920, 1080});
  Ref<CoinFlyManager> manager = layer->AddComponent<CoinFlyManager>();

  Flights() {
    // The three times are whole multiples of the 50 ms frames used below, which keeps each event
    // on a known frame.
    manager->delayBetweenCoins = 0.1f;
    manager->explodeAnimationDuration = 0.2f;
    manager->animationDuration = 0.5f;
    global("manager", reflect::Value(manager));
    global("from", place(rect("From", layer.get())));
    auto target = rect("To", layer.get(), {20, 20});
    target->transform().as_rect()->set_anchored_position({400, 300});
    global("to", place(target));
    // Each template becomes a Lua global under its own name, and so do its copies with "(Clone)"
    // added.
    for (const char* name : {"Coin", "Other"}) {
      auto coin = rect(name);
      coin->SetActive(false);
      global(name, place(coin));
    }
    // ones goes up with each coin that arrives, alls once per play.
    run("ones, alls = 0, 0 one = function() ones = ones + 1 end all = function() alls = alls + 1 end");
  }
  int flying(const std::string& name) const {
    int n = 0;
    // An idle copy keeps its name, so the active flag is what marks a coin in flight.
    for (const auto& child : layer->transform().children()) n += child->name() == name && child->activeSelf();
    return n;
  }
};

TEST_F(Flights, CoinsStartOneDelayApartAfterTheStartDelayAndTheLastReportsForAll) {
  run("manager:Play(0, from, to, Coin)");
  EXPECT_TRUE(logged("CoinFlyManager Error, coinNum is zero"));
  run("manager:Play(3, from, to, Coin, one, all, 4, 0, 0.5)");
  const auto pool = manager->coinPool;
  ASSERT_TRUE(pool);
  // The size comes from the argument 4 and not from the three coins asked for.
  EXPECT_EQ(pool->poolObjects.size(), 4u);
  const struct {
    int frames;  // of 50 ms, from the play
    int flying;
  } starts[] = {{11, 0}, {2, 1}, {2, 2}, {2, 3}};  // 0.55, 0.65, 0.75, 0.85 s
  // Coins start at 0.6, 0.7 and 0.8 s: the start delay of 0.5 s, then one coin delay before each,
  // the first included. The checks fall half way between those starts, so a small rounding error
  // in the clock cannot change the counts.
  for (const auto& step : starts) {
    frames(step.frames, 0.05);
    EXPECT_EQ(flying("Coin(Clone)"), step.flying) << step.frames;
  }
  // Brings the time to 1.85 s, against a latest arrival at 1.65 s.
  frames(20, 0.05);  // the last arrives by 0.8 + 0.25 + 0.6 s
  EXPECT_EQ(number("ones"), 3);
  EXPECT_EQ(number("alls"), 1);
  EXPECT_EQ(flying("Coin(Clone)"), 0);

  // Another size keeps the pool; another template, or a lost one, makes a new one.
  run("manager:Play(1, from, to, Coin, one, all, 9)");
  EXPECT_EQ(manager->coinPool, pool);
  frames(30, 0.05);
  EXPECT_EQ(number("ones"), 4);
  EXPECT_EQ(number("alls"), 2);
  // The pool size is 1 for two coins, so the new pool has to grow. There is no callback per coin,
  // only the one for the whole play.
  run("manager:Play(2, from, to, Other, nil, all, 1)");
  EXPECT_NE(manager->coinPool, pool);
  // 0.25 s is past both starts, at 0.1 and 0.2 s, and well before either coin lands.
  frames(5, 0.05);
  EXPECT_EQ(flying("Other(Clone)"), 2);
  EXPECT_EQ(flying("Coin(Clone)"), 0);
  frames(30, 0.05);
  EXPECT_EQ(number("alls"), 3);
  const auto other = manager->coinPool;
  // Destroys the template the manager remembers, which is now Other, so the next play cannot go on
  // using that pool.
  engine::DestroyImmediate(manager->coinPrefab->gameObject());
  run("manager:Play(1, from, to, Coin)");
  EXPECT_NE(manager->coinPool, other);
  run("manager:ClearPool()");
  frame();
  // ClearPool empties the pool but leaves the manager holding it, so it can still be read here.
  EXPECT_TRUE(manager->coinPool->poolObjects.empty());
}

}  // namespace
