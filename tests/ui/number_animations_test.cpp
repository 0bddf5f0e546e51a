// The number animations from Lua: a digit counter made from a template, a rolling text, a money
// scroll along a curve and a counting pop-up; their values frame by frame, their ends, and a new
// count started from an end callback.
#include "engine/text/text.h"
#include "engine/tween/tween_manager.h"
#include "facade_fixture.h"
#include "support/picture.h"

namespace facade_test {
namespace {

struct NumberAnimations : Facade {
  engine::TweenManager tweens;
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};

  NumberAnimations() {
    // Digit d is 20 + d pixels wide. The counter's own image is its first digit; the inactive one
    // is not a digit at all.
    put_digit_sprites();
    content.put("assets/Res/UI/Prefab/Counter.prefab", R"({"name": "Counter", "rect": {},
      "components": [{"type": "Image"}, {"type": "NumJumpChange", "fields": {"m_SpNumArr": [)" +
                                                           sprite_list() + R"(]}}],
      "children": [{"name": "D1", "rect": {}, "components": [{"type": "Image"}]},
                   {"name": "D2", "rect": {}, "components": [{"type": "Image"}]},
                   {"name": "Off", "active": false, "rect": {}, "components": [{"type": "Image"}]}]})");
    start();
    run(R"(
      UI = Host.VUSK.UI.UIManager
      UI.LoadAssetPrefab("Assets/Res/UI/Prefab/Counter.prefab", "counter", function(o) go = o end)
    )");
    frames(10);
    auto label = engine::SceneObject::Create("Label");
    label->transform().SetParent(ui->CommonUIRoot.get(), false);
    lua().set_global("label", reflect::Value(label->AddComponent<engine::Text>()));
    run(R"(
      counter = go:GetComponent("NumJumpChange")
      seen, ended = {}, 0
      function note(n) seen[#seen + 1] = n end
      function done() ended = ended + 1 end
      -- The digits on show, "_" for a hidden image.
      function digits()
        local out = ""
        for _, image in ipairs(counter.m_ImgNumArr) do
          local on = image.gameObject.activeSelf
          if image.gameObject == go then on = image.enabled end
          out = out .. (on and tostring(math.floor(image.sprite.rect.z + 0.5) - 20) or "_")
        end
        return out
      end
    )");
  }
  ~NumberAnimations() override {
    tweens.KillAll();
    UIManager::Vello_UnLoadResourceAll("counter");
  }

  void put_digit_sprites() {
    for (int d = 0; d < 10; ++d)
      content.put("assets/Res/UI/Prefab/Num_" + std::to_string(d) + ".png", test_support::png(20 + d, 2));
  }
  static std::string sprite_list() {
    std::string list;
    for (int d = 0; d < 10; ++d)
      list += std::string(d ? ", " : "") + R"({"asset": "Assets/Res/UI/Prefab/Num_)" + std::to_string(d) +
              R"(.png", "kind": "Sprite"})";
    return list;
  }
  void steps(int n, double seconds) {
    for (int i = 0; i < n; ++i) driver.frame(seconds);
  }
  std::string text(const std::string& expression) { return run("return " + expression).at(0).as_text(); }
  bool truth(const std::string& expression) { return run("return " + expression).at(0).as_bool(); }
  double number(const std::string& expression) {
    return run("return (" + expression + ") + 0.0").at(0).as_number();
  }
  std::string seen() { return text("table.concat(seen, ' ')"); }
  std::string digits() { return text("digits()"); }
};

TEST_F(NumberAnimations, DigitsFromATemplateCountAtAnEvenSpeedReportingEachNewValue) {
  EXPECT_EQ(number("#counter.m_SpNumArr"), 10);
  EXPECT_EQ(number("#counter.m_ImgNumArr"), 3);
  EXPECT_FALSE(truth("counter.enabled"));

  // 5 to 25 in 2 s is 10 a second; frames of 0.137 s skip some values. The first shows at once,
  // and differs from the 0 a fresh counter last showed.
  run("UI.Vello_StartUpdateNum(go, 5, 25, 2, note, done)");
  EXPECT_EQ(digits(), "5__");
  EXPECT_EQ(seen(), "5");
  steps(14, 0.137);
  EXPECT_EQ(seen(), "5 6 7 9 10 11 13 14 15 17 18 20 21 22 24");
  EXPECT_EQ(digits(), "24_");
  EXPECT_EQ(number("ended"), 0);
  steps(1, 0.137);
  EXPECT_EQ(digits(), "25_");
  EXPECT_EQ(number("ended"), 1);
  EXPECT_FALSE(truth("counter.enabled"));
  steps(3, 0.137);
  EXPECT_EQ(number("ended"), 1);
  EXPECT_EQ(number("#seen"), 16);

  // Stopped after its end, it does not end twice.
  run("UI.Vello_StopNumJump(go)");
  EXPECT_EQ(number("ended"), 1);
}

TEST_F(NumberAnimations, ZeroAndNegativeNumbersShowNoDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"907", "907"}, {"0", "___"}, {"12", "12_"}, {"-42", "___"}, {"1234", "123"}, {"5", "5__"},
  };
  for (const auto& [value, expected] : cases) {
    run(std::string("UI.Vello_UpdateNumJump(go, ") + value + ")");
    EXPECT_EQ(digits(), expected) << value;
  }
  const std::pair<const char*, const char*> lists[] = {
      {"0", ""},
      {"-5", ""},
      {"7", "7"},
      {"120", "1 2 0"},
      {"9223372036854775807", "9 2 2 3 3 7 2 0 3 6 8 5 4 7 7 5 8 0 7"},
  };
  for (const auto& [value, expected] : lists) {
    const std::string list =
        text(std::string("table.concat(Host.VUSK.UI.NumJumpChange.GetNumLst(") + value + "), ' ')");
    EXPECT_EQ(list, expected) << value;
    EXPECT_EQ(number(std::string("Host.VUSK.UI.NumJumpChange.GetNumDigit(") + value + ")"),
              std::string(expected).empty() ? 0 : (std::string(expected).size() + 1) / 2)
        << value;
  }
}

