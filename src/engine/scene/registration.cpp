// Script-facing descriptions of the scene classes whose members need no other home.
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_loader.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// Turns a script's nil into the absence of an argument, so the message then looks for an overload
// that takes none instead of passing nil on.
std::optional<reflect::Value> optional_argument(const reflect::Value& argument) {
  return argument.is_nil() ? std::nullopt : std::optional<reflect::Value>(argument);
}

reflect::Ref<SceneObject> make_object(std::string name) { return SceneObject::Create(std::move(name)); }
// These wrappers take plain pointers from scripts and pass them on as handles; the checks for none
// and for already destroyed targets are made in Destroy and DestroyImmediate.
void destroy(reflect::Object* target) { Destroy(reflect::Ref<reflect::Object>(target)); }
void destroy_immediate(reflect::Object* target) { DestroyImmediate(reflect::Ref<reflect::Object>(target)); }
// Picks the typed Instantiate by the object's runtime class. A null original matches neither cast
// and so ends in the same failure as an object of another class.
reflect::Ref<reflect::Object> instantiate(reflect::Object* original, Transform* parent, bool stays) {
  if (auto* object = dynamic_cast<SceneObject*>(original)) return Instantiate(*object, parent, stays);
  if (auto* component = dynamic_cast<Component*>(original)) return Instantiate(*component, parent, stays);
  base::fail(base::FailureKind::Argument, "Instantiate takes a scene object or a component");
}

}  // namespace

// Resolves the class name first and fails for an unknown or non-creatable class, then leaves the
// remaining rules, such as those for transforms, to AddComponent.
reflect::Ref<Component> SceneObject::s_AddComponent(std::string_view class_name) {
  const reflect::TypeInfo* type = find_component_class(class_name);
  if (!type || !type->creatable())
    base::fail(base::FailureKind::Argument, "AddComponent: no component class '{}'", class_name);
  return AddComponent(*type);
}

void SceneObject::s_SendMessage(std::string_view method, const reflect::Value& argument) {
  SendMessage(method, optional_argument(argument));
}
void SceneObject::s_BroadcastMessage(std::string_view method, const reflect::Value& argument) {
  BroadcastMessage(method, optional_argument(argument));
}

// One of the live scenes is left out of the number: three live scenes report 2.
int SceneManager::sceneCount() { return static_cast<int>(World::get().live_scenes().size()) - 1; }

void DontDestroyOnLoad(SceneObject* object) {
  // Checked before the pointer is dereferenced for the world's call.
  if (!object) base::fail(base::FailureKind::NullReference, "DontDestroyOnLoad of none");
  World::get().dont_destroy_on_load(*object);
}

}  // namespace engine

// Most entries bind a member directly; the s_ variants stand in where a script passes a class name
// or a possibly nil value instead of the C++ types.
VUSK_CLASS(engine::SceneObject, reflect::Object) {
  // A script's new object is a root of the active scene, as the engine's own are.
  type.constructor(+[](std::string name) { return engine::World::get().create_object(std::move(name)); })
      .defaults(std::string("New Game Object"));
  type.property("name", &Self::name, &Self::set_name);
  type.property("tag", &Self::tag, &Self::set_tag);
  type.property("layer", &Self::layer, &Self::set_layer);
  // Registered with a getter only. Scripts change the state through SetActive, which also
  // refreshes the object's subtree.
  type.property("activeSelf", &Self::activeSelf);
  type.property("activeInHierarchy", &Self::activeInHierarchy);
  type.property("transform", &Self::get_transform);
  type.method("SetActive", &Self::SetActive);
  type.method("CompareTag", &Self::CompareTag);
  type.method("GetComponent", &Self::GetComponentByName);
  type.method("AddComponent", &Self::s_AddComponent);
  // The default lets a script send a message with the method name alone.
  type.method("SendMessage", &Self::s_SendMessage).defaults(reflect::Value());
  type.method("BroadcastMessage", &Self::s_BroadcastMessage).defaults(reflect::Value());
  type.method("Create", &engine::make_object);
  type.method("Find", &Self::Find);
  type.method("FindWithTag", &Self::FindWithTag);
  // Bound to free functions, so the object to act on is a parameter, which may also be a
  // component.
  type.method("Destroy", &engine::destroy);
  type.method("DestroyImmediate", &engine::destroy_immediate);
  // The two defaults belong to the trailing parameters, parent and stays.
  type.method("Instantiate", &engine::instantiate).defaults(reflect::Value(), false);
  type.method("DontDestroyOnLoad", &engine::DontDestroyOnLoad);
}

// Registered without a base class: the members are static and work on the current world, so
// scripts need no instance.
VUSK_CLASS(engine::SceneManager, void) {
  type.method("GetActiveScene", &Self::GetActiveScene);
  type.method("SetActiveScene", &Self::SetActiveScene);
  type.method("CreateScene", &Self::CreateScene);
  type.method("GetSceneByName", &Self::GetSceneByName);
  type.method("UnloadScene", &Self::UnloadScene);
  // The mode's default is handed over as an integer and matches the default in the C++
  // declaration.
  type.method("LoadSceneAsync", &Self::LoadSceneAsync)
      .defaults(static_cast<int64_t>(engine::LoadSceneMode::Single));
  type.method("UnloadSceneAsync", &Self::UnloadSceneAsync);
  type.static_property("sceneCount", &Self::sceneCount);
}

VUSK_ENUM(engine::LoadSceneMode) {
  type.value("Single", engine::LoadSceneMode::Single);
  type.value("Additive", engine::LoadSceneMode::Additive);
}
