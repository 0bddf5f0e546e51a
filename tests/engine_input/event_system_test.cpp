// The event system driven by injected touches and the mouse, observed by script event triggers.
#include "engine/input/event_system.h"

#include "engine/input/execute_events.h"
#include "engine/input/input_module.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/scene_object.h"
#include "engine_core/support.h"
#include "input_fixture.h"

namespace input_test {
namespace {

using engine::Rect;

class PointerEvents : public InputScene {};

struct Gesture {
  const char* name;
  // InjectTouch takes finger, phase, x and y, with phases 0 began, 1 moved, 2 stationary, 3 ended
  // and 4 canceled.
  const char* inject;  // one frame per entry, separated by "|"
  // Split by the same bars as inject: each part lists the events of one frame, and a blank part
  // means the frame gave none.
  const char* expected;
};

// A at x 0..100, B at x 100..200, both y 0..100.
TEST_F(PointerEvents, PressReleaseAndMovesGiveTheirEventsInOrder) {
  // The drag cases pin the threshold at 10 pixels from the press: 50 to 59 stays silent, while 50
  // to 55 to 60 begins a drag on the last move, though neither move alone is that long. A release
  // over the pressed object still clicks after a drag; one outside it, or a cancel, does not.
  const Gesture gestures[] = {
      {"tap", "I.InjectTouch(1, 0, 50, 50) | I.InjectTouch(1, 3, 50, 50)",
       "A:PointerEnter A:PointerDown A:InitializePotentialDrag | A:PointerUp A:PointerClick A:PointerExit"},
      // Enter and exit while held; the release goes to the pressed object first, outside it.
      {"slide out",
       "I.InjectTouch(1, 0, 95, 50) | I.InjectTouch(1, 1, 150, 50) | I.InjectTouch(1, 3, 150, 50)",
       "A:PointerEnter A:PointerDown A:InitializePotentialDrag | A:PointerExit B:PointerEnter A:BeginDrag "
       "A:Drag | "
       "A:PointerUp B:Drop A:EndDrag B:PointerExit"},
      {"release outside in the moving frame", "I.InjectTouch(1, 0, 95, 50) | I.InjectTouch(1, 3, 150, 50)",
       "A:PointerEnter A:PointerDown A:InitializePotentialDrag | A:PointerUp A:PointerExit"},
      {"below the threshold",
       "I.InjectTouch(1, 0, 50, 50) | I.InjectTouch(1, 1, 59, 50) | I.InjectTouch(1, 3, 59, 50)",
       "A:PointerEnter A:PointerDown A:InitializePotentialDrag |  | A:PointerUp A:PointerClick "
       "A:PointerExit"},
      {"drag after the threshold",
       "I.InjectTouch(1, 0, 50, 50) | I.InjectTouch(1, 1, 55, 50) | I.InjectTouch(1, 1, 60, 50) | "
       "I.InjectTouch(1, 3, 60, 50)",
       "A:PointerEnter A:PointerDown A:InitializePotentialDrag |  | A:BeginDrag A:Drag | "
       "A:PointerUp A:PointerClick A:EndDrag A:PointerExit"},
      {"cancelled", "I.InjectTouch(1, 0, 50, 50) | I.InjectTouch(1, 4, 50, 50)",
       "A:PointerEnter A:PointerDown A:InitializePotentialDrag | A:PointerUp A:PointerExit"},
      {"mouse hover and click",
       "I.InjectMouseMove(50, 50) | I.InjectMouseButton(0, true, 50, 50) | I.InjectMouseButton(0, false, 50, "
       "50) | "
       "I.InjectMouseMove(150, 50)",
       "A:PointerEnter | A:PointerDown A:InitializePotentialDrag | A:PointerUp A:PointerClick | "
       "A:PointerExit B:PointerEnter"},
      {"wheel", "I.InjectMouseMove(50, 50) | I.InjectScroll(0, 2)", "A:PointerEnter | A:Scroll"},
      {"right button", "I.InjectMouseButton(1, true, 150, 50) | I.InjectMouseButton(1, false, 150, 50)",
       "B:PointerEnter B:PointerDown B:InitializePotentialDrag | B:PointerUp B:PointerClick"},
  };
  target("A", Rect(0, 0, 100, 100));
  target("B", Rect(100, 0, 100, 100));
  for (const auto& g : gestures) {
    std::string seen, code = g.inject;
    // The end is tested after an entry has run, because the last one has no bar behind it and must
    // still be injected.
    for (size_t start = 0;;) {
      const size_t bar = code.find('|', start);
      lua(code.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      frames();
      // Reading the events also empties the log, so every part holds its own frame only. No bar is
      // added while seen is empty, so the first entry of a gesture has to log something for the
      // parts to line up with expected.
      seen += (seen.empty() ? "" : " | ") + events();
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    EXPECT_EQ(seen, g.expected) << g.name;
    // All gestures share one scene. "wheel" leaves the mouse over A, for example, and without this
    // move "right button" would begin with an extra A:PointerExit. The second events() call throws
    // away the exits caused here.
    lua("I.InjectMouseMove(1000, 1000)");  // the mouse leaves
    frames();
    events();
  }
}

TEST_F(PointerEvents, AnEnterHandlerThatTakesOverThePressGetsTheReleaseAndTheClick) {
  target("A", Rect(0, 0, 100, 100));
  target("B", Rect(100, 0, 100, 100));
  // Both passes use the same hook text; the global redirect decides whether it acts. Its
  // comparison limits the takeover to a finger that was pressed on another object than the one it
  // enters.
  for (const bool redirect : {false, true}) {
    lua(std::string("redirect = ") + (redirect ? "true" : "false") + R"lua(
      hooks["B:PointerEnter"] = function(data)
        if redirect and data.pointerPressRaycast.gameObject ~= data.pointerEnter then
          data.pointerPress = data.pointerEnter
        end
      end
    )lua");
    lua("I.InjectTouch(1, 0, 97, 50)");
    frames();
    // Drops the enter and press events, so the comparison below starts with the move.
    events();
    lua("I.InjectTouch(1, 1, 103, 50)");  // across the edge, below the drag threshold
    frames();
    lua("I.InjectTouch(1, 3, 103, 50)");
    frames();
    // A click needs the pressed object and the object under the release to be the same. Without
    // the redirect A was pressed and B is under the finger, so A gets only the release. With it B
    // is both, and gets release and click.
    EXPECT_EQ(events(), redirect ? "A:PointerExit B:PointerEnter B:PointerUp B:PointerClick B:PointerExit"
                                 : "A:PointerExit B:PointerEnter A:PointerUp B:PointerExit");
  }
}

TEST_F(PointerEvents, EveryHandlerOnTheTargetGetsTheEventAndItBubblesToTheNearestHandler) {
  auto a = target("A", Rect(0, 0, 100, 100));
  listen(*a, "A2");
  // P's rectangle is empty, so the touches below never hit P itself. They hit its child C, which
  // has no trigger and is given to the raycaster by hand, and the events climb from C to P.
  auto parent = target("P", Rect(0, 0, 0, 0));
  auto child = reflect::make<engine::SceneObject>("C");
  child->transform().SetParent(&parent->transform());
  raycaster->targets.push_back({child, Rect(100, 0, 100, 100)});
  state.set_global("C", reflect::Value(child));

  lua("I.InjectTouch(1, 0, 50, 50)");
  frames();
  lua("I.InjectTouch(1, 3, 50, 50)");
  frames();
  EXPECT_EQ(
      events(),
      "A:PointerEnter A2:PointerEnter A:PointerDown A2:PointerDown A:InitializePotentialDrag "
      "A2:InitializePotentialDrag A:PointerUp A2:PointerUp A:PointerClick A2:PointerClick A:PointerExit "
      "A2:PointerExit");
  // Index 1 is the trigger added by listen, after the one target made, so A2 falls silent and A
  // keeps logging.
  a->GetComponents<engine::EventTrigger>()[1]->set_enabled(false);  // a disabled handler hears nothing
  lua("I.InjectTouch(1, 0, 50, 50)");
  frames();
  EXPECT_EQ(events(), "A:PointerEnter A:PointerDown A:InitializePotentialDrag");
  // Finger 1 is lifted and its events dropped, so the log is empty for finger 2 and finger 1 is
  // over nothing when the script asks below.
  lua("I.InjectTouch(1, 3, 50, 50)");
  frames();
  events();

  lua("I.InjectTouch(2, 0, 150, 50)");
  frames();
  EXPECT_EQ(events(), "P:PointerEnter P:PointerDown P:InitializePotentialDrag");
  // Finger 2 is still down over C. ExecuteHierarchy climbs from C and returns P, the object that
  // handled the event; Execute tries C alone and returns false; GetEventHandler finds P without
  // sending anything. That is why a single P:PointerClick is logged afterwards.
  auto r = lua(R"lua(
    local data = Host.Engine.PointerEventData(system)
    local E, K = Host.Engine.ExecuteEvents, Host.Engine.EventTriggerType
    return E.ExecuteHierarchy(C, data, K.PointerClick).name, E.Execute(C, data, K.PointerClick),
           E.GetEventHandler(C, K.Drag).name, system:IsPointerOverGameObject(2), system:IsPointerOverGameObject(1)
  )lua");
  EXPECT_EQ(r[0].as_text(), "P");
  EXPECT_FALSE(r[1].as_bool());
  EXPECT_EQ(r[2].as_text(), "P");
  EXPECT_TRUE(r[3].as_bool());
  EXPECT_FALSE(r[4].as_bool());
  EXPECT_EQ(events(), "P:PointerClick");
}

TEST_F(PointerEvents, QuickPressesOfOneTargetCountClicks) {
  target("A", Rect(0, 0, 100, 100));
  lua(R"lua(
    counts = {}
    hooks["A:PointerClick"] = function(data) counts[#counts + 1] = data.clickCount end
  )lua");
  // A press and release take two frames, so clicks with no idle frames between them are 0.2
  // seconds apart and count up. The five idle frames stretch the gap before the third click to 0.7
  // seconds, and the count starts again at 1.
  for (const int idle : {0, 0, 5, 0}) {
    frames(idle);
    lua("I.InjectTouch(1, 0, 50, 50)");
    frames();
    lua("I.InjectTouch(1, 3, 50, 50)");
    frames();
  }
  EXPECT_EQ(lua_text("return table.concat(counts, ' ')"), "1 2 1 2");
}

TEST_F(PointerEvents, AHandlerCanRaycastEverythingUnderThePointerTopFirst) {
  target("Low", Rect(0, 0, 100, 100), 1);
  target("High", Rect(0, 0, 100, 100), 5);
  // Has the highest order of the three but lies away from the pointer, so it must be missing from
  // the list: position filters before order sorts.
  target("Elsewhere", Rect(300, 0, 100, 100), 9);
  lua(R"lua(
    hooks["High:PointerDown"] = function(data)
      local names = {}
      for _, hit in ipairs(Host.Engine.EventSystem.current:RaycastAll(data)) do
        names[#names + 1] = hit.gameObject.name .. "@" .. hit.sortingOrder
      end
      under = table.concat(names, ",")
    end
  )lua");
  lua("I.InjectTouch(1, 0, 50, 50)");
  frames();
  lua("I.InjectTouch(1, 3, 50, 50)");
  frames();
  EXPECT_EQ(lua_text("return under"), "High@5,Low@1");
  // Low is in the raycast list but receives no events, since only the top hit is the pointer's
  // target.
  EXPECT_EQ(
      events(),
      "High:PointerEnter High:PointerDown High:InitializePotentialDrag High:PointerUp High:PointerClick "
      "High:PointerExit");
}

TEST_F(PointerEvents, SelectionGetsSubmitAndCancelFromKeysAndLosesItToAPressElsewhere) {
  target("A", Rect(0, 0, 100, 100));
  target("B", Rect(100, 0, 100, 100));
  // Key 13 is Return, which submits, and 27 below is Escape, which cancels. The log is not read
  // until both frames have run, so Select, sent by the call itself, stands first.
  lua("system:SetSelectedGameObject(A) I.InjectKey(13, true)");
  frames();
  lua("I.InjectKey(13, false) I.InjectKey(27, true)");
  frames();
  EXPECT_EQ(events(), "A:Select A:Submit A:Cancel");
  EXPECT_EQ(lua_text("return system.currentSelectedGameObject.name"), "A");
  lua("I.InjectTouch(1, 0, 150, 50)");
  frames();
  EXPECT_EQ(events(), "A:Deselect B:PointerEnter B:PointerDown B:InitializePotentialDrag");
  // The press takes the selection from A without giving it to B, although B's trigger listens for
  // Select too.
  EXPECT_TRUE(lua("return system.currentSelectedGameObject == nil")[0].as_bool());
}

TEST_F(PointerEvents, AFailingHandlerIsLoggedAndTheOthersStillRun) {
  auto a = target("A", Rect(0, 0, 100, 100));
  listen(*a, "A2");
  lua(R"lua(hooks["A:PointerDown"] = function() error("broken") end)lua");
  // Created after the scene is set up, so the count below covers only what the press logs.
  core_test::LogCapture log;
  lua("I.InjectTouch(1, 0, 50, 50)");
  frames();
  // The trigger callback writes its line before it calls the hook, so A:PointerDown appears
  // although its hook fails. A2 and the following drag event show that the failure stops neither
  // the other handler nor the rest of the frame.
  EXPECT_EQ(events(),
            "A:PointerEnter A2:PointerEnter A:PointerDown A2:PointerDown A:InitializePotentialDrag "
            "A2:InitializePotentialDrag");
  ASSERT_EQ(log.count(engine::LogType::Exception), 1u);
  EXPECT_NE(log.entries().front().text.find("broken"), std::string::npos);
}

TEST_F(PointerEvents, ResultsSortByCameraPrioritiesLayerOrderDepthAndDistance) {
  auto far_camera = world.create_object("Far")->AddComponent<engine::Camera>();
  auto near_camera = world.create_object("Near")->AddComponent<engine::Camera>();
  // on_far and on_near differ by the depth of their cameras; first and second have no camera and
  // differ by priority.
  near_camera->depth = 5;
  auto on_far = world.create_object("OnFar")->AddComponent<RectRaycaster>();
  on_far->camera = far_camera;
  auto on_near = world.create_object("OnNear")->AddComponent<RectRaycaster>();
  on_near->camera = near_camera;
  auto first = world.create_object("First")->AddComponent<RectRaycaster>();
  first->priority = 3;
  auto second = world.create_object("Second")->AddComponent<RectRaycaster>();
  second->priority = 1;

  // Sets just the module and the sort keys. The object stays unset, as the comparison has to work
  // from these alone.
  const auto result = [](RectRaycaster* module, int32_t layer, int32_t order, int32_t depth, float distance) {
    engine::RaycastResult r;
    r.module = reflect::Ref<engine::BaseRaycaster>(module);
    r.sortingLayer = layer;
    r.sortingOrder = order;
    r.depth = depth;
    r.distance = distance;
    return r;
  };
  const int32_t main_ui = engine::SortingLayer::NameToID("MainUI"), bg = engine::SortingLayer::NameToID("BG");
  struct Case {
    const char* name;
    engine::RaycastResult top, below;
  };
  // Each top result wins by one key and, but for the last case, loses on every later key: "order"
  // has 10 against 5 but depth 0 against 9 and distance 9 against 0. A comparison that reads the
  // keys in another sequence fails. Higher values win except for distance, where the nearer hit
  // does.
  const Case cases[] = {
      {"deeper camera", result(on_near.get(), 0, 0, 0, 9), result(on_far.get(), main_ui, 99, 9, 0)},
      {"sort priority", result(first.get(), 0, 0, 0, 9), result(second.get(), main_ui, 99, 9, 0)},
      {"sorting layer by value", result(raycaster.get(), main_ui, 0, 0, 9),
       result(raycaster.get(), bg, 99, 9, 0)},
      {"layer Default above BG", result(raycaster.get(), 0, 0, 0, 9), result(raycaster.get(), bg, 99, 9, 0)},
      {"order", result(raycaster.get(), 0, 10, 0, 9), result(raycaster.get(), 0, 5, 9, 0)},
      {"depth", result(raycaster.get(), 0, 5, 3, 9), result(raycaster.get(), 0, 5, 1, 0)},
      {"distance", result(raycaster.get(), 0, 5, 3, 1), result(raycaster.get(), 0, 5, 3, 2)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(engine::EventSystem::RaycastComparer(c.top, c.below)) << c.name;
    // Asking the other way round catches a comparison that answers true for both orders, which a
    // sort cannot work with.
    EXPECT_FALSE(engine::EventSystem::RaycastComparer(c.below, c.top)) << c.name;
  }

  // End to end: every raycaster is asked and the list comes back sorted.
  auto low = world.create_object("L"), high = world.create_object("H");
  // The names refer to the sorting order, 100 against 1, not to the outcome: low comes first
  // because its camera is deeper. The other raycasters have no targets, which leaves exactly two
  // hits.
  on_far->targets.push_back({high, Rect(0, 0, 10, 10), 0, 100});
  on_near->targets.push_back({low, Rect(0, 0, 10, 10), 0, 1});
  engine::PointerEventData data;
  data.position = {5, 5};
  std::vector<engine::RaycastResult> hits;
  system->RaycastAll(data, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject, low);
  EXPECT_EQ(hits[1].gameObject, high);
}

}  // namespace
}  // namespace input_test
