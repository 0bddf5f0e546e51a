/*
 * Resolves loosely typed script arguments to scene objects and logs script mistakes together with
 * the calling script's stack.
 */
#include "ui/facade/facade_args.h"

#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"

namespace VUSK::UI::facade {

reflect::Ref<engine::SceneObject> scene_object(const reflect::Value& arg) {
  // The kind is tested first, so as_object is asked only of values that hold an object.
  if (arg.kind() != reflect::Value::Kind::Object || !arg.as_object()) return {};
  if (auto object = arg.as_object().as<engine::SceneObject>()) return object;
  if (auto component = arg.as_object().as<engine::Component>()) return component->gameObject();
  return {};
}

std::string trace() { return VUSK::Engine::Common::LumoManager::PrintLuaStack(false).value_or(""); }

void report(std::string_view text) { D::LogError(std::string(text) + ", trace: " + trace()); }

}  // namespace VUSK::UI::facade