TEST_F(NumberAnimations, ACountDownOrACountWithoutTimeEndsAtOnceAndItsEndMayStartAnother) {
  struct Case {
    const char* call;
    const char* digits;
  };
  const Case cases[] = {
      {"UI.Vello_StartUpdateNum(go, 30, 10, 1, note, done)", "10_"},
      {"UI.Vello_StartUpdateNum(go, 0, 42, 0, note, done)", "42_"},
  };
  double ended = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    run("seen = {}");
    run(c.call);
    // Before any frame: the end number, reported, and the end.
    EXPECT_EQ(digits(), c.digits);
    EXPECT_EQ(seen(), std::string(c.digits).substr(0, 2));
    EXPECT_EQ(number("ended"), ++ended);
    EXPECT_FALSE(truth("counter.enabled"));
  }

  // The end callback starts the next count, which runs.
  run(R"(
    seen = {}
    UI.Vello_StartUpdateNum(go, 7, 7, 1, note, function()
      done()
      UI.Vello_StartUpdateNum(go, 1, 3, 0.25, note, done)
    end)
  )");
  EXPECT_EQ(number("ended"), ++ended);
  EXPECT_TRUE(truth("counter.enabled"));
  steps(2, 0.137);
  EXPECT_EQ(digits(), "3__");
  EXPECT_EQ(seen(), "7 1 2 3");
  EXPECT_EQ(number("ended"), ++ended);

  // Execute counts the stored numbers again at the last speed, without callbacks.
  run("counter:Execute()");
  EXPECT_EQ(digits(), "1__");
  steps(2, 0.137);
  EXPECT_EQ(digits(), "3__");
  EXPECT_EQ(number("ended"), ended);

  // Started on a sleeping object, the count waits for it to wake and then ends.
  run(R"(
    sleeper = Host.Engine.SceneObject.Create("Sleeper")
    sleeper:SetActive(false)
    UI.Vello_StartUpdateNum(sleeper, 1, 3, 0.25, nil, done)
    sleeper:SetActive(true)
  )");
  steps(2, 0.137);
  EXPECT_EQ(number("ended"), ++ended);
  EXPECT_FALSE(truth("sleeper:GetComponent('NumJumpChange').enabled"));
}

