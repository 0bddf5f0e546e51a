// The script-facing contract of the bridge, exercised from scripts.
#include <gtest/gtest.h>

#include <thread>

#include "bridge_fixture.h"
#include "script/state.h"

namespace {

// gtest builds a new fixture for each test, so script globals do not carry over. Static data such
// as Widget::s_count belongs to the process and does.
class Bridge : public ::testing::Test {
 protected:
  reflect::ValueList run(const std::string& code) { return state.run(code); }
  // Returns a fixed text when the code runs through, so a search for the expected message then
  // fails instead of passing by accident. Exceptions other than base::Failure go on to gtest.
  std::string error_of(const std::string& code) {
    try {
      state.run(code);
    } catch (const base::Failure& failure) {
      return failure.what();
    }
    return "(no error)";
  }
  script::ScriptState state;
};

TEST_F(Bridge, ConstructsAndReachesClassesByNamespaceAndShortName) {
  auto r = run(R"(
    local a = Host.probe.Widget()
    local b = Host.probe.Widget("named")
    return a.name, b.name, Host.Widget == Host.probe.Widget, Host.probe.Mood.Angry
  )");
  EXPECT_EQ(r[0].as_text(), "widget");
  EXPECT_EQ(r[1].as_text(), "named");
  // Both paths must lead to the same class table, not to two equal ones.
  EXPECT_TRUE(r[2].as_bool());
  EXPECT_EQ(r[3].as_int(), 5);
}

TEST_F(Bridge, OneObjectIsOneUserdata) {
  auto r = run(R"(
    local a = Host.probe.Widget()
    a.partner = Host.probe.Widget("p")
    local seen = {}
    seen[a:Partner()] = true
    return rawequal(a:Partner(), a.partner), seen[a.partner] == true
  )");
  // A table keyed by userdata goes by identity, so a second wrapper for the same widget would lose
  // the entry even if the two compared equal.
  EXPECT_TRUE(r[0].as_bool());
  EXPECT_TRUE(r[1].as_bool());
}

TEST_F(Bridge, OverloadsByCountAndKindWithDefaultsAndOutValues) {
  auto r = run(R"(
    local w = Host.probe.Widget()
    local ok, value, rest = w:TryParse("42abc")
    local bad = {w:TryParse("zz")}
    return w:Size(), w:Size(5), w:Size("q"), w:Scaled(2), w:Scaled(2, 10), w:Scaled(2, 10, "abc"),
           ok, value, rest, #bad
  )");
  EXPECT_EQ(r[0].as_int(), 1);
  EXPECT_EQ(r[1].as_int(), 15);
  EXPECT_EQ(r[2].as_text(), "text:q");
  // The defaults fill in from the right: 2 * 3 + 1 = 7, then 2 * 10 + 1 = 21 with the factor
  // given, and 2 * 10 + 3 = 23 with both given.
  EXPECT_EQ(r[3].as_int(), 7);
  EXPECT_EQ(r[4].as_int(), 21);
  EXPECT_EQ(r[5].as_int(), 23);
  EXPECT_TRUE(r[6].as_bool());
  EXPECT_EQ(r[7].as_int(), 42);
  EXPECT_EQ(r[8].as_text(), "abc");
  EXPECT_EQ(r[9].as_int(), 3);  // false plus the two out values
}

TEST_F(Bridge, ValuesCrossWithoutLoss) {
  auto r = run(R"(
    local w = Host.probe.Widget()
    w.big = math.mininteger
    w.id = -1                       -- the bit pattern of the largest unsigned id
    w.tip = nil
    local nil_tip = w.tip
    w.tip = ""
    w.numbers = {3, 4, 5}
    w.scores = {alice = 2, bob = 3}
    w.mood = Host.probe.Mood.Angry
    w.where = Host.probe.Point(3, 4)
    local p = w.where
    p.x = 100                        -- a copy: the field is unchanged
    return w.big, w.id, nil_tip == nil, w.tip, #w.numbers, w.numbers[3], w.scores.bob, w.mood,
           w.where.x, w.where:Length(), (Host.probe.Point(1, 2) + Host.probe.Point(3, 4)).y,
           Host.probe.Point(1, 2) == Host.probe.Point(1, 2), w:SumAll({1, 2, 3}), w:Words()[2]
  )");
  EXPECT_EQ(r[0].as_int(), INT64_MIN);
  // The script integer -1 and the unsigned maximum share one bit pattern; the cast undoes the
  // signed reading of as_int.
  EXPECT_EQ(static_cast<uint64_t>(r[1].as_int()), UINT64_MAX);
  EXPECT_TRUE(r[2].as_bool());
  EXPECT_EQ(r[3].as_text(), "");
  EXPECT_EQ(r[4].as_int(), 3);
  // Script lists count from 1, so index 3 is the last of {3, 4, 5}.
  EXPECT_EQ(r[5].as_int(), 5);
  EXPECT_EQ(r[6].as_int(), 3);
  EXPECT_EQ(r[7].as_int(), 5);
  // Still 3 although p.x was set to 100, because p is a copy. To change the field a script has to
  // assign a whole Point.
  EXPECT_EQ(r[8].as_number(), 3.0);
  EXPECT_EQ(r[9].as_number(), 5.0);
  EXPECT_EQ(r[10].as_number(), 6.0);
  // The two points are separate userdata, so equality has to come from comparing their values.
  EXPECT_TRUE(r[11].as_bool());
  EXPECT_EQ(r[12].as_int(), 6);
  EXPECT_EQ(r[13].as_text(), "b");
}

TEST_F(Bridge, StaticFieldsPropertiesAndConstants) {
  auto r = run(R"(
    Host.probe.Widget.s_count = 12
    local w = Host.probe.Widget()
    w.Title = "boss"
    return Host.probe.Widget.s_count, w.Title, Host.probe.Widget.MAX_ITEMS, Host.probe.Widget.KIND
  )");
  EXPECT_EQ(r[0].as_int(), 12);
  // Reads the C++ variable directly to show that the script wrote to it and not to a field of its
  // own class table.
  EXPECT_EQ(probe::Widget::s_count, 12);
  EXPECT_EQ(r[1].as_text(), "boss");
  EXPECT_EQ(r[2].as_int(), 64);
  EXPECT_EQ(r[3].as_text(), "widget");
  EXPECT_NE(error_of("Host.probe.Widget.MAX_ITEMS = 1").find("Widget.MAX_ITEMS: is read-only"),
            std::string::npos);
}

TEST_F(Bridge, FunctionsBecomeTypedCallbacksWithResults) {
  auto r = run(R"(
    local w = Host.probe.Widget()
    local seen
    w.transform = function(v) return v * 3 end
    w.on_changed = function(who) seen = who end
    w:Touch()
    local f = function() end
    local a, b = Host.probe.Widget(), Host.probe.Widget()
    a.transform, b.transform = f, f
    return w:Apply(4), rawequal(seen, w), w.transform(5)
  )");
  EXPECT_EQ(r[0].as_int(), 12);
  EXPECT_TRUE(r[1].as_bool());
  // Reading the field gives back something callable: 5 * 3 = 15, without going through Apply.
  EXPECT_EQ(r[2].as_int(), 15);

  // The same script function held twice gives equal delegates.
  auto pair = run(R"(
    local f = function(v) return v end
    local a, b = Host.probe.Widget(), Host.probe.Widget()
    a.transform, b.transform = f, f
    return a, b
  )");
  // The unchecked cast relies on the script returning two widgets. The raw pointers are valid
  // while pair holds its references.
  auto* a = static_cast<probe::Widget*>(pair[0].as_object().get());
  auto* b = static_cast<probe::Widget*>(pair[1].as_object().get());
  EXPECT_TRUE(a->transform == b->transform);
  EXPECT_EQ(a->transform.key(), b->transform.key());
}

TEST_F(Bridge, HostCallablesGoToScriptsAndComeBackAsThemselves) {
  auto widget = reflect::make<probe::Widget>();
  // This delegate starts in C++, so the script reads, stores and calls a host function: 1 + 1000
  // and, through Apply, 2 + 1000.
  widget->transform = reflect::Delegate<int(int)>::from([](int v) { return v + 1000; });
  state.set_global("w", reflect::Value(widget));
  auto r = run("local f = w.transform; w.transform = f; return f(1), w:Apply(2)");
  EXPECT_EQ(r[0].as_int(), 1001);
  EXPECT_EQ(r[1].as_int(), 1002);
}

TEST_F(Bridge, WrongArgumentsAreScriptErrorsNamingClassMemberAndArgument) {
  // Expected texts are matched as parts of the message, so a script position in front does no
  // harm. Calling Size with a dot instead of a colon passes no object. The Hidden case reads nil
  // as long as no Widget method has been replaced.
  const struct {
    const char* code;
    const char* expected;
  } cases[] = {
      {"Host.probe.Widget():Scaled('x')", "Widget.Scaled: argument 1: number expected, got string"},
      {"Host.probe.Widget():Size(1, 2, 3)", "Widget.Size: no overload takes (number, number, number)"},
      {"Host.probe.Widget().Size()", "Widget.Size: the object is missing"},
      {"Host.probe.Widget():Divide(1, 0)", "Widget.Divide: Attempted to divide by zero."},
      {"Host.probe.Widget().nothing = 1", "Widget.nothing: no such field or property"},
      {"Host.probe.Widget().partner = Host.probe.Point()",
       "Widget.partner: probe.Widget expected, got value"},
      {"Host.probe.Widget():Hidden()", "attempt to call a nil value"},
  };
  for (const auto& c : cases) EXPECT_NE(error_of(c.code).find(c.expected), std::string::npos) << c.code;
}

TEST_F(Bridge, DestroyedObjectsAreHusksThatScriptsCanTest) {
  auto widget = reflect::make<probe::Widget>("gone");
  state.set_global("w", reflect::Value(widget));
  // The local handle keeps the memory alive after destruction. Plain fields can still be read and
  // the table key still matches, while alive and isnull report the object as gone.
  widget->destroy();
  auto r =
      run("local t = {[w] = 1} return w.name, bridge.alive(w), bridge.isnull(w), bridge.isnull(nil), t[w]");
  EXPECT_EQ(r[0].as_text(), "gone");
  EXPECT_FALSE(r[1].as_bool());
  EXPECT_TRUE(r[2].as_bool());
  EXPECT_TRUE(r[3].as_bool());
  EXPECT_EQ(r[4].as_int(), 1);
  // Live refuses by its own check of destroyed(); the bridge puts the class and member name in
  // front of the message.
  EXPECT_NE(error_of("w:Live()").find("Widget.Live: The object has been destroyed"), std::string::npos);
}

TEST_F(Bridge, HotfixDivertsScriptAndNativeCallersAndNilRestores) {
  auto widget = reflect::make<probe::Widget>("native");
  state.set_global("w", reflect::Value(widget));
  // Shows both forms: one name with a function, or a table of names and functions. An instance
  // method receives the object first, a static one just its arguments.
  run(R"(
    bridge.hotfix(Host.probe.Widget, "Describe", function(self, depth) return "fixed " .. self.name .. depth end)
    bridge.hotfix(Host.probe.Widget, {Greeting = function(who) return "hi " .. who end})
  )");
  // Called from C++, yet the script answers: "fixed " .. "native" .. 2.
  EXPECT_EQ(widget->Describe(2), "fixed native2");
  EXPECT_EQ(probe::Widget::Greeting("x"), "hi x");
  auto r = run("return w:Describe(1), w:Hidden(), bridge.members(Host.probe.Widget)");
  EXPECT_EQ(r[0].as_text(), "fixed native1");
  EXPECT_EQ(r[1].as_int(), 99);  // private members open once a method was replaced

  // An explicit nil and a left-out function both restore the native body.
  run("bridge.hotfix(Host.probe.Widget, 'Describe', nil) bridge.hotfix(Host.probe.Widget, 'Greeting')");
  EXPECT_EQ(widget->Describe(2), "native@2");
  EXPECT_EQ(probe::Widget::Greeting("x"), "hello x");
  // Size has no hotfix hook in its body, so a replacement could not take effect and is refused.
  EXPECT_NE(error_of("bridge.hotfix(Host.probe.Widget, 'Size', print)").find("not replaceable"),
            std::string::npos);
}

TEST_F(Bridge, HotfixErrorsReachTheNativeCallerAsFailures) {
  auto widget = reflect::make<probe::Widget>();
  run("bridge.hotfix(Host.probe.Widget, 'Describe', function() error('boom') end)");
  try {
    widget->Describe(1);
    // Reached if Describe returns normally, which would mean the script error was swallowed.
    ADD_FAILURE();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.kind(), base::FailureKind::Script);
    EXPECT_NE(std::string(failure.what()).find("boom"), std::string::npos);
  }
  // Replacements belong to the class, not to this widget, so the native body is put back before
  // the test ends.
  run("bridge.hotfix(Host.probe.Widget, 'Describe', nil)");
}

