#pragma once
// The finger rules that every touch handler of the 3D table shares: one frame's touches in order, a
// finger down (UI first, then a model under the finger), a drag of a finger that began outside the
// UI, a tap (a lift without a move, outside the UI), every lift, and a cancelled touch, which only
// forgets its finger. A handler derives from TouchGestures<Handler> and gives it:
//   bool IsTouchModel(engine::Vector2 position, std::string& name) const;  // its model check
//   static constexpr bool kUnreportedUIDownChecksModels;  // a down over the UI whose report is unset
//                                                         // goes on to the model check
//   static constexpr bool kTracesTouches;                 // the card-detail debug trace
// and may hide OnFingerDown, OnFingerMove, OnFingerUp, GetFingerInfo, Cacl_FirstTouchCanvasAndButton,
// FixTouchDelta and AfterTap with its own (replaceable) versions, which the dispatch then calls.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/selectable.h"
#include "engine/input/event_data.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "host/helpers/bug_log_recorder.h"
#include "host/lua/lumo_manager.h"
#include "scene/input/input_helper.h"
#include "scene/input/ui_hits.h"

/// What a handler remembers of one finger between its touches.
struct FingerInfo {
  using IsReflectedValue = void;
  bool bFingerStartInUI = false;
  engine::Vector2 startPos;
  bool bHasMoved = false;
};

template <class Handler>
class TouchGestures : public engine::Component {
 public:
  /// The least movement in one frame, in pixels, that counts as a move; one value per handler class.
  static inline float fMoveDeltaMagValue = 10;

  std::map<int32_t, FingerInfo> fingerInfos;
  /// This frame's touches: the list InputHelper shares.
  std::vector<engine::Touch>* CurFrameTouches = nullptr;
  float m_DragXFactor = 0.25f;
  float m_DragZFactor = 0.06f;
  std::vector<int32_t> nonFromUITouchFingerId;
  std::vector<int32_t> yesFromUITouchFingerId;
  /// Picks 3D objects.
  reflect::Ref<engine::Camera> m_Camera;

  void OnFingerDown(int32_t fingerIdx, engine::Vector2 position) {
    if (!engine::EventSystem::current()) return;
    reflect::Ref<engine::SceneObject> button;
    const std::string canvas = self().Cacl_FirstTouchCanvasAndButton(position, button);
    const bool over_ui = !canvas.empty();
    FingerInfo& info = self().GetFingerInfo(fingerIdx);
    info.bFingerStartInUI = over_ui;
    info.startPos = position;
    auto& list = over_ui ? yesFromUITouchFingerId : nonFromUITouchFingerId;
    if (std::find(list.begin(), list.end(), fingerIdx) == list.end()) list.push_back(fingerIdx);
    Notify* notify = slots();
    const bool reported = notify && notify->InputHandler_OnTouchOnScreen;
    if (reported) notify->InputHandler_OnTouchOnScreen(over_ui, position, canvas, button);
    if (over_ui && (reported || !Handler::kUnreportedUIDownChecksModels)) return;
    std::string model;
    if (self().IsTouchModel(position, model) && (notify = slots()) && notify->InputHandler_OnTouchOnObject)
      notify->InputHandler_OnTouchOnObject(model);
  }

  void OnFingerMove(const engine::Touch& touch) {
    self().GetFingerInfo(touch.fingerId).bHasMoved = true;
    if (std::find(nonFromUITouchFingerId.begin(), nonFromUITouchFingerId.end(), touch.fingerId) ==
        nonFromUITouchFingerId.end())
      return;
    const engine::Vector2 delta = Handler::FixTouchDelta(touch);
    Notify* notify = slots();
    if (notify && notify->InputHandler_OnTouchMoveOnNonUI)
      notify->InputHandler_OnTouchMoveOnNonUI(delta.x * m_DragXFactor, delta.y * m_DragZFactor * 0.5f,
                                              touch.position.x, touch.position.y);
  }