TEST_F(NumberAnimations, ATextRollsThroughItsFormatAndItsEndMayPlayAgain) {
  run(R"(
    rolled = {}
    UI.Vello_DoTextNumChange(label, 0, 100, 1, "{0} coins", function()
      done()
      rolled[#rolled + 1] = label.text
      UI.Vello_DoTextNumChange(label, 100, 200, 0.5, "{0} coins", done)
    end)
    jump = label.gameObject:GetComponent("KAGUNumJump")
  )");
  steps(4, 0.125);
  EXPECT_EQ(text("label.text"), "50 coins");
  EXPECT_EQ(number("jump.elapseTime"), 0.5);
  steps(4, 0.125);
  EXPECT_EQ(text("rolled[1]"), "100 coins");
  EXPECT_EQ(number("ended"), 1);
  // The new roll, played from inside the end, goes on.
  EXPECT_TRUE(truth("jump.enabled"));
  EXPECT_EQ(number("jump.endNum"), 200);
  steps(2, 0.125);
  EXPECT_EQ(text("label.text"), "150 coins");
  steps(2, 0.125);
  EXPECT_EQ(text("label.text"), "200 coins");
  EXPECT_EQ(number("ended"), 2);
  EXPECT_FALSE(truth("jump.enabled"));
  EXPECT_EQ(number("jump.endNum"), 0);  // cleared as by Reset

  // No time: the end at the next frame, as a normal end; a broken format shows the number bare.
  run(R"(UI.Vello_DoTextNumChange(label, 7, 9, 0, "{1} coins", done))");
  EXPECT_TRUE(truth("jump.enabled"));
  steps(1, 0.125);
  EXPECT_EQ(text("label.text"), "9");
  EXPECT_EQ(number("ended"), 3);
  EXPECT_FALSE(truth("jump.enabled"));

  // Played on a sleeping object, the roll waits for it to wake and then runs to its end.
  run(R"(
    sleeper = Host.Engine.SceneObject.Create("Sleeper")
    sleeper:SetActive(false)
    sleepy = sleeper:AddComponent("Text")
    UI.Vello_DoTextNumChange(sleepy, 1, 3, 0.25, nil, done)
    sleeper:SetActive(true)
  )");
  steps(2, 0.125);
  EXPECT_EQ(text("sleepy.text"), "3");
  EXPECT_EQ(number("ended"), 4);
}

TEST_F(NumberAnimations, AScrollRisesAlongItsCurveAndFormatsMoneyThroughTheScripts) {
  run(R"(
    scroll = label.gameObject:AddComponent("NumberScroll")
    scroll:StartScroll(0, 1000, 1)
  )");
  for (int i = 1; i <= 7; ++i) {
    steps(1, 0.125);
    EXPECT_NEAR(number("tonumber(label.text)"), 125 * i, 1) << i;
  }
  steps(1, 0.125);
  EXPECT_EQ(text("label.text"), "1000");
  EXPECT_TRUE(truth("scroll.mIsScrolling"));  // the end shows once more, in the next frame
  steps(1, 0.125);
  EXPECT_FALSE(truth("scroll.mIsScrolling"));
  EXPECT_EQ(text("label.text"), "1000");

  // A curve past its ends stays within the amounts.
  run(R"(
    scroll.AniCurve = Host.Engine.AnimationCurve.Linear(0, 0, 0.5, 2)
    scroll:StartScroll(100, 300, 1)
  )");
  steps(4, 0.125);
  EXPECT_EQ(text("label.text"), "300");

  const std::pair<const char*, const char*> cases[] = {
      {"nil", "1234"},
      {R"(function(n) return "$" .. n end)", "$1234"},
      {"function(n) end", "1234"},
      {R"(function(n) error("broken") end)", "1234"},
  };
  for (const auto& [function, expected] : cases) {
    run(std::string("GetMoneyAfterFormatStr = ") + function);
    EXPECT_EQ(text("scroll:GetMoneyAfterFormatStr(1234)"), expected) << function;
  }
  run("scroll.FormatMoneyString = false");
  EXPECT_EQ(text("scroll:GetMoneyAfterFormatStr(1234)"), "1234");

  // Without a text it stops at once.
  run(R"(
    bare = go:AddComponent("NumberScroll")
    bare:StartScroll(0, 10, 1)
  )");
  steps(1, 0.125);
  EXPECT_FALSE(truth("bare.mIsScrolling"));
}

TEST_F(NumberAnimations, APopUpShowsEachValueRisingAndFadingThenCallsTheScript) {
  run(R"(
    label.transform.localPosition = Host.Engine.Vector3(4, 10, 5)
    effect = label.gameObject:AddComponent("NumAddEffect")
  )");
  struct Case {
    const char* start;
    const char* add;
    const char* texts;
  };
  const Case cases[] = {{"3", "2", "+3 +4 +5"}, {"0", "-2", "0 -1 -2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts);
    run(std::string("ended = 0 effect:Play(label.gameObject, ") + c.start + ", " + c.add + ", done)");
    std::string texts = text("label.text");
    double highest = 0, faintest = 1;
    for (int i = 0; i < 20; ++i) {
      highest = std::max(highest, number("label.transform.localPosition.y"));
      faintest = std::min(faintest, number("label.color.a"));
      const std::string before = text("label.text");
      steps(1, 0.016);
      EXPECT_LE(number("label.transform.localPosition.y"), 10 + 71 + 1e-3);
      if (text("label.text") == before) continue;
      // The value before rose nearly all of its 71 units and faded nearly out within 0.067 s.
      EXPECT_GT(highest, 10 + 60);
      EXPECT_LT(faintest, 0.15);
      texts += " " + text("label.text");
      highest = 0;
      faintest = 1;
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(number("ended"), 1);
    // Back home, at full opacity, with z put to 0.
    EXPECT_NEAR(number("label.transform.localPosition.y"), 10, 1e-4);
    EXPECT_NEAR(number("label.transform.localPosition.z"), 0, 1e-4);
    EXPECT_NEAR(number("label.color.a"), 1, 1e-4);
  }

  // An add of 0 starts nothing; a new play drops the running one without its function.
  run(R"(
    ended = 0
    label.text = "x"
    effect:Play(label.gameObject, 5, 0, done)
  )");
  steps(10, 0.016);
  EXPECT_EQ(text("label.text"), "x");
  run(R"(
    effect:Play(label.gameObject, 1, 5, done)
    effect:Play(label.gameObject, 9, 1, function() ended = ended + 10 end)
  )");
  steps(20, 0.016);
  EXPECT_EQ(text("label.text"), "+10");
  EXPECT_EQ(number("ended"), 10);
}

}  // namespace
}  // namespace facade_test