TEST(BridgeLifetime, AClosedStateGivesItsReplacedMethodsBackButKeepsAnotherStatesOwn) {
  auto widget = reflect::make<probe::Widget>("native");
  // Declared outside the block so that it outlives first, whose closing is what this test
  // observes.
  script::ScriptState later;
  {
    script::ScriptState first;
    first.run("bridge.hotfix(Host.probe.Widget, 'Describe', function() return 'first' end)");
    first.run("bridge.hotfix(Host.probe.Widget, 'Greeting', function() return 'first' end)");
    // Takes Greeting over from first, so when first closes it may give back Describe but must
    // leave Greeting to its new owner.
    later.run("bridge.hotfix(Host.probe.Widget, 'Greeting', function() return 'later' end)");
    EXPECT_EQ(widget->Describe(1), "first");
  }
  EXPECT_EQ(widget->Describe(2), "native@2");
  EXPECT_EQ(probe::Widget::Greeting("x"), "later");
  later.run("bridge.hotfix(Host.probe.Widget, 'Greeting', nil)");
}

TEST_F(Bridge, MembersListsExportedNamesSorted) {
  auto r = run("local m = bridge.members(Host.probe.Point) return table.concat(m, ',')");
  // The order is by character code: capitals, then the underscore, then small letters.
  EXPECT_EQ(r[0].as_text(), "Length,__add,x,y");
}

