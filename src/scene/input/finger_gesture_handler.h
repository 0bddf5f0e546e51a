#pragma once
// The touch handler of the card table: once a frame, after every update, it turns the frame's
// touches into the scripts' input events. It asks the UI first (the canvas on top, the button
// under the finger), then the 3D world through its camera (cards, traps and level models), and
// keeps a small record per finger. Gestures: a finger down, a drag of a finger that began outside
// the UI, a tap (a lift without a move, outside the UI) and every lift. It also reports the Escape
// (back) key.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/input/event_data.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

/// What the handler remembers of one finger between its touches.
struct FingerInfo {
  using IsReflectedValue = void;
  bool bFingerStartInUI = false;
  engine::Vector2 startPos;
  bool bHasMoved = false;
};

class FingerGestureHandler : public engine::Component {
 public:
  /// The least movement in one frame, in pixels, that counts as a move.
  static inline float fMoveDeltaMagValue = 10;

  /// The instance, or none.
  static inline reflect::Ref<FingerGestureHandler> Inst;

  std::map<int32_t, FingerInfo> fingerInfos;
  /// This frame's touches: the list InputHelper shares.
  std::vector<engine::Touch>* CurFrameTouches = nullptr;
  float m_DragXFactor = 0.25f;
  float m_DragZFactor = 0.06f;
  std::vector<int32_t> nonFromUITouchFingerId;
  std::vector<int32_t> yesFromUITouchFingerId;
  /// Picks 3D objects; nothing is dispatched while it is unset.
  reflect::Ref<engine::Camera> m_Camera;

  void OnFingerDown(int32_t fingerIdx, engine::Vector2 position);
  void OnFingerMove(const engine::Touch& touch);
  void OnFingerUp(int32_t fingerIdx, engine::Vector2 position);
  /// Drops the finger's record and list entries without an event: a cancelled touch is no tap.
  void OnFingerCancel(int32_t fingerIdx);
  void CheckClickNavigationBack();
  /// Made when missing.
  FingerInfo& GetFingerInfo(int32_t fingerIdx);
  /// The name of the top canvas under the position (empty when none) and the button there.
  std::string Cacl_FirstTouchCanvasAndButton(engine::Vector2 position,
                                             reflect::Ref<engine::SceneObject>& firstUIButton);
  /// The nearest canvas on `t` or its ancestors.
  static reflect::Ref<engine::Canvas> GetNearestCanvas(engine::Transform* t);
  /// The touch's movement scaled to this frame's length.
  static engine::Vector2 FixTouchDelta(const engine::Touch& touch);

  /// One frame's dispatch; runs after every update while the handler is enabled.
  void Dispatch();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// The nearest hit of a card, trap or level model under a screen point.
  bool GetTarget(engine::Vector2 position, engine::RaycastHit& target) const;
  /// The trap or level model under the position, by name.
  bool IsTouchModel(engine::Vector2 position, std::string& name) const;
  bool IsTouchCardModel(engine::RaycastHit& target) const;
  int32_t touch_count() const { return CurFrameTouches ? int32_t(CurFrameTouches->size()) : 0; }

  std::vector<engine::RaycastResult> _castResult;
  std::vector<reflect::Ref<engine::Canvas>> _canvasList;
  int dispatch_callback_ = -1;
};
