// The buttons under pointer events and the injected clock: the four extra events from Lua and the
// conditions that hold them back, drags for the scripts' drag manager, state materials, the press
// bounce and the toggle's shrink.
#include "ui/widgets/buttons.h"
#include "../../fx/parts/parts_fixture.h"
#include "engine/canvas/image.h"
#include "engine/input/event_data.h"
#include "engine/scene/rect_transform.h"

namespace {

using engine::PointerButton;
using engine::PointerEventData;
using VUSK::UI::ButtonEx;

struct Buttons : parts_test::PartsFixture {
  // The drag bindings are static and would outlive the test. Dropping them here, before the base
  // fixture is torn down, keeps the next test from calling this one's Lua functions.
  ~Buttons() override { ButtonEx::DisposeLuaFunc(); }
  template <class T>
  reflect::Ref<T> make(const char* name) {
    auto o = world.create_object(name);
    o->transform().upgrade();
    auto image = o->AddComponent<engine::Image>();
    auto b = o->AddComponent<T>();
    b->m_TargetGraphic = image;
    return b;
  }
  // Only the button is filled in. The tests hand the event straight to the handlers, so no event
  // system decides what reaches a button.
  static reflect::Ref<PointerEventData> event(PointerButton button = PointerButton::Left) {
    auto e = reflect::make<PointerEventData>();
    e->button = button;
    return e;
  }
  void global(const char* name, reflect::Value value) {
    VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global(name, std::move(value));
  }
};

TEST_F(Buttons, TheExtraEventsComeForLeftPressesOnActiveInteractableButtonsOnly) {
  auto first = make<ButtonEx>("First");
  auto button = make<ButtonEx>("Play");
  // Ids count up by one per button made; First exists only for this comparison.
  EXPECT_EQ(button->id, first->id + 1);
  global("b", reflect::Value(button));
  run(R"(
    heard = {}
    b.onClickDown:AddListener(function() heard[#heard + 1] = "down" end)
    b.onClickNew:AddListener(function() heard[#heard + 1] = "click" end)
    b.onClickUp:AddListener(function() heard[#heard + 1] = "up" end)
    b.onPointExit:AddListener(function() heard[#heard + 1] = "exit" end)
    b.onClick:AddListener(function() heard[#heard + 1] = "base" end)
  )");
  const auto press = [&](PointerButton which) {
    auto e = event(which);
    button->OnPointerDown(*e);
    button->OnPointerUp(*e);
    button->OnPointerClick(*e);
    button->OnPointerExit(*e);
  };
  press(PointerButton::Left);
  // The order of the handlers is set by press; what the button adds is that onClick runs before
  // onClickNew within one click, though its listener was added last.
  EXPECT_EQ(text("table.concat(heard, ' ')"), "down up base click exit");
  run("heard = {}");
  // Each of the three presses misses one condition: the right button, then not interactable, then
  // not enabled. Interactable is put back before the last, so that one is held back by enabled
  // alone.
  press(PointerButton::Right);
  button->set_interactable(false);
  press(PointerButton::Left);
  button->set_interactable(true);
  button->set_enabled(false);
  press(PointerButton::Left);
  EXPECT_EQ(text("table.concat(heard, ' ')"), "");
}

TEST_F(Buttons, DragsReachTheDragManagerFromDragIdOneWithTheBindingsKeptUntilDisposed) {
  auto button = make<ButtonEx>("Card");
  run(R"(
    calls = {}
    g_ClientDragMgr = {name = "mgr"}
    function g_ClientDragMgr.OnBeginDrag(mgr, dragId, id, e, go)
      calls[#calls + 1] = "begin " .. mgr.name .. " " .. dragId .. " " .. id .. " " .. go.name
    end
    function g_ClientDragMgr.OnDrag(mgr, dragId, id, e) calls[#calls + 1] = "drag " .. dragId end
    function g_ClientDragMgr.OnEndDrag(mgr, dragId, id, e, go) calls[#calls + 1] = "end " .. go.name end
  )");
  auto e = event();
  button->OnBeginDrag(*e);  // not bound yet
  ButtonEx::RegisterLuaFunction();
  button->OnBeginDrag(*e);  // dragId 0
  EXPECT_EQ(text("table.concat(calls, ',')"), "");
  button->dragId = 3;
  // The function is swapped in the manager's table while bound. The drag below still logs drag 3,
  // so the button calls the function it took at registration; only disposing and registering again
  // picks up the new one.
  run("g_ClientDragMgr.OnDrag = function() calls[#calls + 1] = 'replaced' end");
  ButtonEx::RegisterLuaFunction();  // keeps the first bindings
  button->OnBeginDrag(*e);
  button->OnDrag(*e);
  button->OnEndDrag(*e);
  EXPECT_EQ(text("table.concat(calls, ',')"),
            "begin mgr 3 " + std::to_string(button->id) + " Card,drag 3,end Card");
  ButtonEx::DisposeLuaFunc();
  ButtonEx::RegisterLuaFunction();
  button->OnDrag(*e);
  EXPECT_EQ(text("calls[#calls]"), "replaced");
}

TEST_F(Buttons, StateMaterialsGoOnTheTargetGraphicAndAnUnsetOneKeepsTheLast) {
  auto button = make<ButtonEx>("Styled");
  // Only the pressed and the disabled state get a material, so entering and leaving pass through
  // states with none set.
  auto pressed = reflect::make<engine::Material>(std::string("Pressed"));
  auto disabled = reflect::make<engine::Material>(std::string("Disabled"));
  button->PointerPressedMat = pressed;
  button->PointerDisableMat = disabled;
  const auto stock = button->targetGraphic()->material();
  auto e = event();
  button->OnPointerEnter(*e);  // highlighted has none
  EXPECT_EQ(button->targetGraphic()->material(), stock);
  button->OnPointerDown(*e);
  EXPECT_EQ(button->targetGraphic()->material(), pressed);
  button->OnPointerUp(*e);
  button->OnPointerExit(*e);
  EXPECT_EQ(button->targetGraphic()->material(), pressed);  // normal has none either
  button->set_interactable(false);
  EXPECT_EQ(button->targetGraphic()->material(), disabled);
  button->set_interactable(true);  // back to a state without a material: the last one stays
  EXPECT_EQ(button->targetGraphic()->material(), disabled);
}

TEST_F(Buttons, ThePressBouncesAfterOneFrameAndTheToggleShrinksToItsPressScale) {
  auto button = make<ScaleButton>("Bouncy");
  button->InitDefaultCurve();
  auto e = event();
  button->OnPointerDown(*e);
  frame(0.05);
  EXPECT_EQ(button->transform().local_scale(), glm::vec3(1));  // waits one frame
  // Twelve frames of 0.05 s cover 0.6 s of the bounce. The extremes are sampled at frame steps and
  // can miss the curve's peaks, hence the tolerance of 0.02.
  float smallest = 1, largest = 1;
  for (int i = 0; i < 12; ++i) {
    frame(0.05);
    smallest = std::min(smallest, button->transform().local_scale().x);
    largest = std::max(largest, button->transform().local_scale().x);
  }
  EXPECT_NEAR(smallest, 0.9f, 0.02f);  // about 90 % by the middle
  EXPECT_NEAR(largest, 1.04f, 0.02f);  // about 104 % at 0.71
  EXPECT_NEAR(button->transform().local_scale().x, 1, 0.02f);
  // Without a duration there is no bounce. The scale is set to exactly 1 first, as the bounce
  // above only ended within 0.02 of it.
  button->Duration = 0;
  button->transform().set_local_scale({1, 1, 1});
  button->OnPointerDown(*e);
  for (int i = 0; i < 4; ++i) frame(0.05);
  EXPECT_EQ(button->transform().local_scale(), glm::vec3(1));

  auto toggle_object = world.create_object("Switch");
  // Starting from 2 shows that the toggle returns to its own earlier scale and not to 1.
  toggle_object->transform().set_local_scale({2, 2, 2});
  auto toggle = toggle_object->AddComponent<ScaleToggle>();
  toggle->OnPointerDown(*e);
  frame(0.25);
  // The step is measured along the diagonal of all three axes: 0.375 in a quarter second is about
  // 0.217 per axis. The whole way, 1.1 per axis, is about 1.905 long, so at that pace six frames
  // cover it; nine are run each way.
  EXPECT_NEAR(glm::length(toggle_object->transform().local_scale() - glm::vec3(2)), 0.375f, 1e-4);
  for (int i = 0; i < 8; ++i) frame(0.25);
  EXPECT_EQ(toggle_object->transform().local_scale(), glm::vec3(0.9f));
  EXPECT_FALSE(toggle->m_Enabled);
  toggle->OnPointerUp(*e);
  for (int i = 0; i < 9; ++i) frame(0.25);
  EXPECT_EQ(toggle_object->transform().local_scale(), glm::vec3(2));
}

}  // namespace