TEST(BridgeLifetime, HandlesOutliveTheStateHarmlessly) {
  reflect::Ref<probe::Widget> widget;
  {
    script::ScriptState state;
    // The reference is copied out of a temporary result list, so the widget and its script
    // callback outlive the state.
    widget = state.run("local w = Host.probe.Widget() w.transform = function(v) return v end return w")[0]
                 .as_object()
                 .as<probe::Widget>();
    EXPECT_EQ(widget->Apply(3), 3);
  }
  try {
    // The delegate is still set, so Apply does not fall back to -1; it calls into the closed state
    // and must get a Script failure.
    widget->Apply(3);
    ADD_FAILURE();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.kind(), base::FailureKind::Script);
  }
  widget->transform = nullptr;  // dropping the handle after the state closed does nothing
}

TEST(BridgeLifetime, ReferencesDroppedOffTheMainThreadAreReleasedOnIt) {
  script::ScriptState state;
  // The table holds its values weakly, so once the script returns, the callable in held is what
  // keeps the function from being collected.
  auto held =
      state.run("watch = setmetatable({}, {__mode = 'v'}) watch[1] = function() end return watch[1]")[0]
          .as_callable();
  // Drops the last reference on another thread, and the join makes sure that has happened before
  // going on. The Lua state must not be touched from there, so the release has to wait.
  std::thread([moved = std::move(held)]() mutable { moved = nullptr; }).join();
  state.collect();
  EXPECT_TRUE(
      state.run("return watch[1] ~= nil")[0].as_bool());  // still referenced until the main thread lets go
  // The tick on the main thread carries out the waiting release. It must come before the
  // collection, which can then free the function and clear the weak entry.
  state.tick();
  state.collect();
  EXPECT_TRUE(state.run("return watch[1] == nil")[0].as_bool());
}

}  // namespace
