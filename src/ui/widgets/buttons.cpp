/*
 * Extends the engine's button and toggle with materials per selection state, extra script events
 * and scaling on press. ButtonEx raises its own events after the base handling and hands drags to
 * Lua functions, which RegisterLuaFunction must have bound before. ScaleButton plays a curve in a
 * coroutine, ScaleButtonOpt leaves the motion to an animator, and ScaleToggle moves towards a
 * target scale in Update. ScaleButton and ScaleToggle read their resting scale in Awake and put it
 * back in OnDisable, so Awake has to run before the first press.
 */
#include "ui/widgets/buttons.h"

#include <fmt/format.h>

#include <glm/glm.hpp>

#include "engine/canvas/ui_event_members.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "host/helpers/bug_log_recorder.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"
#include "reflect/delegate.h"

namespace {

using engine::PointerEventData;
using Self_ = VUSK::UI::ButtonEx;

// A prefix test: rfind with position 0 can match only at the start, so "CardBend3" passes and
// "MyCardBend" does not.
bool card_bend(const engine::Component& c) {
  return c.object() && c.object()->name().rfind("CardBend", 0) == 0;
}

// Replaces the first {0} only and does not scan the inserted value, so braces in an object's name
// do no harm. "OnPointerUp {0}" with "CardBend3" becomes "OnPointerUp CardBend3".
std::string fill(const std::string& format, const std::string& value) {
  std::string out = format;
  if (const size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
  return out;
}

}  // namespace

namespace VUSK::UI {

// A state without a material changes nothing, so the graphic keeps the one it had: going from
// Pressed to Highlighted with no highlighted material leaves the pressed one on show. A null
// target is accepted.
void StateMaterials::show(engine::Selectable::SelectionState state, engine::Graphic* target) const {
  using S = engine::Selectable::SelectionState;
  const reflect::Ref<engine::Material>* chosen = nullptr;
  switch (state) {
    case S::Normal:
      chosen = &PointerNormalMat;
      break;
    case S::Highlighted:
      chosen = &PointerHighlightedMat;
      break;
    case S::Pressed:
      chosen = &PointerPressedMat;
      break;
    case S::Selected:
      chosen = &PointerSelectedMat;
      break;
    case S::Disabled:
      chosen = &PointerDisableMat;
      break;
  }
  if (target && chosen && *chosen) target->set_material(*chosen);
}

// allocId is shared by all buttons of this class and counts upwards, so each Awake gives a new id.
// The drag handlers receive it to tell the buttons apart.
void ButtonEx::Awake() {
  engine::Button::Awake();
  id = ++allocId;
}

// Can be called repeatedly: without a Lua environment it does nothing, and a later call fills only
// the slots that are still empty. Functions replaced in Lua are therefore picked up only after
// DisposeLuaFunc.
void ButtonEx::RegisterLuaFunction() {
  const auto& env = VUSK::Engine::Common::LumoManager::m_LuaEnv;
  if (!env) return;
  auto& lua = env->state();
  const auto bind = [&](reflect::Ref<reflect::Callable>& slot, const char* path) {
    if (!slot) slot = lua.global(path).as_callable();
  };
  bind(OnBeginDragFunc, "g_ClientDragMgr.OnBeginDrag");
  bind(OnDragFunc, "g_ClientDragMgr.OnDrag");
  bind(OnEndDragFunc, "g_ClientDragMgr.OnEndDrag");
  if (ClientDragMgr.is_nil()) ClientDragMgr = lua.global("g_ClientDragMgr");
}

// Drops the references into Lua. Drags are then ignored, because drag() returns on an empty
// handler, until RegisterLuaFunction binds again.
void ButtonEx::DisposeLuaFunc() {
  OnBeginDragFunc = OnDragFunc = OnEndDragFunc = nullptr;
  ClientDragMgr = reflect::Value();
}

bool ButtonEx::CanDebugInfo() const { return BugLogRecorder::RecordRenderObjLog && card_bend(*this); }
bool ButtonEx::CanDebugDetailInfo() const { return BugLogRecorder::DebugCardDetailInfo && card_bend(*this); }

std::string ButtonEx::GetPointerEventDataInfo(const reflect::Ref<PointerEventData>& data) {
  // Null gives an empty text, so the log line stays valid with nothing after its label.
  if (!data) return {};
  std::string out = data->text();
  out += "\n<b>pointerId</b>: " + std::to_string(data->pointerId);
  out += fmt::format("\n<b>clickTime</b>: {}", data->clickTime);
  out += "\n<b>clickCount</b>: " + std::to_string(data->clickCount);
  out += std::string("\n<b>dragging</b>: ") + (data->dragging ? "True" : "False");
  out += fmt::format("\n<b>scrollDelta</b>: ({:.1f}, {:.1f})", data->scrollDelta.x, data->scrollDelta.y);
  out += "\n<b>selectedObject</b>: " +
         (data->selectedObject ? data->selectedObject->name() : std::string("null"));
  return out;
}

void ButtonEx::debug(int32_t type, const std::string& format) const {
  BugLogRecorder::LogDebugInfo(type, fill(format, object() ? object()->name() : std::string()));
}

// Shared condition of the extra events. The callers ask it after the base handling, so a button
// that was disabled or made non-interactable in the meantime raises nothing.
bool ButtonEx::raises(const PointerEventData& data) const {
  return data.button == engine::PointerButton::Left && isActiveAndEnabled() && IsInteractable();
}

void ButtonEx::OnPointerDown(PointerEventData& data) {
  if (CanDebugInfo()) debug(5, "OnPointerDown {0}");
  engine::Button::OnPointerDown(data);
  if (raises(data)) m_OnClickDown->Invoke();
}

void ButtonEx::OnPointerClick(PointerEventData& data) {
  if (CanDebugInfo()) debug(5, "OnPointerClick {0}");
  engine::Button::OnPointerClick(data);
  // Comes in addition to whatever the base button does on a click, and after it.
  if (raises(data)) m_OnClickNew->Invoke();
}

void ButtonEx::OnPointerUp(PointerEventData& data) {
  if (CanDebugInfo()) debug(5, "OnPointerUp {0}");
  engine::Button::OnPointerUp(data);
  if (raises(data)) m_OnClickUp->Invoke();
}

void ButtonEx::OnPointerExit(PointerEventData& data) {
  if (CanDebugInfo()) debug(5, "OnPointerExit {0}");
  if (CanDebugDetailInfo())
    BugLogRecorder::LogDebugInfo(101, fill("OnPointerExit Detail {0}",
                                           GetPointerEventDataInfo(reflect::Ref<PointerEventData>(&data))));
  engine::Button::OnPointerExit(data);
  // Leaving the button is enough for this event; no press has to come before it.
  if (raises(data)) m_OnPointExit->Invoke();
}

void ButtonEx::OnPointerEnter(PointerEventData& data) {
  // A card pressed while another object took the press: the press moves to this card.
  if (BugLogRecorder::OpenUIPressEventFix && card_bend(*this)) {
    const auto now = data.pointerCurrentRaycast.gameObject;
    const auto pressed = data.pointerPressRaycast.gameObject;
    // card_bend has already shown that this button has an object, so a raycast that hit nothing
    // cannot match it. The change is made before the base call, which therefore sees the moved
    // press.
    if (now.get() == object() && pressed.get() != object()) {
      data.pointerPress = data.pointerEnter;
      if (CanDebugInfo()) debug(5, "OnPointerEnter custom reset {0}");
    }
  }
  if (CanDebugInfo()) debug(5, "OnPointerEnter {0}");
  if (CanDebugDetailInfo())
    BugLogRecorder::LogDebugInfo(101, fill("OnPointerEnter Detail {0}",
                                           GetPointerEventDataInfo(reflect::Ref<PointerEventData>(&data))));
  engine::Button::OnPointerEnter(data);
}

// A dragId below 1 marks a button that takes no part in dragging. The manager table goes first, as
// the self of a Lua colon call, then dragId, this button's id and the event. The delegate's
// signature has to list the same arguments as the call, hence the two branches.
void ButtonEx::drag(const reflect::Ref<reflect::Callable>& handler, PointerEventData& data,
                    bool with_object) {
  if (dragId < 1 || !handler) return;
  const reflect::Ref<PointerEventData> event(&data);
  if (with_object) {
    const reflect::Delegate<void(reflect::Value, int32_t, int32_t, reflect::Ref<PointerEventData>,
                                 reflect::Ref<engine::SceneObject>)>
        call(handler);
    call(ClientDragMgr, dragId, id, event, gameObject());
  } else {
    const reflect::Delegate<void(reflect::Value, int32_t, int32_t, reflect::Ref<PointerEventData>)> call(
        handler);
    call(ClientDragMgr, dragId, id, event);
  }
}

void ButtonEx::OnBeginDrag(PointerEventData& data) {
  if (CanDebugInfo()) debug(5, "OnBeginDrag {0}");
  drag(OnBeginDragFunc, data, true);
}

// Sends no object, unlike the begin and end of the drag; the scripts can still identify the button
// by its id.
void ButtonEx::OnDrag(PointerEventData& data) { drag(OnDragFunc, data, false); }

void ButtonEx::OnEndDrag(PointerEventData& data) {
  if (CanDebugInfo()) debug(6, "OnEndDrag {0}");
  drag(OnEndDragFunc, data, true);
}

// The base transition runs first, so the state's material is applied on top of what it did.
void ButtonEx::DoStateTransition(SelectionState state, bool instant) {
  engine::Button::DoStateTransition(state, instant);
  show(state, targetGraphic().get());
}

}  // namespace VUSK::UI

// ---- ScaleButton ----

void ScaleButton::InitDefaultCurve() {
  // Both axes share one curve object, so editing one changes the other. The value is 0 at rest and
  // 1 at full MaxScale: it rises to 0.985 at half time, is back near 0 at 0.594, swings to -0.423
  // on the other side of the resting scale, then to 0.142, and ends at 0. With this Duration the
  // first peak comes after about 0.25 seconds.
  Duration = 0.5f;
  using K = engine::Keyframe;
  XCurve = YCurve = reflect::make<engine::AnimationCurve>(
      std::vector<K>{K(0, 0, 7.359f, 0.088f, 0, 0.089f), K(0.498f, 0.985f, -3.791f, 0.858f, 0.333f, 0.333f),
                     K(0.594f, 0.017f, -6.246f, -6.246f, 0.333f, 0.413f),
                     K(0.71f, -0.423f, -0.144f, -0.144f, 0.333f, 0.333f),
                     K(0.928f, 0.142f, 0.76f, 0.76f, 0.333f, 0.333f), K(1, 0, -1.702f, -1.702f, 0.952f, 0)});
}

// Sets both fields so that it works before and after Awake, which takes m_Tran from ScaleTran.
// Null is ignored and keeps the present target.
void ScaleButton::SetScaleTran(const reflect::Ref<engine::Transform>& tran) {
  if (tran) m_Tran = ScaleTran = tran;
}

void ScaleButton::Awake() {
  engine::Button::Awake();
  // Without an assigned target the button scales itself.
  m_Tran = ScaleTran ? ScaleTran : reflect::Ref<engine::Transform>(&transform());
  m_DefaultScale = engine::Vector3(m_Tran->local_scale());
}

void ScaleButton::OnDisable() {
  m_ElapseTime = 0;
  // Brings back the resting scale when the button is disabled in mid-press. m_Tran is still null
  // if Awake has not run.
  if (m_Tran) m_Tran->set_local_scale(m_DefaultScale.glm());
  engine::Button::OnDisable();
}

void ScaleButton::OnPointerDown(engine::PointerEventData& data) {
  engine::Button::OnPointerDown(data);
  if (!IsInteractable()) return;
  // Runs of Press share m_ElapseTime, so two at once would both add to it and finish early; the
  // old one is stopped first.
  StopAllCoroutines();
  StartCoroutine(Press(reflect::Ref<ScaleButton>(this)));
}

void ScaleButton::OnPointerUp(engine::PointerEventData& data) {
  engine::Button::OnPointerUp(data);
  // Sets the normal material even if the base transition has just chosen that of another state.
  if (IsInteractable() && PointerNormalMat && targetGraphic())
    targetGraphic()->set_material(PointerNormalMat);
}

void ScaleButton::DoStateTransition(SelectionState state, bool instant) {
  engine::Button::DoStateTransition(state, instant);
  show(state, targetGraphic().get());
}

// Takes the reference by value, so the object outlives the waits in between, and asks alive()
// after a wait because the button may be destroyed meanwhile. A Duration of 0 skips the loop and
// with it the division.
engine::Step ScaleButton::Press(reflect::Ref<ScaleButton> self) {
  co_await engine::NextFrame{};
  self->m_ElapseTime = 0;
  while (self.alive() && self->m_ElapseTime < self->Duration) {
    co_await engine::NextFrame{};
    if (!self.alive()) co_return;
    self->m_ElapseTime += engine::Time::current().delta_time();
    // The last step can pass 1: 0.48 seconds plus a frame of 0.04 gives 1.04 for a Duration of
    // 0.5. The button ends at its resting scale only if the curve yields 0 there.
    const float t = self->m_ElapseTime / self->Duration;
    const glm::vec3 base = self->m_DefaultScale.glm();
    const float x = self->XCurve ? self->XCurve->Evaluate(t) : 0,
                y = self->YCurve ? self->YCurve->Evaluate(t) : 0;
    if (self->m_Tran) {
      const float z = self->m_Tran->local_scale().z;
      // MaxScale is a factor on the resting scale, not a scale itself. With base 2, factor 0.9 and
      // curve value 0.985 the result is 2 + (1.8 - 2) * 0.985 = 1.803. A missing curve counts as 0
      // and leaves its axis at rest, and z is kept as it is.
      self->m_Tran->set_local_scale({base.x + (base.x * self->MaxScale.x - base.x) * x,
                                     base.y + (base.y * self->MaxScale.y - base.y) * y, z});
    }
  }
}

// ---- ScaleButtonOpt ----

void ScaleButtonOpt::Awake() {
  engine::Button::Awake();
  // Animator and pivot are both optional; the methods below test for them before use.
  _animator = object()->GetComponent<engine::Animator>();
  _scalePivot = reflect::Ref<engine::Transform>(transform().Find("ScalePivot"));
}

// The index is kept even without an animator. It is the value of an animator integer here and the
// trigger id in OnPointerUp.
void ScaleButtonOpt::ModifyIdleAnimIdx(int32_t animIdx) {
  m_IdleAnimStateIdx = animIdx;
  if (_animator) _animator->SetInteger(IDLE_ANIM_PATH, animIdx);
}

// Goes to a scale of exactly 1 on each axis, not to one remembered from Awake.
void ScaleButtonOpt::ResetScale() {
  if (_scalePivot) _scalePivot->set_local_scale({1, 1, 1});
}

void ScaleButtonOpt::OnPointerDown(engine::PointerEventData& data) {
  engine::Button::OnPointerDown(data);
  if (IsInteractable() && _animator) _animator->SetInteger(BtnStatus, POINTER_DOWN);
}

void ScaleButtonOpt::OnPointerUp(engine::PointerEventData& data) {
  engine::Button::OnPointerUp(data);
  if (!IsInteractable() || !_animator) return;
  // The status returns to idle before the trigger is set, so the animator has both when it next
  // evaluates.
  _animator->SetInteger(BtnStatus, IDLE);
  _animator->SetTriggerById(m_IdleAnimStateIdx);
}

// ---- ScaleToggle ----

void ScaleToggle::Awake() {
  engine::Toggle::Awake();
  m_Tran = ScaleTran ? ScaleTran : reflect::Ref<engine::Transform>(&transform());
  // Target and resting scale start out equal, so there is nothing to move to until a press.
  m_DefaultScale = m_TargetScale = engine::Vector3(m_Tran->local_scale());
}

void ScaleToggle::OnDisable() {
  engine::Toggle::OnDisable();
  if (m_Tran) m_Tran->set_local_scale(m_DefaultScale.glm());
}

void ScaleToggle::OnPointerDown(engine::PointerEventData& data) {
  engine::Toggle::OnPointerDown(data);
  if (!IsInteractable()) return;
  // PressScale is an absolute scale, unlike ScaleButton's MaxScale. The handler only sets the
  // target; m_Enabled wakes Update, which does the moving.
  m_TargetScale = PressScale;
  m_Enabled = true;
}

void ScaleToggle::OnPointerUp(engine::PointerEventData& data) {
  engine::Toggle::OnPointerUp(data);
  if (!IsInteractable()) return;
  m_TargetScale = m_DefaultScale;
  m_Enabled = true;
}

void ScaleToggle::Update() {
  if (!m_Enabled || !m_Tran) return;
  const glm::vec3 now = m_Tran->local_scale(), target = m_TargetScale.glm();
  // Strength is a speed in scale units per second, measured along the straight line to the target.
  // With Strength 2 and frames of 0.02 seconds the step is 0.04, so a gap of 0.1 closes in three
  // frames.
  const float step = engine::Time::current().delta_time() * Strength;
  const glm::vec3 to = target - now;
  const float left = glm::length(to);
  // Landing exactly on the target prevents overshoot and lets Update rest. It also catches a
  // distance of 0, which the division below could not take.
  if (left <= step) {
    m_Tran->set_local_scale(target);
    m_Enabled = false;
  } else {
    m_Tran->set_local_scale(now + to / left * step);
  }
}

namespace {
// Works for any class with the five material fields; ButtonEx and ScaleButton use it, so both show
// them to scripts under the same names.
template <class T>
void describe_state_materials(reflect::TypeBuilder<T>& type) {
  type.field("PointerPressedMat", &T::PointerPressedMat);
  type.field("PointerNormalMat", &T::PointerNormalMat);
  type.field("PointerDisableMat", &T::PointerDisableMat);
  type.field("PointerHighlightedMat", &T::PointerHighlightedMat);
  type.field("PointerSelectedMat", &T::PointerSelectedMat);
}
}  // namespace

VUSK_CLASS(VUSK::UI::ButtonDownEvent, reflect::Object) { engine::describe_ui_event(type); }
VUSK_CLASS(VUSK::UI::ButtonClickEvent, reflect::Object) { engine::describe_ui_event(type); }
VUSK_CLASS(VUSK::UI::ButtonUpEvent, reflect::Object) { engine::describe_ui_event(type); }
VUSK_CLASS(VUSK::UI::ButtonPointExitEvent, reflect::Object) { engine::describe_ui_event(type); }

// RegisterLuaFunction and DisposeLuaFunc are exposed because Awake does not bind the drag
// handlers; the scripts can choose the moment.
VUSK_CLASS(VUSK::UI::ButtonEx, engine::Button) {
  type.field("dragId", &Self::dragId);
  type.field("id", &Self::id);
  type.property("onClickDown", &Self::get_onClickDown, &Self::set_onClickDown);
  type.property("onClickNew", &Self::get_onClickNew, &Self::set_onClickNew);
  type.property("onClickUp", &Self::get_onClickUp, &Self::set_onClickUp);
  type.property("onPointExit", &Self::get_onPointExit, &Self::set_onPointExit);
  describe_state_materials(type);
  type.static_field("allocId", &Self::allocId);
  type.method("RegisterLuaFunction", &Self::RegisterLuaFunction);
  type.method("DisposeLuaFunc", &Self::DisposeLuaFunc);
}

VUSK_CLASS(ScaleButton, engine::Button) {
  type.field("XCurve", &Self::XCurve);
  type.field("YCurve", &Self::YCurve);
  type.field("MaxScale", &Self::MaxScale);
  type.field("ScaleTran", &Self::ScaleTran);
  type.field("Duration", &Self::Duration);
  describe_state_materials(type);
  type.method("InitDefaultCurve", &Self::InitDefaultCurve);
  type.method("SetScaleTran", &Self::SetScaleTran);
}

VUSK_CLASS(ScaleButtonOpt, engine::Button) {
  type.method("ModifyIdleAnimIdx", &Self::ModifyIdleAnimIdx);
  type.method("ResetScale", &Self::ResetScale);
}

// m_DefaultScale and m_TargetScale are not registered; the pointer handlers and Awake manage them.
VUSK_CLASS(ScaleToggle, engine::Toggle) {
  type.field("PressScale", &Self::PressScale);
  type.field("ScaleTran", &Self::ScaleTran);
  type.field("Strength", &Self::Strength);
}
