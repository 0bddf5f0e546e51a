#pragma once
// The touch handler of the card table: once a frame, after every update, it turns the frame's
// touches into the scripts' input events. It asks the UI first (the canvas on top, the button
// under the finger), then the 3D world through its camera (cards, traps and level models), and
// keeps a small record per finger. Gestures: a finger down, a drag of a finger that began outside
// the UI, a tap (a lift without a move, outside the UI) and every lift. It also reports the Escape
// (back) key.
#include <string>

#include "engine/physics/collider.h"
#include "scene/input/touch_gestures.h"

class FingerGestureHandler : public TouchGestures<FingerGestureHandler> {
 public:
  /// The instance, or none.
  static inline reflect::Ref<FingerGestureHandler> Inst;

  void OnFingerDown(int32_t fingerIdx, engine::Vector2 position);
  void OnFingerMove(const engine::Touch& touch);
  void OnFingerUp(int32_t fingerIdx, engine::Vector2 position);
  void CheckClickNavigationBack();
  /// Made when missing.
  FingerInfo& GetFingerInfo(int32_t fingerIdx);
  /// The name of the top canvas under the position (empty when none) and the button there.
  std::string Cacl_FirstTouchCanvasAndButton(engine::Vector2 position,
                                             reflect::Ref<engine::SceneObject>& firstUIButton);
  /// The nearest canvas on `t` or its ancestors.
  static reflect::Ref<engine::Canvas> GetNearestCanvas(engine::Transform* t);
  static engine::Vector2 FixTouchDelta(const engine::Touch& touch);

  /// One frame's dispatch; runs after every update while the handler is enabled.
  void Dispatch();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class TouchGestures<FingerGestureHandler>;
  static constexpr bool kUnreportedUIDownChecksModels = true;
  static constexpr bool kTracesTouches = true;

  /// Outside the player's own card, a single-finger tap tells the card effects.
  void AfterTap();
  /// The nearest hit of a card, trap or level model under a screen point.
  bool GetTarget(engine::Vector2 position, engine::RaycastHit& target) const;
  /// The trap or level model under the position, by name.
  bool IsTouchModel(engine::Vector2 position, std::string& name) const;
  bool IsTouchCardModel(engine::RaycastHit& target) const;
  int dispatch_callback_ = -1;
};
