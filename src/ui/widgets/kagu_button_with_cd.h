#pragma once
// Buttons with a state of their own: one that locks itself for a cool-down after each click, and
// an on/off switch that shows its state by sprite and by which of two children is visible.
#include <cstdint>

#include "engine/canvas/image.h"
#include "engine/canvas/selectable.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

enum class CDState : int32_t { CD_Off = 0, CD_On = 1 };

/// Available (CD_Off) or locked (CD_On). A click locks it for `m_CD` seconds of scaled frame time;
/// the frame that finds the lock run out unlocks it. With `OnStateChanged` set, the handler decides
/// what a state change does and the interactable flag is left alone.
class KAGUButtonWithCD : public engine::Button {
 public:
  float m_CD = 5;  ///< below 0 the lock never ends by itself
  float m_CurCD = -1;
  reflect::Delegate<void(CDState)> OnStateChanged;
  reflect::Ref<engine::Image> switchTarget;
  reflect::Ref<engine::Sprite> m_OnSprite, m_OffSprite;
  CDState m_State = CDState::CD_Off;

  /// Every call that leaves the button locked restarts the lock, changed or not.
  void SetState(CDState state);
  void SetState(int32_t state) { SetState(static_cast<CDState>(state)); }
  void SwitchSprte(CDState state);
  void ResetState();
  bool get_IsOn() const { return m_State == CDState::CD_Off; }
  void set_IsOn(bool on) { SetState(on ? CDState::CD_Off : CDState::CD_On); }

  void OnPointerClick(engine::PointerEventData& data) override;
  void Update() override;
  void OnEnable() override;
  void OnDestroy() override;
};

class SwitchButton : public engine::Button {
 public:
  reflect::Ref<engine::Image> m_Background;
  reflect::Ref<engine::Sprite> m_OffBgSprite, m_OnBgSprite;
  reflect::Ref<engine::SceneObject> m_OffBtn, m_OnBtn;
  bool m_isOn = false;

  void SetOn(bool isOn);
  bool get_IsOn() const { return m_isOn; }
  void set_IsOn(bool on) { SetOn(on); }

  /// Switches before the click listeners run, so that they see the new state.
  void OnPointerClick(engine::PointerEventData& data) override;
};

}  // namespace VUSK::UI
