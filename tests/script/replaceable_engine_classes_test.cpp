// Replaceable methods of the animation, input, text-fit, list-refresh, clipping, effect and sound
// classes: a script replacement answers the host's own call, lifecycle hooks included, and nil
// restores the body.
#include <fmt/format.h>

#include <functional>

#include "../fx/parts/parts_fixture.h"
#include "engine/scene/scene_object.h"
#include "fx/c_effect_mgr.h"
#include "fx/c_fx.h"
#include "fx/clip/rect_clip_sync.h"
#include "platform/sound/new_sound_manager.h"
#include "scene/animation_mgr.h"
#include "scene/animator_mgr.h"
#include "scene/input/finger_gesture_handler.h"
#include "scene/render_object.h"
#include "ui/widgets/loop_scroll_rect_bottom_refresh.h"
#include "ui/widgets/text_effects.h"
#include "ui/widgets/text_fit.h"

namespace {

using VUSK::Engine::AnimationMgr;
using VUSK::Engine::AnimatorMgr;

// Puts a component on an object that lives for one call only, so creation, the call and
// destruction all happen while a replacement is installed or after it is removed.
struct ReplaceableEngineClasses : parts_test::PartsFixture {
  /// A fresh object for one call, destroyed with what it carries once the call is done.
  template <class C>
  std::string on_object(const std::function<std::string(C&)>& call) {
    const auto object = world.create_object("held");
    // Awake runs as part of this, so a replacement of it has to be in place before the object is
    // made; the Awake case depends on that.
    const auto component = object->AddComponent<C>();
    std::string result = call(*component);
    // Comes before the return, so whatever a replacement notes while the object is torn down is
    // already in `said` when the caller reads it. The result is a plain string and outlives the
    // component.
    engine::DestroyImmediate(object);
    return result;
  }
};

// Every row makes the same host call twice, first with the replacement installed and then after
// nil. For GetDuration the first pass gives "7.5 walk", the replacement's answer and the clip it
// noted, and the second gives "0 nil", the body's answer for an empty animation and no note.
TEST_F(ReplaceableEngineClasses, AScriptReplacementAnswersTheHostsOwnCallUntilNilRestoresTheBody) {
  struct Case {
    const char* type;    ///< the class as scripts name it
    const char* method;  ///< the slot's method name
    const char* replacement;
    // Called twice a row, so it has to set up its own state each time and leave nothing behind
    // that would change the second result.
    std::function<std::string()> host_call;
    const char* replaced;  ///< the host call's result, then what the replacement noted
    // Ends in "nil" in every row, since the body never writes `said`.
    const char* restored;
  };
  // A "-" stands for a host call that has no result to compare, which keeps the expected text in
  // two parts.
  const Case cases[] = {
      {"VUSK.Engine.AnimationMgr", "GetDuration", "function(animation, clip) said = clip; return 7.5 end",
       [] { return fmt::format("{}", AnimationMgr::GetDuration({}, "walk")); }, "7.5 walk", "0 nil"},
      {"VUSK.Engine.AnimatorMgr", "SetToInitState", "function(go, state) said = state end",
       [] {
         AnimatorMgr::SetToInitState({}, "idle");
         return std::string("-");
       },
       "- idle", "- nil"},
      {"FingerGestureHandler", "Awake", "function(self) said = 'awake' end",
       [this] {
         return on_object<FingerGestureHandler>([](FingerGestureHandler& handler) {
           // The body of Awake is what makes `Inst` point at this handler. With the replacement in
           // its place the pointer is not this handler, hence "none"; comparing addresses keeps
           // any other instance from counting.
           return std::string(FingerGestureHandler::Inst.get() == &handler ? "instance" : "none");
         });
       },
       "none awake", "instance nil"},
      {"TextFontSizeFitter", "Update", "function(self) said = 'update' end",
       [this] {
         return on_object<TextFontSizeFitter>([this](TextFontSizeFitter&) {
           // The engine calls Update during a frame, so one has to pass while the component still
           // exists.
           frame();
           return std::string("-");
         });
       },
       "- update", "- nil"},
      {"VUSK.UI.LoopScrollRectBottomRefresh", "Update", "function(self) said = 'update' end",
       [this] {
         return on_object<VUSK::UI::LoopScrollRectBottomRefresh>(
             [this](VUSK::UI::LoopScrollRectBottomRefresh&) {
               frame();
               return std::string("-");
             });
       },
       "- update", "- nil"},
      {"RectClipSync", "PreCheck", "function(mat) said = 'checked'; return true end",
       [] { return std::string(RectClipSync::PreCheck({}) ? "true" : "false"); }, "true checked",
       "false nil"},
      {"RectClipTracker", "CleanupMaterials", "function(self) said = 'cleaned' end",
       [this] { return on_object<RectClipTracker>([](RectClipTracker&) { return std::string("-"); }); },
       "- cleaned", "- nil"},
      {"VUSK.Engine.CEffectMgr", "get_DisableAllFX", "function(self) said = 'read'; return true end",
       [] { return std::string(VUSK::Engine::CEffectMgr::Inst().get_DisableAllFX() ? "true" : "false"); },
       "true read", "false nil"},
      {"VUSK.Engine.CFX", "GetFxId", "function(self) said = self.m_FxId; return 42 end",
       [] {
         const auto fx = reflect::make<VUSK::Engine::CFX>();
         // Tells the two answers apart: the replacement reads this 3 through `self` and returns
         // 42, giving "42 3", while the body returns the 3 itself.
         fx->m_FxId = 3;
         return std::to_string(fx->GetFxId());
       },
       "42 3", "3 nil"},
      {"RoviraDezeri.Engine.NewSoundManager", "get_IsRecordingOrSpeaking",
       "function(self) said = 'asked'; return true end",
       [this] {
         return on_object<RoviraDezeri::Engine::NewSoundManager>(
             [](RoviraDezeri::Engine::NewSoundManager& sounds) {
               return std::string(sounds.get_IsRecordingOrSpeaking() ? "true" : "false");
             });
       },
       "true asked", "false nil"},
      {"VUSK.UI.BestFontSizeManager", "GenerateSettings",
       "function(settings, size) said = size; settings.fontSize = size * 2; return settings end",
       [] { return std::to_string(VUSK::UI::BestFontSizeManager::GenerateSettings({}, 12).fontSize); },
       "24 12", "12 nil"},
  };
  for (const Case& c : cases) {
    // Names the class and method in a failure message, as all rows share the two expectations
    // below.
    SCOPED_TRACE(std::string(c.type) + "." + c.method);
    const std::string type = std::string("Host.") + c.type;
    const auto observe = [&] {
      // Clears the previous note, or the restored pass would still show what the replacement
      // wrote.
      run("said = nil");
      // Kept in a variable because the operands of + have no fixed order of evaluation, and `said`
      // must be read after the call.
      const std::string result = c.host_call();
      return result + " " + text("tostring(said)");
    };
    // The type is pasted in as a script expression, such as Host.VUSK.Engine.CFX, while the method
    // goes in as a quoted name.
    run(fmt::format("bridge.hotfix({}, '{}', {})", type, c.method, c.replacement));
    // A mismatch here does not end the test, so the nil call below still takes the replacement out
    // before the next row.
    EXPECT_EQ(observe(), c.replaced);
    run(fmt::format("bridge.hotfix({}, '{}', nil)", type, c.method));
    EXPECT_EQ(observe(), c.restored);
  }
}

// An overloaded name fills the slot of every overload, and the out value of a replaced method comes
// from the replacement's second result.
TEST_F(ReplaceableEngineClasses, OverloadsShareTheNameAndOutValuesComeFromFurtherResults) {
  run(R"(
    said = {}
    bridge.hotfix(Host.VUSK.Engine.AnimationMgr, 'Stop', function(target, clip) said[#said + 1] = clip end)
  )");
  // The two overloads have separate native names, Stop and StopOn, but scripts know both as
  // 'Stop'. One replacement therefore notes both clips, in call order.
  AnimationMgr::Stop(AnimationMgr::Animation(), "first");
  AnimationMgr::StopOn(AnimationMgr::Object(), "second");
  EXPECT_EQ(text("table.concat(said, ',')"), "first,second");
  run("bridge.hotfix(Host.VUSK.Engine.AnimationMgr, 'Stop', nil)");

  const auto button = world.create_object("Button");
  auto handler = world.create_object("Gestures")->AddComponent<FingerGestureHandler>();
  run(R"(bridge.hotfix(Host.FingerGestureHandler, 'Cacl_FirstTouchCanvasAndButton',
                       function(self, position, button) said = button.name; return 'Top' .. position.x, nil end))");
  // Starts out filled for two reasons: the replacement reads the button's name from it, and a
  // cleared value afterwards shows that the second result was written back.
  reflect::Ref<engine::SceneObject> out = button;
  // The 5 reaches the script as a floating-point number, so joining it to 'Top' gives "Top5.0".
  EXPECT_EQ(handler->Cacl_FirstTouchCanvasAndButton({5, 6}, out), "Top5.0");
  EXPECT_EQ(text("said"), "Button");
  EXPECT_FALSE(out) << "the second result is the out value";
  run("bridge.hotfix(Host.FingerGestureHandler, 'Cacl_FirstTouchCanvasAndButton', nil)");
  // Filled again because the replaced call emptied it; otherwise the last check would pass even if
  // the body left the out value alone.
  out = button;
  EXPECT_EQ(handler->Cacl_FirstTouchCanvasAndButton({5, 6}, out), "");  // no UI event system here
  EXPECT_FALSE(out);
  engine::DestroyImmediate(handler->gameObject());
}

}  // namespace
