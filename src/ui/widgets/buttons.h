#pragma once
// Buttons of window templates: one with four extra script events, state materials and drags for
// the scripts' drag manager; one that squashes and bounces when pressed; one that leaves the press
// to its animator; and a toggle that shrinks while held.
#include <string>

#include "engine/animation/animation_curve.h"
#include "engine/animation/animator.h"
#include "engine/canvas/selectable.h"
#include "engine/scene/maths.h"
#include "engine/step/step.h"
#include "reflect/callable.h"

namespace VUSK::UI {

class ButtonDownEvent : public engine::UIEvent<> {};
class ButtonClickEvent : public engine::UIEvent<> {};
class ButtonUpEvent : public engine::UIEvent<> {};
class ButtonPointExitEvent : public engine::UIEvent<> {};

/// The five state materials of a button's target graphic; an unset one leaves the current material.
struct StateMaterials {
  reflect::Ref<engine::Material> PointerPressedMat, PointerNormalMat, PointerDisableMat,
      PointerHighlightedMat, PointerSelectedMat;
  void show(engine::Selectable::SelectionState state, engine::Graphic* target) const;
};

class ButtonEx : public engine::Button,
                 public StateMaterials,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  void Awake() override;

  int32_t dragId = 0;  ///< drags reach the scripts only from 1 up
  int32_t id = 0;      ///< the instance number, from 1
  reflect::Ref<ButtonDownEvent> m_OnClickDown = reflect::make<ButtonDownEvent>();
  reflect::Ref<ButtonClickEvent> m_OnClickNew = reflect::make<ButtonClickEvent>();
  reflect::Ref<ButtonUpEvent> m_OnClickUp = reflect::make<ButtonUpEvent>();
  reflect::Ref<ButtonPointExitEvent> m_OnPointExit = reflect::make<ButtonPointExitEvent>();
  reflect::Ref<ButtonDownEvent> get_onClickDown() const { return m_OnClickDown; }
  void set_onClickDown(const reflect::Ref<ButtonDownEvent>& e) {
    m_OnClickDown = e ? e : reflect::make<ButtonDownEvent>();
  }
  reflect::Ref<ButtonClickEvent> get_onClickNew() const { return m_OnClickNew; }
  void set_onClickNew(const reflect::Ref<ButtonClickEvent>& e) {
    m_OnClickNew = e ? e : reflect::make<ButtonClickEvent>();
  }
  reflect::Ref<ButtonUpEvent> get_onClickUp() const { return m_OnClickUp; }
  void set_onClickUp(const reflect::Ref<ButtonUpEvent>& e) {
    m_OnClickUp = e ? e : reflect::make<ButtonUpEvent>();
  }
  reflect::Ref<ButtonPointExitEvent> get_onPointExit() const { return m_OnPointExit; }
  void set_onPointExit(const reflect::Ref<ButtonPointExitEvent>& e) {
    m_OnPointExit = e ? e : reflect::make<ButtonPointExitEvent>();
  }
  static inline int32_t allocId = 0;
  static inline reflect::Ref<reflect::Callable> OnBeginDragFunc, OnDragFunc, OnEndDragFunc;
  static inline reflect::Value ClientDragMgr;

  /// Binds the drag handlers of the scripts' g_ClientDragMgr that are not bound yet.
  static void RegisterLuaFunction();
  static void DisposeLuaFunc();

  bool CanDebugInfo() const;
  bool CanDebugDetailInfo() const;
  static std::string GetPointerEventDataInfo(const reflect::Ref<engine::PointerEventData>& data);

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnPointerEnter(engine::PointerEventData& data) override;
  void OnPointerExit(engine::PointerEventData& data) override;
  void OnPointerClick(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

 protected:
  void DoStateTransition(SelectionState state, bool instant) override;

 private:
  bool raises(const engine::PointerEventData& data) const;
  void debug(int32_t type, const std::string& format) const;
  void drag(const reflect::Ref<reflect::Callable>& handler, engine::PointerEventData& data, bool with_object);
};

}  // namespace VUSK::UI

class ScaleButton : public engine::Button, public VUSK::UI::StateMaterials {
 public:
  /// Half a second over one curve for both axes: down to about 90 %, past full size, and back.
  void InitDefaultCurve();
  /// The transform that scales from now on; the default scale stays as it was read.
  void SetScaleTran(const reflect::Ref<engine::Transform>& tran);

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  reflect::Ref<engine::AnimationCurve> XCurve, YCurve;
  engine::Vector2 MaxScale{0.9f, 0.9f};
  reflect::Ref<engine::Transform> ScaleTran;
  float Duration = 0;
  float m_ElapseTime = 0;
  reflect::Ref<engine::Transform> m_Tran;
  engine::Vector3 m_DefaultScale;

 protected:
  void DoStateTransition(SelectionState state, bool instant) override;

 private:
  static engine::Step Press(reflect::Ref<ScaleButton> self);
};

class ScaleButtonOpt : public engine::Button {
 public:
  static constexpr int32_t POINTER_DOWN = 1;
  static constexpr int32_t IDLE = 0;
  static constexpr const char* BtnStatus = "BtnStatus";
  static constexpr const char* IDLE_ANIM_PATH = "IdleAnim";

  void ModifyIdleAnimIdx(int32_t animIdx);
  void ResetScale();

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  int32_t m_IdleAnimStateIdx = 0;
  reflect::Ref<engine::Animator> _animator;
  reflect::Ref<engine::Transform> _scalePivot;
};

class ScaleToggle : public engine::Toggle {
 public:
  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void Update() override;

  engine::Vector3 PressScale{0.9f, 0.9f, 0.9f};  ///< absolute
  reflect::Ref<engine::Transform> ScaleTran;
  float Strength = 1.5f;  ///< scale units a second
  engine::Vector3 m_DefaultScale, m_TargetScale;
  reflect::Ref<engine::Transform> m_Tran;
  bool m_Enabled = false;
};
