// Polled input as scripts read it: touches, the mouse as finger 0, keys, text and the sensors, over
// injected events and frames.
#include "engine/input/input.h"

#include "input_fixture.h"

namespace input_test {
namespace {

class PolledInput : public InputScene {
 protected:
  PolledInput() {
    // The phases table starts at index 0 and its unnamed entries follow from 1, which makes the
    // index equal to the phase number InjectTouch takes. Both functions return plain text, so a
    // whole frame's state is compared at once.
    lua(R"lua(
      local phases = {[0] = "Began", "Moved", "Stationary", "Ended", "Canceled"}
      function touches()
        local parts = {}
        for i = 0, I.touchCount - 1 do
          local t = I.GetTouch(i)
          parts[#parts + 1] = string.format("%d %s (%g,%g) d(%g,%g)", t.fingerId, phases[t.phase],
            t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y)
        end
        return table.concat(parts, "; ")
      end
      function buttons()
        local m = I.mousePosition
        local text = string.format("m(%g,%g)", m.x, m.y)
        for b = 0, 1 do
          if I.GetMouseButtonDown(b) then text = text .. " down" .. b end
          if I.GetMouseButton(b) then text = text .. " held" .. b end
          if I.GetMouseButtonUp(b) then text = text .. " up" .. b end
        end
        return text
      end
    )lua");
  }
};

struct Step {
  const char* inject;
  // The state expected after one frame. The mouse test puts the buttons text here as well, behind
  // a bar when there is a touch.
  const char* touches;
};

TEST_F(PolledInput, InjectedTouchesGoThroughTheirPhasesFrameByFrame) {
  // The steps build on each other, as a finger stays down until a later step lifts it. Two moves
  // in one frame merge into one: from (100,200) by way of (104,201) to (110,205) gives d(10,5),
  // measured from the last frame's position. An ended or canceled touch is reported for one frame
  // and then gone.
  const Step steps[] = {
      {"I.InjectTouch(3, 0, 100, 200)", "3 Began (100,200) d(0,0)"},
      {"I.InjectTouch(3, 1, 104, 201) I.InjectTouch(3, 1, 110, 205)", "3 Moved (110,205) d(10,5)"},
      {"", "3 Stationary (110,205) d(0,0)"},
      {"I.InjectTouch(5, 0, 1, 2) I.InjectTouch(3, 3, 120, 205)",
       "3 Ended (120,205) d(10,0); 5 Began (1,2) d(0,0)"},
      {"", "5 Stationary (1,2) d(0,0)"},
      {"I.InjectTouch(5, 4, 1, 2)", "5 Canceled (1,2) d(0,0)"},
      {"", ""},
      // A press and its release between two frames are seen one after the other.
      {"I.InjectTouch(4, 0, 5, 5) I.InjectTouch(4, 3, 6, 5)", "4 Began (5,5) d(0,0)"},
      {"", "4 Ended (6,5) d(1,0)"},
      {"", ""},
      // Moves of an unknown finger and releases of an absent one are ignored.
      {"I.InjectTouch(9, 1, 5, 5) I.InjectTouch(8, 3, 5, 5)", ""},
  };
  for (const auto& step : steps) {
    lua(step.inject);
    frames();
    EXPECT_EQ(lua_text("return touches()"), step.touches) << step.inject;
  }
}

TEST_F(PolledInput, ATouchKnowsTheTimeSinceItLastChangedAndThePointerFollowsTheFinger) {
  lua("I.InjectTouch(1, 0, 10, 10)");
  frames();
  frames(2);  // stationary for two frames
  lua("I.InjectTouch(1, 1, 30, 40)");
  frames();
  auto r = lua(
      "local t = I.GetTouch(0) return t.deltaTime, I.mousePosition.x, I.mousePosition.y, t.rawPosition.x");
  // The press frame, two still frames and then the move: three steps of 0.1 since the touch last
  // changed.
  EXPECT_NEAR(r[0].as_number(), 0.3, 1e-4);
  EXPECT_EQ(r[1].as_number(), 30);
  EXPECT_EQ(r[2].as_number(), 40);
  // The raw position stays where the finger went down, while the pointer has moved on to (30,40).
  EXPECT_EQ(r[3].as_number(), 10);
}

TEST_F(PolledInput, QuickTapsNearTheLastOneCountUp) {
  lua("counts = {}");
  // Presses follow each other by 0.2 seconds, so distance alone decides here: (12,11) is near
  // (10,10) and counts 2, (200,10) is far off and starts again at 1, and (201,10) counts 2.
  for (const char* at : {"10, 10", "12, 11", "200, 10", "201, 10"}) {
    lua(std::string("I.InjectTouch(1, 0, ") + at + ")");
    frames();
    lua("counts[#counts + 1] = I.GetTouch(0).tapCount");
    lua(std::string("I.InjectTouch(1, 3, ") + at + ")");
    frames();
  }
  // Puts 0.7 seconds between the last two presses, so the count restarts although the finger
  // returns to the same spot.
  frames(5);
  lua("I.InjectTouch(1, 0, 201, 10)");
  frames();
  lua("counts[#counts + 1] = I.GetTouch(0).tapCount");
  EXPECT_EQ(lua_text("return table.concat(counts, ' ')"), "1 2 1 2 1");
}

TEST_F(PolledInput, AHeldLeftButtonIsFingerZero) {
  // Only the left button makes a touch; the right one shows in the buttons text alone. When a
  // release has to wait, later events wait behind it: the move to (3,3) is not seen in the press
  // frame, and the next frame ends the touch at (1,1) while the mouse is already at (3,3).
  const Step steps[] = {
      {"I.InjectMouseMove(50, 60)", "m(50,60)"},
      {"I.InjectMouseButton(0, true, 50, 60)", "0 Began (50,60) d(0,0) | m(50,60) down0 held0"},
      {"I.InjectMouseMove(70, 60)", "0 Moved (70,60) d(20,0) | m(70,60) held0"},
      {"I.InjectMouseButton(1, true, 70, 60)", "0 Stationary (70,60) d(0,0) | m(70,60) held0 down1 held1"},
      {"I.InjectMouseButton(0, false, 75, 61)", "0 Ended (75,61) d(5,1) | m(75,61) up0 held1"},
      {"I.InjectMouseButton(1, false, 75, 61)", "m(75,61) up1"},
      // Press and release within one frame: the release waits for the next.
      {"I.InjectMouseButton(0, true, 1, 1) I.InjectMouseButton(0, false, 1, 1) I.InjectMouseMove(3, 3)",
       "0 Began (1,1) d(0,0) | m(1,1) down0 held0"},
      {"", "0 Ended (1,1) d(0,0) | m(3,3) up0"},
      {"", "m(3,3)"},
  };
  for (const auto& step : steps) {
    lua(step.inject);
    frames();
    const std::string t = lua_text("return touches()"), b = lua_text("return buttons()");
    EXPECT_EQ(t.empty() ? b : t + " | " + b, step.touches) << step.inject;
  }
  EXPECT_TRUE(lua("return I.mousePresent")[0].as_bool());
}

TEST_F(PolledInput, AKeyDownIsReadByEveryReaderOfItsFrameAndGoneTheNext) {
  auto a = world.create_object("A")->AddComponent<engine::Component>();
  auto b = world.create_object("B")->AddComponent<engine::Component>();
  state.set_global("a", reflect::Value(a));
  state.set_global("b", reflect::Value(b));
  // Starting a coroutine runs it up to its first yield, which logs an entry at once. Clearing seen
  // after both starts removes those entries, so the list begins with frame 1.
  lua(R"lua(
    seen = {}
    local K = Host.Engine.KeyCode
    local function reader(name)
      return bridge.step(function()
        while true do
          local f = Host.Engine.Time.frameCount
          local text = (I.GetKeyDown(K.Escape) and "down" or "") .. (I.GetKey(K.Escape) and "held" or "") ..
                       (I.GetKeyUp(K.Escape) and "up" or "") .. (I.anyKeyDown and "!" or "")
          seen[#seen + 1] = name .. f .. ":" .. text
          coroutine.yield()
        end
      end)
    end
    a:StartCoroutine(reader("a"))
    b:StartCoroutine(reader("b"))
    seen = {}
    I.InjectKey(27, true)
  )lua");
  frames();
  lua("I.InjectKey(27, false) I.InjectKey(278, true) I.InjectKey(278, false)");
  frames(3);
  // In frame 2 Escape goes up, and the exclamation mark comes from key 278 going down. That key's
  // release waits for frame 3, where nothing shows because the readers ask about Escape only. Both
  // readers see the same in every frame: reading a key does not use it up.
  EXPECT_EQ(lua_text("return table.concat(seen, ' ')"),
            "a1:downheld! b1:downheld! a2:up! b2:up! a3: b3: a4: b4:");
  // The numbers behind the script names are those InjectKey takes, so 278 above is Home and 13 is
  // Return.
  auto codes =
      lua("local K = Host.Engine.KeyCode return K.Home, K.F2, K.KeypadEnter, K.Space, K.Return, K.A");
  EXPECT_EQ(codes[0].as_int(), 278);
  EXPECT_EQ(codes[1].as_int(), 283);
  EXPECT_EQ(codes[2].as_int(), 271);
  EXPECT_EQ(codes[3].as_int(), 32);
  EXPECT_EQ(codes[4].as_int(), 13);
  EXPECT_EQ(codes[5].as_int(), 97);
}

TEST_F(PolledInput, TheHomeKeyPressedAndReleasedInOneFrameIsDownOneFrameAndUpTheNext) {
  lua("I.InjectKey(278, true) I.InjectKey(278, false)");
  frames();
  // The release is held back a frame; if both were applied together, a script polling once per
  // frame would miss that the key was held.
  EXPECT_EQ(lua_text("return tostring(I.GetKeyDown(278)) .. tostring(I.GetKeyUp(278))"), "truefalse");
  frames();
  EXPECT_EQ(lua_text("return tostring(I.GetKeyDown(278)) .. tostring(I.GetKeyUp(278))"), "falsetrue");
}

TEST_F(PolledInput, TypedTextLastsOneFrame) {
  // Text and the Backspace key share one queue, so the backspace character lands between the two
  // strings as injected. The doubled backslash leaves the escape to the script, which turns U+4E2D
  // into the three UTF-8 bytes expected below.
  lua("I.InjectText('ab') I.InjectKey(Host.Engine.KeyCode.Backspace, true) I.InjectText('\\u{4E2D}')");
  frames();
  EXPECT_EQ(lua_text("return I.inputString"), "ab\b\xE4\xB8\xAD");
  frames();
  EXPECT_EQ(lua_text("return I.inputString"), "");
}

TEST_F(PolledInput, AccelerationRestsAtItsSettingUntilAReadingIsInjected) {
  auto r = lua("local a = I.acceleration return a.x, a.y");
  EXPECT_EQ(r[0].as_number(), 0);
  EXPECT_NEAR(r[1].as_number(), -0.4, 1e-6);
  // A zero vector is a reading like any other. Were it taken for no reading, y would still be
  // -0.4.
  lua("I.InjectAcceleration(Host.Engine.Vector3(0, 0, 0))");
  r = lua("local a = I.acceleration return a.x, a.y, a.z");
  EXPECT_EQ(r[1].as_number(), 0);
  lua("I.gyro.enabled = true I.gyro.updateInterval = 0.05");
  r = lua("return I.gyro.enabled, I.gyro.updateInterval");
  EXPECT_TRUE(r[0].as_bool());
  EXPECT_NEAR(r[1].as_number(), 0.05, 1e-6);
}

TEST_F(PolledInput, BadIndexesAndButtonsAreScriptErrors) {
  // Each call fails for its own reason: no touch is down, so index 0 is out of range; button 3 is
  // not accepted; and phase 7 lies beyond the last phase, 4. The script error reaches the test as
  // base::Failure.
  for (const char* code : {"I.GetTouch(0)", "I.GetMouseButton(3)", "I.InjectTouch(1, 7, 0, 0)"}) {
    EXPECT_THROW(lua(code), base::Failure) << code;
  }
}

}  // namespace
}  // namespace input_test
