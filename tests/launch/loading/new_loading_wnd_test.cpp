// The animated loading background on a real canvas: the fan and the cards follow injected
// accelerometer readings at most every 30 ms, and injected taps beside the widgets make one
// short-lived surprise, timed on the injected wall clock.
#include <chrono>
#include <cmath>

#include "../../ui/facade_fixture.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/layer_mask.h"
#include "engine/time/clock.h"
#include "launch/loading/c_new_loading_wnd.h"

namespace {

struct NewLoading : facade_test::Facade {
  engine::UtcClock wall;
  engine::Current<engine::UtcClock>::Scope use_wall{wall};
  reflect::Ref<engine::SceneObject> screen, cards, root, list;
  reflect::Ref<CNewLoadingWnd> wnd;

  NewLoading() {
    wall.set(engine::UtcClock::TimePoint{std::chrono::hours(24 * 365 * 50)});
    start();
    screen = tappable_screen();
    cards = child("Cards", *screen);
    for (float x : {-100.0f, 100.0f}) rect(*child("Card", *cards)).set_anchored_position({x, 0});
    root = child("Surprises", *screen);
    list = child("Templates", *screen);
    list->SetActive(false);
    for (int i = 1; i <= 3; ++i) child("jiazai_kapai_caidan" + std::to_string(i), *list);
    child("unrelated", *list);
    auto camera = world->create_object("Camera")->AddComponent<engine::Camera>();
    auto effect = world->create_object("Sparkle");
    effect->SetActive(false);

    auto holder = child("NewLoading", *screen);
    wnd = holder->AddComponent<CNewLoadingWnd>();
    wnd->m_CardsRT = reflect::Ref<engine::RectTransform>(&rect(*cards));
    wnd->m_CaiDanRoot = reflect::Ref<engine::Transform>(&root->transform());
    wnd->m_CaiDanTemplateList = reflect::Ref<engine::Transform>(&list->transform());
    wnd->m_CaiDanTeXiaoTemplate = effect;
    wnd->m_MainCamera = camera;
    wnd->m_CaiDanNum = 3;
    frame();
  }
  ~NewLoading() override { engine::Input::reset(); }

  reflect::Ref<engine::SceneObject> child(const std::string& name, engine::SceneObject& parent) {
    auto o = world->create_object(name);
    o->transform().upgrade().SetParent(&parent.transform(), false);
    return o;
  }
  static engine::RectTransform& rect(engine::SceneObject& o) { return *o.transform().as_rect(); }
  glm::vec2 card(int i) { return rect(*cards->transform().GetChild(i).object()).anchored_position(); }
  /// The fan's z angle in [-180, 180).
  float fan() const {
    const float z = std::fmod(cards->transform().local_euler().z + 540.0f, 360.0f) - 180.0f;
    return z;
  }
  /// A frame on which the card animation ticks.
  void tick() {
    wnd->m_TimeDelta = 30;
    frame();
  }
};

TEST_F(NewLoading, TheFanTurnsWithSidewaysTiltAndTheCardsJitterWithinTheirRange) {
  ASSERT_EQ(wnd->m_CardsList.size(), 2u);
  EXPECT_EQ(wnd->m_CardsPosRangeList[0], engine::Vector4(-130, -30, -30, 70));
  EXPECT_EQ(wnd->m_CaiDanTemplate.size(), 3u);

  // At rest (y reads -0.4) nothing moves, however many ticks.
  engine::Input::inject_acceleration({0, -0.4f, 0});
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_NEAR(fan(), 0, 1e-4);
  EXPECT_EQ(card(0), glm::vec2(-100, 0));

  // Sideways: 2 degrees a tick up to the bound; no tick before 30 ms have gathered.
  engine::Input::inject_acceleration({2, -0.4f, 0});
  frame();  // the reading takes effect this frame; 16 ms gathered
  EXPECT_NEAR(fan(), 0, 1e-4);
  frame();
  EXPECT_NEAR(fan(), 2, 1e-3);
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_NEAR(fan(), 10, 1e-3);
  engine::Input::inject_acceleration({-30, 5, 0});
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_NEAR(fan(), -5, 1e-3);
  for (int i = 0; i < 2; ++i) {
    EXPECT_GE(card(i).x, wnd->m_CardsPosRangeList[i].x);
    EXPECT_LE(card(i).x, wnd->m_CardsPosRangeList[i].y);
    EXPECT_GE(card(i).y, wnd->m_CardsPosRangeList[i].z);
    EXPECT_LE(card(i).y, wnd->m_CardsPosRangeList[i].w);
  }
  EXPECT_NE(card(0), glm::vec2(-100, 0));
}

TEST_F(NewLoading, ATapBesideTheWidgetsMakesOneSurpriseForItsLifetime) {
  engine::Input::inject_touch(0, engine::TouchPhase::Began, {200, 200});
  tick();
  ASSERT_EQ(root->transform().childCount(), 1);
  const auto& made = root->transform().GetChild(0);
  EXPECT_NE(made.object()->name().find("jiazai_kapai_caidan"), std::string::npos);
  EXPECT_EQ(made.object()->name().find("jiazai_kapai_caidan1"), std::string::npos);  // never the first
  EXPECT_TRUE(made.object()->activeSelf());
  EXPECT_EQ(made.local_position().z, -100);
  EXPECT_EQ(made.childCount(), 1);  // the effect

  // One at a time: a second tap while it lives makes none.
  wall.advance(std::chrono::milliseconds(2600));
  engine::Input::inject_touch(0, engine::TouchPhase::Ended, {200, 200});
  tick();
  engine::Input::inject_touch(0, engine::TouchPhase::Began, {300, 300});
  tick();
  EXPECT_EQ(root->transform().childCount(), 1);
  // Past its lifetime it goes at the next tick; only then can a tap make another.
  wall.advance(std::chrono::milliseconds(1));
  engine::Input::inject_touch(0, engine::TouchPhase::Ended, {300, 300});
  tick();
  EXPECT_EQ(root->transform().childCount(), 0);
  engine::Input::inject_touch(1, engine::TouchPhase::Began, {300, 300});
  tick();
  EXPECT_EQ(root->transform().childCount(), 0);  // not finger 0
}

TEST_F(NewLoading, ATapOnAWidgetOfTheUILayersMakesNothing) {
  auto button = child("Button", *screen);
  rect(*button).set_size_delta({200, 200});
  button->AddComponent<engine::Image>();
  for (const auto& [layer, made] : {std::pair{"UI", 0}, std::pair{"Default", 1}}) {
    button->set_layer(engine::LayerMask::NameToLayer(layer));
    engine::Input::inject_touch(0, engine::TouchPhase::Began, {640, 360});
    tick();
    EXPECT_EQ(root->transform().childCount(), made) << layer;
    engine::Input::inject_touch(0, engine::TouchPhase::Ended, {640, 360});
    tick();
  }
}

}  // namespace
