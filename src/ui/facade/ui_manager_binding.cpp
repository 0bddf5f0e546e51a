// Script event binding: the keyed records, written once for every event kind, and the callbacks
// that tweens take directly.
#include "ui/facade/ui_manager_binding.h"

#include "engine/animation/animator.h"
#include "fx/anim/auto_animator.h"

#include "engine/canvas/dropdown.h"

#include <functional>
#include <tuple>

#include "engine/canvas/input_field.h"
#include "engine/canvas/loop_scroll_rect.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/selectable.h"
#include "engine/tween/tween.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/custom_dropdown.h"
#include "ui/widgets/kagu_dragable_control.h"
#include "ui/widgets/loop_scroll_rect_bottom_refresh.h"
#include "ui/widgets/scroll_drag_widgets.h"
#include "ui/widgets/scroll_rect_center.h"
#include "ui/widgets/tab_button.h"

namespace VUSK::UI {

// ---- the records ----

void VelloActionData<>::RegistAction() {
  // A record lacking its event or callback attaches nothing, yet `add` has already stored it under
  // a key, which can be unbound like any other.
  if (!m_Event || !m_Callback) return;
  if (!listener_.empty()) m_Event->RemoveListener(listener_);  // attached once, however often asked
  // The listener holds a `Ref` to the record, not a bare `this`, so the record outlasts its
  // removal from `m_dicFuns` for as long as a listener still refers to it.
  reflect::Ref<VelloActionData> self(this);
  // Kept in `listener_` because `RemoveListener` needs the same value that was added.
  listener_ = Callback::from([self] { self->OnCallback(); });
  m_Event->AddListener(listener_);
}

// Emptying `listener_` marks the record as detached: a second call returns at once, and
// `RegistAction` can attach it afresh.
void VelloActionData<>::UnregistAction() {
  if (!m_Event || listener_.empty()) return;
  m_Event->RemoveListener(listener_);
  listener_ = {};
}

void VelloActionData<>::OnCallback() {
  // Read before the call: the callback may unbind this record.
  const Callback callback = m_Event ? m_Callback : Callback();
  // Raised only around the callback of a recorded click, so code running inside that callback can
  // tell that a click led to it.
  if (m_RecordClickedState) UIManager::InInUIClickedRecording = true;
  // A local object whose destructor lowers the flag on the way out, whether the callback returns
  // or throws. It has to be declared before the call below.
  struct Lower {
    ~Lower() { UIManager::InInUIClickedRecording = false; }
  } lower;
  // The copy is empty when the event is gone or no callback was set, and then nothing runs.
  if (callback) callback();
}

namespace {

// Turns a script value into a callable reference. Nil, a number or any other kind gives an empty
// reference instead of an error, and the callers decide what empty means: a keyed record attaches
// nothing, while a tween gets it passed on.
reflect::Ref<reflect::Callable> callable(const reflect::Value& v) {
  return v.kind() == reflect::Value::Kind::Callable ? v.as_callable() : reflect::Ref<reflect::Callable>();
}

/// Algorithm of every keyed registration: a record, the next key, stored, then attached.
template <class Record, class... Args>
int32_t add(Args&&... args) {
  // Tested before a key is drawn, so a call without a facade uses up no key.
  if (!UIManager::instance) return 0;
  auto record = reflect::make<Record>(std::forward<Args>(args)...);
  const int32_t key = VelloActionDataBase::GenNewFuncIndex();
  // Stored before attaching, so the key can already be unbound should the event fire as soon as
  // the listener is added.
  UIManager::instance->m_dicFuns[key] = record;
  record->RegistAction();
  return key;
}

/// The arguments an event carries, found through its UIEvent base.
template <class... A>
std::tuple<A...> event_arguments(const engine::UIEvent<A...>&);

// Chooses the registration call from the argument types of an event. The general template has no
// body, so binding an event with arguments not listed below fails at compile time instead of
// passing the wrong values to a script.
template <class... A>
struct Register;
template <>
struct Register<> {
  // The one specialisation that passes `recorded` on, since only records without arguments take
  // the click-recording flag.
  static int32_t run(const reflect::Ref<engine::UIEvent<>>& e, reflect::Ref<reflect::Callable> fn,
                     bool recorded) {
    return UIManagerBinding::RegVelloAction(e, reflect::Delegate<void()>(std::move(fn)), recorded);
  }
};
template <>
struct Register<std::string> {
  // The unnamed flag is accepted and dropped, which keeps `run` callable in the same way for every
  // kind of event.
  static int32_t run(const reflect::Ref<engine::UIEvent<std::string>>& e, reflect::Ref<reflect::Callable> fn,
                     bool) {
    return UIManagerBinding::RegVelloAction(e, reflect::Delegate<void(std::string)>(std::move(fn)));
  }
};
template <>
struct Register<bool> {
  // Bool has a registration name of its own, so the right function is chosen by name and not by
  // overload.
  static int32_t run(const reflect::Ref<engine::UIEvent<bool>>& e, reflect::Ref<reflect::Callable> fn, bool) {
    return UIManagerBinding::RegVelloActionBool(e, reflect::Delegate<void(bool)>(std::move(fn)));
  }
};
template <>
struct Register<engine::Vector2> {
  static int32_t run(const reflect::Ref<engine::UIEvent<engine::Vector2>>& e,
                     reflect::Ref<reflect::Callable> fn, bool) {
    return UIManagerBinding::RegVelloActionVector2(e,
                                                   reflect::Delegate<void(engine::Vector2)>(std::move(fn)));
  }
};
template <>
struct Register<int32_t> {
  // Shares the name `RegVelloAction` with the plain and text forms; the type of `e` picks the
  // overload.
  static int32_t run(const reflect::Ref<engine::UIEvent<int32_t>>& e, reflect::Ref<reflect::Callable> fn,
                     bool) {
    return UIManagerBinding::RegVelloAction(e, reflect::Delegate<void(int32_t)>(std::move(fn)));
  }
};

// Unpacks the tuple that `event_arguments` yields: `std::tuple<bool>` leads to `Register<bool>`,
// and the empty tuple to `Register<>`.
template <class Tuple>
struct RegisterFor;
template <class... A>
struct RegisterFor<std::tuple<A...>> : Register<A...> {};

using PlainSignature = int32_t (*)(const reflect::Ref<engine::UIEvent<>>&, const reflect::Delegate<void()>&,
                                   bool);
using TextSignature = int32_t (*)(const reflect::Ref<engine::UIEvent<std::string>>&,
                                  const reflect::Delegate<void(std::string)>&);
using IntSignature = int32_t (*)(const reflect::Ref<engine::UIEvent<int32_t>>&,
                                 const reflect::Delegate<void(int32_t)>&);

}  // namespace

// ---- internal registration ----

int32_t UIManagerBinding::RegVelloAction(const reflect::Ref<engine::UIEvent<>>& e,
                                         const reflect::Delegate<void()>& callback, bool recordClickedState) {
  // `RegVelloAction` has three overloads, so its bare address would be ambiguous; the cast names
  // the one meant. The text and integer forms below do the same.
  VUSK_HOTFIX_STATIC(static_cast<PlainSignature>(&UIManagerBinding::RegVelloAction), e, callback,
                     recordClickedState);
  return add<VelloActionData<>>(e, callback, recordClickedState);
}

int32_t UIManagerBinding::RegVelloAction(const reflect::Ref<engine::UIEvent<std::string>>& e,
                                         const reflect::Delegate<void(std::string)>& callback) {
  VUSK_HOTFIX_STATIC(static_cast<TextSignature>(&UIManagerBinding::RegVelloAction), e, callback);
  return add<VelloActionData<std::string>>(e, callback);
}

int32_t UIManagerBinding::RegVelloActionBool(const reflect::Ref<engine::UIEvent<bool>>& e,
                                             const reflect::Delegate<void(bool)>& callback) {
  // This name has a single function, so its address needs no cast.
  VUSK_HOTFIX_STATIC(&UIManagerBinding::RegVelloActionBool, e, callback);
  return add<VelloActionData<bool>>(e, callback);
}

int32_t UIManagerBinding::RegVelloActionVector2(const reflect::Ref<engine::UIEvent<engine::Vector2>>& e,
                                                const reflect::Delegate<void(engine::Vector2)>& callback) {
  VUSK_HOTFIX_STATIC(&UIManagerBinding::RegVelloActionVector2, e, callback);
  return add<VelloActionData<engine::Vector2>>(e, callback);
}

int32_t UIManagerBinding::RegVelloAction(const reflect::Ref<engine::UIEvent<int32_t>>& e,
                                         const reflect::Delegate<void(int32_t)>& callback) {
  VUSK_HOTFIX_STATIC(static_cast<IntSignature>(&UIManagerBinding::RegVelloAction), e, callback);
  return add<VelloActionData<int32_t>>(e, callback);
}

// ---- the keyed family ----

template <class W, auto event, bool recorded>
int32_t UIManagerBinding::bind(const reflect::Value& widget, const reflect::Value& callback) {
  // The extra parentheses keep the commas of the template arguments from being read as separators
  // between macro arguments.
  VUSK_HOTFIX_STATIC((&UIManagerBinding::bind<W, event, recorded>), widget, callback);
  const auto target = facade::widget<W>(widget);
  // A missing widget or event gives 0 without a log, so a script that needs the binding has to
  // check the key.
  if (!target) return 0;
  // `std::invoke` accepts a pointer to a member function as well as one to a data member, so
  // `event` may be a getter or a field.
  const auto e = std::invoke(event, *target);
  if (!e) return 0;
  using Arguments = decltype(event_arguments(*e));
  // `event_arguments` is only declared, as `decltype` never calls it; it works for event classes
  // derived from `UIEvent` too. For an event carrying a bool the path is `Register<bool>::run`,
  // then `RegVelloActionBool`, then `add<VelloActionData<bool>>`, whose key comes back here.
  return RegisterFor<Arguments>::run(e, callable(callback), recorded);
}

// `true` marks this as a recorded click: `InInUIClickedRecording` is up while the script callback
// runs.
int32_t UIManagerBinding::Vello_RegisterKAGUButtonOnClick(const reflect::Value& button,
                                                          const reflect::Value& callback) {
  return bind<engine::Button, &engine::Button::onClick, true>(button, callback);
}

// The flag keeps its default of false, so a press does not count as a recorded click; the release
// and the pointer exit are bound the same way.
int32_t UIManagerBinding::Vello_RegisterKAGUButtonExOnClickDown(const reflect::Value& button,
                                                                const reflect::Value& callback) {
  return bind<ButtonEx, &ButtonEx::get_onClickDown>(button, callback);
}

// Listens to `get_onClickNew` and not to `engine::Button::onClick`. Besides the plain button's
// click, this is the only widget binding here that raises the recording flag.
int32_t UIManagerBinding::Vello_RegisterKAGUButtonExOnClick(const reflect::Value& button,
                                                            const reflect::Value& callback) {
  return bind<ButtonEx, &ButtonEx::get_onClickNew, true>(button, callback);
}

int32_t UIManagerBinding::Vello_RegisterKAGUButtonExOnClickUp(const reflect::Value& button,
                                                              const reflect::Value& callback) {
  return bind<ButtonEx, &ButtonEx::get_onClickUp>(button, callback);
}

int32_t UIManagerBinding::Vello_RegisterKAGUButtonExOnPointExit(const reflect::Value& button,
                                                                const reflect::Value& callback) {
  return bind<ButtonEx, &ButtonEx::get_onPointExit>(button, callback);
}

// The value type is not named here, since `bind` reads it from the event; if the event's type
// changes, the callback's signature follows at compile time.
int32_t UIManagerBinding::Vello_RegisterKAGUToggleOnValueChanged(const reflect::Value& toggle,
                                                                 const reflect::Value& callback) {
  return bind<engine::Toggle, &engine::Toggle::onValueChanged>(toggle, callback);
}

int32_t UIManagerBinding::Vello_RegisterKAGUTextOnValueChanged(const reflect::Value& field,
                                                               const reflect::Value& callback) {
  return bind<engine::InputField, &engine::InputField::onValueChanged>(field, callback);
}

// Separate from the value-changed binding: a script that wants both on one field holds two keys
// and has to unbind each of them.
int32_t UIManagerBinding::Vello_RegisterKAGUTextOnEndEdit(const reflect::Value& field,
                                                          const reflect::Value& callback) {
  return bind<engine::InputField, &engine::InputField::onEndEdit>(field, callback);
}

int32_t UIManagerBinding::Vello_RegisterScrollRectOnValueChange(const reflect::Value& scroll,
                                                                const reflect::Value& callback) {
  return bind<engine::ScrollRect, &engine::ScrollRect::onValueChanged>(scroll, callback);
}

int32_t UIManagerBinding::Vello_RegisterKAGUDropdownOnValueChanged(const reflect::Value& dropdown,
                                                                   const reflect::Value& callback) {
  return bind<engine::Dropdown, &engine::Dropdown::onValueChanged>(dropdown, callback);
}

int32_t UIManagerBinding::Vello_RegisterKAGUTabButtonOnValueChanged(const reflect::Value& tab,
                                                                    const reflect::Value& callback) {
  return bind<TabButton, &TabButton::onValueChanged>(tab, callback);
}

int32_t UIManagerBinding::Vello_RegisterScrollRectCenterOnValueChange(const reflect::Value& center,
                                                                      const reflect::Value& callback) {
  return bind<ScrollRectCenter, &ScrollRectCenter::onValueChanged>(center, callback);
}

// The start of a drag, its end and the value change are three records with three keys; unbinding
// one leaves the others attached.
int32_t UIManagerBinding::Vello_RegisterScrollRectCenterDragBegin(const reflect::Value& center,
                                                                  const reflect::Value& callback) {
  return bind<ScrollRectCenter, &ScrollRectCenter::onScrollRectCenterDragBegin>(center, callback);
}

int32_t UIManagerBinding::Vello_RegisterScrollRectCenterDragEnd(const reflect::Value& center,
                                                                const reflect::Value& callback) {
  return bind<ScrollRectCenter, &ScrollRectCenter::onScrollRectCenterDragEnd>(center, callback);
}

// The event member is named through the base class `engine::ScrollRect`, while the widget has to
// be a `LoopScrollRect`; a pointer to a base member applies to the derived object.
int32_t UIManagerBinding::Vello_RegisterLoopScollRectOnValueChanged(const reflect::Value& list,
                                                                    const reflect::Value& callback) {
  return bind<engine::LoopScrollRect, &engine::ScrollRect::onValueChanged>(list, callback);
}

int32_t UIManagerBinding::Vello_RegisterLoopScollRectOnRefresh(const reflect::Value& list,
                                                               const reflect::Value& callback) {
  // This body does not go through `bind`, so it carries its own hotfix hook.
  VUSK_HOTFIX_STATIC(&UIManagerBinding::Vello_RegisterLoopScollRectOnRefresh, list, callback);
  const auto target = facade::widget<engine::LoopScrollRect>(list);
  if (!target) return 0;
  auto refresh = target->object()->GetComponent<LoopScrollRectBottomRefresh>();
  // Added at the first registration; later calls find the same component, so a list does not
  // collect several.
  if (!refresh) refresh = target->object()->AddComponent<LoopScrollRectBottomRefresh>();
  // Registered directly because the event sits on the neighbouring component and not on the list
  // that was passed in. The key is unbound like any other, and `false` means that no click is
  // recorded.
  return RegVelloAction(refresh->onRefreshAction(), reflect::Delegate<void()>(callable(callback)), false);
}

int32_t UIManagerBinding::Vello_RegisterScrollOnDragEnd(const reflect::Value& scroll,
                                                        const reflect::Value& callback) {
  VUSK_HOTFIX_STATIC(&UIManagerBinding::Vello_RegisterScrollOnDragEnd, scroll, callback);
  const auto view = facade::widget<engine::ScrollRect>(scroll);
  if (!view) return 0;
  const auto detect = view->object()->GetComponent<ScrollViewDragDetect>();
  // Unlike the refresh component above, a missing detector is not added: the scroll view has to be
  // set up with one beforehand.
  if (!detect) {
    D::LogError("Can't Find the ScrollViewDragDetect");
    return 0;
  }
  // The event carries a vector, so the script callback receives one `Vector2`.
  return RegVelloActionVector2(detect->onDragEndEvent,
                               reflect::Delegate<void(engine::Vector2)>(callable(callback)));
}

// ---- the draggable control ----

template <auto list, class Callback>
void UIManagerBinding::on_drag(const reflect::Value& control, const Callback& callback) {
  // Parenthesised for the same reason as in `bind`: the template arguments contain a comma.
  VUSK_HOTFIX_STATIC((&UIManagerBinding::on_drag<list, Callback>), control, callback);
  const auto target = facade::widget<KAGUDragableControl>(control);
  // `list` picks which of the control's callback lists grows. An empty callback is never added, so
  // a nil from a script leaves the list as it was. No key is returned, hence
  // `Vello_UnRegisterLuaFun` cannot take the callback off again.
  if (target && callback) std::invoke(list, *target).add(callback);
}

// Only `list` is spelled out; the callback type is deduced from the argument. The start of a drag
// passes no values.
void UIManagerBinding::Vello_RegisterKAGUDragableBeginDrag(const reflect::Value& control,
                                                           const reflect::Delegate<void()>& callback) {
  on_drag<&KAGUDragableControl::m_onBeginDrag>(control, callback);
}

// Here, as at the end of a drag, the callback takes two floats, and the delegate type has to match
// what the control's list holds.
void UIManagerBinding::Vello_RegisterKAGUDragableOnDrag(
    const reflect::Value& control, const reflect::Delegate<void(float, float)>& callback) {
  on_drag<&KAGUDragableControl::m_onDrag>(control, callback);
}

void UIManagerBinding::Vello_RegisterKAGUDragableEndDrag(
    const reflect::Value& control, const reflect::Delegate<void(float, float)>& callback) {
  on_drag<&KAGUDragableControl::m_onEndDrag>(control, callback);
}

// ---- unbinding ----

void UIManagerBinding::RegisterEnhancedDropdownListShowAction(
    const reflect::Value& go, const reflect::Delegate<void(reflect::Ref<engine::SceneObject>)>& action) {
  VUSK_HOTFIX_STATIC(&UIManagerBinding::RegisterEnhancedDropdownListShowAction, go, action);
  const auto object = facade::scene_object(go);
  // A missing object gives an empty dropdown reference, so the single test below covers both a bad
  // `go` and an object without the component.
  const auto dropdown = object ? object->GetComponent<EnhancedDropdown>() : reflect::Ref<EnhancedDropdown>();
  if (!dropdown) {
    D::LogError("!!! RegisterEnhancedDropdownListShowAction not found EnhancedDropdown");
    return;
  }
  dropdown->RegisterCreateBlocker(action);
}

void UIManagerBinding::Vello_UnRegisterLuaFun(int32_t key) {
  VUSK_HOTFIX_STATIC(&UIManagerBinding::Vello_UnRegisterLuaFun, key);
  // The records live in the facade, so without one there is nothing to look up.
  if (!UIManager::instance) return;
  auto& bindings = UIManager::instance->m_dicFuns;
  const auto found = bindings.find(key);
  if (found == bindings.end()) return;
  // The record is moved out before the erase, which makes `found` invalid. The local reference
  // keeps the record alive while it detaches, and the key is already gone by then. A callback may
  // unbind its own key, because `OnCallback` works on a copy of it.
  const auto record = std::move(found->second);
  bindings.erase(found);
  // Detaching matters as much as erasing: the listener refers to the record, so an erased record
  // that stayed attached would go on calling the script.
  if (record) record->UnregistAction();
}

void UIManagerBinding::Vello_ClearClickCallback(const reflect::Value& button) {
  VUSK_HOTFIX_STATIC(&UIManagerBinding::Vello_ClearClickCallback, button);
  const auto target = facade::widget<engine::Button>(button);
  if (!target) {
    D::LogError("button in Vello_ClearClickCallback is null, please check");
    return;
  }
  // This takes off listeners from other code too, not just those bound by key. The records remain
  // in `m_dicFuns`, so each key still has to go through `Vello_UnRegisterLuaFun` to be dropped.
  if (const auto click = target->onClick()) click->RemoveAllListeners();
}

// ---- tweens ----

template <auto setter>
void UIManagerBinding::on_tween(const reflect::Value& tween, const reflect::Value& callback) {
  VUSK_HOTFIX_STATIC((&UIManagerBinding::on_tween<setter>), tween, callback);
  // Anything but an object is ignored without a log, and so is an object that is not a tween.
  if (tween.kind() != reflect::Value::Kind::Object) return;
  // An empty callable is passed on, not skipped as in `on_drag`, because nil is how a script
  // removes the tween's callback.
  if (const auto target = tween.as_object().as<engine::Tween>())
    std::invoke(setter, *target, engine::Tween::Callback(callable(callback)));
}

// The setter is the only thing that differs between the completion and update forms; checks and
// conversion are shared in `on_tween`.
void UIManagerBinding::Vello_RegisterTweenCompleted(const reflect::Value& tween,
                                                    const reflect::Value& callback) {
  on_tween<&engine::Tween::OnComplete>(tween, callback);
}

void UIManagerBinding::Vello_RegisterTweenUpdate(const reflect::Value& tween,
                                                 const reflect::Value& callback) {
  on_tween<&engine::Tween::OnUpdate>(tween, callback);
}

void UIManagerBinding::Vello_AddAnimatorEndEvent(const reflect::Value& target, const std::string& clipName,
                                                 const reflect::Delegate<void()>& callback) {
  VUSK_HOTFIX_STATIC(&UIManagerBinding::Vello_AddAnimatorEndEvent, target, clipName, callback);
  const auto animator = facade::widget<engine::Animator>(target);
  if (!animator) {
    D::LogError("Can't Add AnimatorEvent");
    return;
  }
  // The `AutoAnimator` sits on the animator's own object, which may not be what the script passed
  // in. It is created at the first use and found again later, and `Vello_ClearAnimatorEvents`
  // looks for it in the same place.
  auto ender = animator->gameObject()->GetComponent<AutoAnimator>();
  if (!ender) ender = animator->gameObject()->AddComponent<AutoAnimator>();
  ender->AddEndEvent(clipName, callback);
}

// ---- what the scripts reach ----

void UIManagerBinding::describe(reflect::TypeBuilder<UIManager>& type) {
  // One name is registered three times, once for each overload, with the cast choosing the
  // function. Like the bool and vector forms, these entries are marked `hidden`.
  type.method("RegVelloAction", static_cast<PlainSignature>(&RegVelloAction)).hidden();
  type.method("RegVelloAction", static_cast<TextSignature>(&RegVelloAction)).hidden();
  type.method("RegVelloActionBool", &RegVelloActionBool).hidden();
  type.method("RegVelloActionVector2", &RegVelloActionVector2).hidden();
  type.method("RegVelloAction", static_cast<IntSignature>(&RegVelloAction)).hidden();

  // The template instance is registered itself, not the C++ function of the same name, so a script
  // call does not pass through that wrapper. The template arguments are therefore written in two
  // places: a change to the event or to the recording flag has to be made in both, or C++ and
  // script callers would bind differently.
  type.method("Vello_RegisterKAGUButtonOnClick", &bind<engine::Button, &engine::Button::onClick, true>);
  type.method("Vello_RegisterKAGUButtonExOnClickDown", &bind<ButtonEx, &ButtonEx::get_onClickDown>);
  type.method("Vello_RegisterKAGUButtonExOnClick", &bind<ButtonEx, &ButtonEx::get_onClickNew, true>);
  type.method("Vello_RegisterKAGUButtonExOnClickUp", &bind<ButtonEx, &ButtonEx::get_onClickUp>);
  type.method("Vello_RegisterKAGUButtonExOnPointExit", &bind<ButtonEx, &ButtonEx::get_onPointExit>);
  type.method("Vello_RegisterKAGUToggleOnValueChanged",
              &bind<engine::Toggle, &engine::Toggle::onValueChanged>);

  type.method("Vello_RegisterKAGUTextOnValueChanged",
              &bind<engine::InputField, &engine::InputField::onValueChanged>);
  type.method("Vello_RegisterKAGUTextOnEndEdit", &bind<engine::InputField, &engine::InputField::onEndEdit>);

  type.method("Vello_RegisterScrollRectOnValueChange",
              &bind<engine::ScrollRect, &engine::ScrollRect::onValueChanged>);
  type.method("Vello_RegisterKAGUDropdownOnValueChanged",
              &bind<engine::Dropdown, &engine::Dropdown::onValueChanged>);

  // Registered by its own address, since it looks for a neighbouring component and has no `bind`
  // instance to stand for it.
  type.method("Vello_RegisterScrollOnDragEnd", &Vello_RegisterScrollOnDragEnd);
  type.method("Vello_RegisterKAGUTabButtonOnValueChanged", &bind<TabButton, &TabButton::onValueChanged>);
  type.method("Vello_RegisterScrollRectCenterOnValueChange",
              &bind<ScrollRectCenter, &ScrollRectCenter::onValueChanged>);
  type.method("Vello_RegisterScrollRectCenterDragBegin",
              &bind<ScrollRectCenter, &ScrollRectCenter::onScrollRectCenterDragBegin>);
  type.method("Vello_RegisterScrollRectCenterDragEnd",
              &bind<ScrollRectCenter, &ScrollRectCenter::onScrollRectCenterDragEnd>);
  // The spelling "Scoll" is part of the name that scripts call; correcting it only here would
  // break their lookups.
  type.method("Vello_RegisterLoopScollRectOnValueChanged",
              &bind<engine::LoopScrollRect, &engine::ScrollRect::onValueChanged>);
  type.method("Vello_RegisterLoopScollRectOnRefresh", &Vello_RegisterLoopScollRectOnRefresh);
  // The callback type has to be written out, as taking an address offers no argument to deduce it
  // from. It must equal the parameter type of the matching wrapper above.
  type.method("Vello_RegisterKAGUDragableBeginDrag",
              &on_drag<&KAGUDragableControl::m_onBeginDrag, reflect::Delegate<void()>>);
  type.method("Vello_RegisterKAGUDragableOnDrag",
              &on_drag<&KAGUDragableControl::m_onDrag, reflect::Delegate<void(float, float)>>);
  type.method("Vello_RegisterKAGUDragableEndDrag",
              &on_drag<&KAGUDragableControl::m_onEndDrag, reflect::Delegate<void(float, float)>>);

  type.method("RegisterEnhancedDropdownListShowAction", &RegisterEnhancedDropdownListShowAction);
  type.method("Vello_UnRegisterLuaFun", &Vello_UnRegisterLuaFun);
  type.method("Vello_ClearClickCallback", &Vello_ClearClickCallback);
  type.method("Vello_AddAnimatorEndEvent", &Vello_AddAnimatorEndEvent);
  // Again the template instance itself, with the same setter as the wrapper of this name.
  type.method("Vello_RegisterTweenCompleted", &on_tween<&engine::Tween::OnComplete>);
  type.method("Vello_RegisterTweenUpdate", &on_tween<&engine::Tween::OnUpdate>);
}

}  // namespace VUSK::UI

// The typed records stay unregistered: their instantiations would share one script name, and
// scripts reach them only through their keys.
VUSK_CLASS(VUSK::UI::VelloActionData<>, VUSK::UI::VelloActionDataBase) {
  // Lets a script build an empty record; it attaches nothing until event and callback are set and
  // `RegistAction` runs. `listener_` is not described, so attaching and detaching stay with the
  // C++ side.
  type.constructor<>();
  type.field("m_Callback", &Self::m_Callback);
  type.field("m_Event", &Self::m_Event);
  // The click-recording flag is reachable both as this field and through the property below, which
  // goes by the accessors.
  type.field("m_RecordClickedState", &Self::m_RecordClickedState);
  type.property("RecordClickedState", &Self::get_RecordClickedState, &Self::set_RecordClickedState);
  // Calling this from a script runs the callback just as the event would, including the recording
  // flag, but only while the record has an event.
  type.method("OnCallback", &Self::OnCallback);
}