  void OnFingerUp(int32_t fingerIdx, engine::Vector2 position) {
    const FingerInfo info = self().GetFingerInfo(fingerIdx);
    if (!info.bFingerStartInUI && !info.bHasMoved) {
      std::string model;
      Notify* notify = slots();
      if (self().IsTouchModel(position, model) && notify && notify->InputHandler_OnTapOnObject)
        notify->InputHandler_OnTapOnObject(model);
      self().AfterTap();
    }
    OnFingerCancel(fingerIdx);
    Notify* notify = slots();
    if (notify && notify->InputHandler_OnTapOnScreen && engine::EventSystem::current()) {
      reflect::Ref<engine::SceneObject> button;
      const std::string canvas = self().Cacl_FirstTouchCanvasAndButton(position, button);
      notify->InputHandler_OnTapOnScreen(canvas, position, button);
    }
  }

  /// Drops the finger's record and list entries without an event: a cancelled touch is no tap.
  void OnFingerCancel(int32_t fingerIdx) {
    fingerInfos.erase(fingerIdx);
    std::erase(nonFromUITouchFingerId, fingerIdx);
    std::erase(yesFromUITouchFingerId, fingerIdx);
  }

  /// Made when missing.
  FingerInfo& GetFingerInfo(int32_t fingerIdx) { return fingerInfos[fingerIdx]; }

  /// The name of the top canvas under the position (empty when none) and the button there.
  std::string Cacl_FirstTouchCanvasAndButton(engine::Vector2 position,
                                             reflect::Ref<engine::SceneObject>& firstUIButton) {
    firstUIButton = nullptr;
    if (!ui_hits::raycast(position, _castResult) || _castResult.empty()) return {};
    if (const auto& first = _castResult.front().gameObject) {
      if (const auto button = first->GetComponentInParent<engine::Button>())
        firstUIButton = button->gameObject();
    }
    return ui_hits::top_canvas_name(_castResult, _canvasList);
  }

  /// The touch's movement scaled to this frame's length.
  static engine::Vector2 FixTouchDelta(const engine::Touch& touch) {
    return ui_hits::fixed_touch_delta(touch);
  }

 protected:
  using Notify = VUSK::Engine::Common::LuaNotifyHandler;

  /// This frame's touches from InputHelper, each to the handler's own finger operations.
  void DispatchTouches() {
    CurFrameTouches = &InputHelper::GetTouches();
    // Callbacks may read the shared list again; walk this frame's copy.
    const std::vector<engine::Touch> touches = *CurFrameTouches;
    for (const engine::Touch& touch : touches) {
      switch (touch.phase) {
        case engine::TouchPhase::Began:
          trace("TouchPhase.Began");
          self().OnFingerDown(touch.fingerId, touch.position);
          break;
        case engine::TouchPhase::Moved:
          if (touch.deltaPosition.magnitude() >= fMoveDeltaMagValue) self().OnFingerMove(touch);
          break;
        case engine::TouchPhase::Ended:
          trace("TouchPhase.Ended");
          self().OnFingerUp(touch.fingerId, touch.position);
          break;
        case engine::TouchPhase::Canceled:
          OnFingerCancel(touch.fingerId);
          break;
        case engine::TouchPhase::Stationary:
          break;
      }
    }
  }

  /// What a tap does beyond its model report; nothing unless the handler says.
  void AfterTap() {}

  int32_t touch_count() const { return CurFrameTouches ? int32_t(CurFrameTouches->size()) : 0; }
  static Notify* slots() { return VUSK::Engine::Common::LumoManager::m_notifyCallback.get(); }

  std::vector<engine::RaycastResult> _castResult;
  std::vector<reflect::Ref<engine::Canvas>> _canvasList;

 private:
  Handler& self() { return static_cast<Handler&>(*this); }
  static void trace(const char* phase) {
    if (Handler::kTracesTouches && BugLogRecorder::DebugCardDetailInfo)
      BugLogRecorder::LogDebugInfo(101, phase);
  }
};
