// Timed events of an effect template: each fires once, in the frame that reaches its moment, through
// the scripts' OnGeneralEffectFxEvent; string parameters set by index from Lua.
#include "fx/parts/effect_fx_event.h"

#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"
#include "parts_fixture.h"

namespace {

// The copy is made while inactive, so a test chooses the moment of the first showing. The Lua slot
// appends "name:parameter" to `heard`, so one joined text shows which events fired, how often and
// in what order.
struct TimedEvents : parts_test::PartsFixture {
  reflect::Ref<EffectFxEvent> events;

  TimedEvents() {
    // As a template authors it; the copy starts hidden.
    const auto authored = engine::load_template(R"({"name": "Burst", "active": false, "components": [
      {"type": "EffectFxEvent", "fields": {"duration": 2, "customEvents": [
        {"functionName": "OnHit", "time": 0, "stringParameter": "first"},
        {"functionName": "OnHalf", "time": 0.5, "stringParameter": "half"},
        {"functionName": "", "time": 0.2, "stringParameter": "nameless"}]}}]})");
    events = engine::Instantiate(*authored)->GetComponent<EffectFxEvent>();
    EXPECT_EQ(events->duration, 2);
    run(R"(
      heard = {}
      Host.VUSK.Engine.Common.LumoManager.notifyCallback.OnGeneralEffectFxEvent = function(name, parameter)
        heard[#heard + 1] = name .. ":" .. parameter
      end
    )");
  }
  std::string heard() { return text("table.concat(heard, ',')"); }
  void show(bool active) {
    events->gameObject()->SetActive(active);
    run("heard = {}");
  }
};

TEST_F(TimedEvents, EachFiresOnceInTheFrameThatReachesItsMomentFromStartAtZeroOrLater) {
  for (const double start_after : {0.0, 1.0}) {
    SCOPED_TRACE(start_after);
    // Four hidden frames pass before the second showing. The first pass has already used 1.875 s,
    // so this one starts at 2.875 s on the clock, and moments must count from the showing. Steps
    // of 0.25 and 0.125 are exact in binary, so 0.5 is reached without rounding.
    for (double waited = 0; waited < start_after; waited += 0.25) frame(0.25);
    show(true);
    EXPECT_EQ(heard(), "") << "nothing inside the enabling call";
    frame(0.125);
    EXPECT_EQ(heard(), "OnHit:first") << "an event at 0 fires in the first frame";
    frame(0.25);
    EXPECT_EQ(heard(), "OnHit:first");
    frame(0.125);  // 0.5 s after the start
    EXPECT_EQ(heard(), "OnHit:first,OnHalf:half");
    // Ten frames more make 1.75 s since the start, still below the duration of 2.
    for (int i = 0; i < 10; ++i) frame(0.125);
    EXPECT_EQ(heard(), "OnHit:first,OnHalf:half") << "once each, and never without a name";
    show(false);
    EXPECT_FALSE(events->_isStart);
    frame(0.125);
  }
}

TEST_F(TimedEvents, HiddenBeforeItsMomentAnEventWaitsForTheNextShowing) {
  show(true);
  frame(0.25);
  show(false);
  // The event at 0.5 comes due on the clock during this hidden second but must not fire. The next
  // showing starts at 0.25 + 1 = 1.25 s, so it fires at 1.75 s.
  for (int i = 0; i < 4; ++i) frame(0.25);
  show(true);
  EXPECT_EQ(events->_startPlayTime, 1.25f);
  frame(0.25);
  EXPECT_EQ(heard(), "OnHit:first");
  frame(0.25);
  EXPECT_EQ(heard(), "OnHit:first,OnHalf:half");
}

// The index counts from zero: 1 changes "half". Without an index every entry changes, and without
// a text as well they all become empty. Indices 3, 5 and -2 lie outside the list of three and
// change nothing.
TEST_F(TimedEvents, StringParametersChangeForAllOneOrNoneByIndex) {
  const struct {
    const char* call;
    const char* expected;
  } cases[] = {
      {"fx:SetStringParameter('x', 1)", "first,x,nameless"},
      {"fx:SetStringParameter('all')", "all,all,all"},
      {"fx:SetStringParameter('y', 5)", "first,half,nameless"},
      {"fx:SetStringParameter('y', 3)", "first,half,nameless"},
      {"fx:SetStringParameter('y', -2)", "first,half,nameless"},
      {"fx:SetStringParameter()", ",,"},
  };
  VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global("fx", reflect::Value(events));
  for (const auto& c : cases) {
    // The calls write into the list, so it is rebuilt for each case; otherwise "all" would still
    // be there in the next one.
    events->customEvents = {{"OnHit", 0, "first"}, {"OnHalf", 0.5f, "half"}, {"", 0.2f, "nameless"}};
    run(c.call);
    const auto& list = events->customEvents;
    const std::string parameters =
        list[0].stringParameter + "," + list[1].stringParameter + "," + list[2].stringParameter;
    EXPECT_EQ(parameters, c.expected) << c.call;
  }
}

}  // namespace
