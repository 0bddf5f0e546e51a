#pragma once
// What every facade operation shares: reading the scripts' loosely typed arguments, and reporting a
// script's mistake without raising into the script.
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/callable.h"
#include "reflect/delegate.h"
#include "reflect/value.h"

namespace VUSK::UI::facade {

/// The scene object an argument names: a scene object itself or the object of a component; none for
/// anything else, a missing argument or a destroyed object.
reflect::Ref<engine::SceneObject> scene_object(const reflect::Value& arg);

/// A widget argument: the component itself (or one of a derived kind), or a scene object whose first
/// T is then taken; none otherwise.
template <class T>
reflect::Ref<T> widget(const reflect::Value& arg) {
  if (arg.kind() != reflect::Value::Kind::Object || !arg.as_object()) return {};
  if (auto component = arg.as_object().as<T>()) return component;
  if (auto object = arg.as_object().as<engine::SceneObject>()) return object->GetComponent<T>();
  return {};
}

/// The calling script's stack, as error lines carry it.
std::string trace();
/// Logs `text` followed by ", trace: " and the calling script's stack.
void report(std::string_view text);

/// Calls a script callback when it is set; what it raises is logged, not passed on.
template <class... A>
void call(const reflect::Ref<reflect::Callable>& fn, const A&... args) {
  if (!fn) return;
  try {
    const reflect::Delegate<void(A...)> callback(fn);
    callback(args...);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

}  // namespace VUSK::UI::facade
