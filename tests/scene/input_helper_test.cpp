// The shared touch list and the touches made from mouse buttons, on real injected input.
#include <gtest/gtest.h>

#include <optional>

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "scene/input/input_helper.h"

// Forwards to InputHelper::FakeTouchByMouse, so a test can advance one button's touch by one step
// after each frame and look at the returned phase.
struct InputHelperAccess {
  static std::optional<engine::Touch> step(int32_t button) { return InputHelper::FakeTouchByMouse(button); }
};

namespace {

using engine::TouchPhase;

// Members build on one another in declaration order: time reads the clock and the scope makes that
// time current before the world exists. Destruction runs in reverse, so keep the order.
struct MouseTouches : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  engine::World world{"MouseTouches"};

  MouseTouches() { engine::Input::reset(); }
  ~MouseTouches() override {
    // The fake touches belong to InputHelper itself, not to the fixture. Clearing each index here
    // keeps a test that stops early at an ASSERT from passing a held button on to the next one.
    for (int button = 0; button < InputHelper::MAX_FAKE_TOUCH_BY_MOUSE; ++button)
      InputHelper::ClearFakeTouchByMouseIdx(button);
    engine::Input::reset();
  }
  // Moves the clock and the world by the same 0.02. The tests inject input first and then call
  // this before they read it.
  void frame() {
    clock.advance(0.02);
    world.frame(0.02);
  }
};

TEST_F(MouseTouches, TheListHoldsTheDevicesTouchesInOrderAndIsShared) {
  engine::Input::inject_touch(3, TouchPhase::Began, {1, 2});
  engine::Input::inject_touch(1, TouchPhase::Began, {3, 4});
  frame();
  std::vector<engine::Touch>& list = InputHelper::GetTouches();
  // The read returns the shared vector itself, so a reference kept from an earlier call sees its
  // contents change on the next read.
  EXPECT_EQ(&list, &InputHelper::TouchList);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].fingerId, engine::Input::GetTouch(0).fingerId);
  EXPECT_EQ(list[1].fingerId, engine::Input::GetTouch(1).fingerId);
  engine::Input::inject_touch(3, TouchPhase::Ended, {1, 2});
  engine::Input::inject_touch(1, TouchPhase::Ended, {3, 4});
  frame();
  frame();
  EXPECT_TRUE(InputHelper::GetTouches().empty()) << "each read starts the list afresh";
  // A right button is no touch of the device's.
  engine::Input::inject_mouse_button(1, true, {5, 5});
  frame();
  EXPECT_TRUE(InputHelper::GetTouches().empty());
}

TEST_F(MouseTouches, ButtonsBecomeTouchesOfTheirOwnFingers) {
  EXPECT_FALSE(InputHelper::GetFakeTouchByMouseIdx(3));
  engine::Input::inject_mouse_button(1, true, {10, 20});
  frame();
  auto right = InputHelperAccess::step(1);
  ASSERT_TRUE(right);
  EXPECT_EQ(right->phase, TouchPhase::Began);
  EXPECT_EQ(right->fingerId, 0);
  // A press starts with no movement, even though the pointer arrives at (10, 20) with it.
  EXPECT_EQ(right->deltaPosition, engine::Vector2(0, 0));
  engine::Input::inject_mouse_button(2, true, {10, 20});
  frame();
  EXPECT_EQ(InputHelperAccess::step(2)->fingerId, 1) << "the second button held gets the next id";
  engine::Input::inject_mouse_move({40, 60});
  frame();
  right = InputHelperAccess::step(1);
  EXPECT_EQ(right->phase, TouchPhase::Moved);
  // The delta is the new position less the one at the previous step: (40, 60) - (10, 20) = (30,
  // 40).
  EXPECT_EQ(right->deltaPosition, engine::Vector2(30, 40));
  engine::Input::inject_mouse_button(1, false, {40, 60});
  frame();
  EXPECT_EQ(InputHelperAccess::step(1)->phase, TouchPhase::Ended);
  frame();
  EXPECT_FALSE(InputHelperAccess::step(1)) << "a button neither pressed, held nor released drops its touch";
  // Button 1 had id 0 before its touch was dropped. Button 2's touch still exists, so the new one
  // gets 1.
  EXPECT_EQ(InputHelper::GetFakeTouchByMouseIdx(1)->fingerId, 1) << "made anew, beside button 2's";
  InputHelper::ClearFakeTouchByMouseIdx(1);
  InputHelper::ClearFakeTouchByMouseIdx(2);
}

}  // namespace
