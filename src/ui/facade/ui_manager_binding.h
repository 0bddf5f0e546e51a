#pragma once
// Script callbacks bound to widget events. Most bindings are records kept under a key that the
// script later unbinds by; tween callbacks are attached directly and have no key.
#include <cstdint>
#include <string>

#include "engine/scene/maths.h"
#include "reflect/delegate.h"
#include "reflect/value.h"
#include "ui/facade/vello_action_data.h"

namespace reflect {
template <class C>
class TypeBuilder;
}
namespace engine {
class SceneObject;
}

namespace VUSK::UI {

class UIManager;

struct UIManagerBinding {
  // Keyed registration on the live facade: the record is stored under the next key and attached;
  // the key is returned. 0 when there is no facade.
  static int32_t RegVelloAction(const reflect::Ref<engine::UIEvent<>>& e,
                                const reflect::Delegate<void()>& callback, bool recordClickedState);
  static int32_t RegVelloAction(const reflect::Ref<engine::UIEvent<std::string>>& e,
                                const reflect::Delegate<void(std::string)>& callback);
  static int32_t RegVelloActionBool(const reflect::Ref<engine::UIEvent<bool>>& e,
                                    const reflect::Delegate<void(bool)>& callback);
  static int32_t RegVelloActionVector2(const reflect::Ref<engine::UIEvent<engine::Vector2>>& e,
                                       const reflect::Delegate<void(engine::Vector2)>& callback);
  static int32_t RegVelloAction(const reflect::Ref<engine::UIEvent<int32_t>>& e,
                                const reflect::Delegate<void(int32_t)>& callback);

  // A widget's event bound to a script callback; the key, or 0 when the widget is missing.
  static int32_t Vello_RegisterKAGUButtonOnClick(const reflect::Value& button,
                                                 const reflect::Value& callback);
  static int32_t Vello_RegisterKAGUButtonExOnClickDown(const reflect::Value& button,
                                                       const reflect::Value& callback);
  static int32_t Vello_RegisterKAGUButtonExOnClick(const reflect::Value& button,
                                                   const reflect::Value& callback);
  static int32_t Vello_RegisterKAGUButtonExOnClickUp(const reflect::Value& button,
                                                     const reflect::Value& callback);
  static int32_t Vello_RegisterKAGUButtonExOnPointExit(const reflect::Value& button,
                                                       const reflect::Value& callback);
  static int32_t Vello_RegisterKAGUToggleOnValueChanged(const reflect::Value& toggle,
                                                        const reflect::Value& callback);
  static int32_t Vello_RegisterKAGUTextOnValueChanged(const reflect::Value& field,
                                                      const reflect::Value& callback);
  static int32_t Vello_RegisterKAGUTextOnEndEdit(const reflect::Value& field, const reflect::Value& callback);
  static int32_t Vello_RegisterKAGUDropdownOnValueChanged(const reflect::Value& dropdown,
                                                          const reflect::Value& callback);
  static int32_t Vello_RegisterScrollRectOnValueChange(const reflect::Value& scroll,
                                                       const reflect::Value& callback);
  static int32_t Vello_RegisterKAGUTabButtonOnValueChanged(const reflect::Value& tab,
                                                           const reflect::Value& callback);
  static int32_t Vello_RegisterScrollRectCenterOnValueChange(const reflect::Value& center,
                                                             const reflect::Value& callback);
  static int32_t Vello_RegisterScrollRectCenterDragBegin(const reflect::Value& center,
                                                         const reflect::Value& callback);
  static int32_t Vello_RegisterScrollRectCenterDragEnd(const reflect::Value& center,
                                                       const reflect::Value& callback);
  static int32_t Vello_RegisterLoopScollRectOnValueChanged(const reflect::Value& list,
                                                           const reflect::Value& callback);
  /// The list's pull-to-refresh, from the `LoopScrollRectBottomRefresh` beside it, which is added
  /// when missing.
  static int32_t Vello_RegisterLoopScollRectOnRefresh(const reflect::Value& list,
                                                      const reflect::Value& callback);
  /// The end of a drag on the scroll view, from the `ScrollViewDragDetect` beside it; 0 (logged)
  /// without one.
  static int32_t Vello_RegisterScrollOnDragEnd(const reflect::Value& scroll, const reflect::Value& callback);

  // A draggable control's callbacks accumulate, without a key, until the control is destroyed.
  static void Vello_RegisterKAGUDragableBeginDrag(const reflect::Value& control,
                                                  const reflect::Delegate<void()>& callback);
  static void Vello_RegisterKAGUDragableOnDrag(const reflect::Value& control,
                                               const reflect::Delegate<void(float, float)>& callback);
  static void Vello_RegisterKAGUDragableEndDrag(const reflect::Value& control,
                                                const reflect::Delegate<void(float, float)>& callback);

  /// The action the object's `EnhancedDropdown` calls with its list each time the list opens;
  /// replaces the earlier one. Logged without such a dropdown.
  static void RegisterEnhancedDropdownListShowAction(
      const reflect::Value& go, const reflect::Delegate<void(reflect::Ref<engine::SceneObject>)>& action);

  /// Unbinds a key: detaches its listener and forgets the record. Unknown keys do nothing.
  static void Vello_UnRegisterLuaFun(int32_t key);
  /// Removes every listener added at run time to the button's click; the records stay keyed.
  static void Vello_ClearClickCallback(const reflect::Value& button);

  /// The tween's completion or update callback, replacing the earlier one; nil removes it.
  /// The callback runs after the named clip of the animator (or the object's animator) has ended,
  /// one callback per clip name; no key.
  static void Vello_AddAnimatorEndEvent(const reflect::Value& target, const std::string& clipName,
                                        const reflect::Delegate<void()>& callback);
  static void Vello_RegisterTweenCompleted(const reflect::Value& tween, const reflect::Value& callback);
  static void Vello_RegisterTweenUpdate(const reflect::Value& tween, const reflect::Value& callback);

  static void describe(reflect::TypeBuilder<UIManager>& type);

 private:
  /// The keyed family: the event that `event` names on a widget of kind W, bound with `recorded`
  /// as the click-recording flag (events without arguments only).
  template <class W, auto event, bool recorded = false>
  static int32_t bind(const reflect::Value& widget, const reflect::Value& callback);
  /// The draggable-control family: `list` names the callback list.
  template <auto list, class Callback>
  static void on_drag(const reflect::Value& control, const Callback& callback);
  /// The tween callback family.
  template <auto setter>
  static void on_tween(const reflect::Value& tween, const reflect::Value& callback);
};

}  // namespace VUSK::UI
