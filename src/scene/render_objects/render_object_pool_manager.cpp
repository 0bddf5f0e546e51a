/*
 * Keeps one process-wide pool that hands out copies of template objects and takes them back for
 * reuse. Spawn prefers an idle copy of the same template and instantiates under the pool root
 * otherwise; Despawn uses the template recorded at creation to find the idle list a copy returns
 * to. The manager and its root live and die together: when the root is gone, a new manager with
 * empty lists replaces the old one.
 */
#include "scene/render_objects/render_object_pool_manager.h"

#include <algorithm>

#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"

namespace {

reflect::Ref<RenderObjectPoolManager>& instance_slot() {
  static reflect::Ref<RenderObjectPoolManager> instance;
  return instance;
}

/// The scripts' switch that moves the pool in front of the test camera rig.
bool test_adjust_on() {
  const auto& env = VUSK::Engine::Common::LumoManager::m_LuaEnv;
  if (!env) return false;
  try {
    // Only a real boolean true switches this on; a missing environment, another type or a thrown
    // error counts as off.
    const reflect::Value on = env->state().global("g_InsideGameEffectMgr.openTestAdjust");
    return on.kind() == reflect::Value::Kind::Bool && on.as_bool();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

RenderObjectPoolManager& RenderObjectPoolManager::Instance() { return *get_Instance(); }

reflect::Ref<RenderObjectPoolManager> RenderObjectPoolManager::get_Instance() {
  auto& slot = instance_slot();
  // A dead root means the pooled copies under it are unusable too, so the whole manager is
  // replaced, not just its root.
  if (!slot || !slot->_poolRootTransform) {
    slot = reflect::make<RenderObjectPoolManager>();
    slot->MakeRoot();
  }
  return slot;
}

void RenderObjectPoolManager::MakeRoot() {
  const auto root = engine::World::get().create_object("RenderObject_Pool");
  engine::DontDestroyOnLoad(root.get());
  _poolRootTransform = reflect::Ref<engine::Transform>(&root->transform());
  if (!test_adjust_on()) return;
  if (const auto offset = engine::SceneObject::Find("Main/Offset")) {
    _poolRootTransform->SetParent(&offset->transform(), false);
    // The local pose is reset to identity (glm's quaternion takes w first), so the pool sits
    // exactly at the offset object.
    _poolRootTransform->set_local_position(glm::vec3(0));
    _poolRootTransform->set_local_rotation(glm::quat(1, 0, 0, 0));
    _poolRootTransform->set_local_scale(glm::vec3(1));
  }
}

reflect::Ref<engine::SceneObject> RenderObjectPoolManager::Spawn(
    const reflect::Ref<engine::SceneObject>& prefab) {
  if (!prefab) return {};
  auto& idle = idle_[prefab];
  while (!idle.empty()) {
    const auto reused = idle.back();
    // Popped before the check, so a destroyed entry leaves the list for good. The most recently
    // returned copy is reused first.
    idle.pop_back();
    if (!reused) continue;  // destroyed by someone else meanwhile
    reused->transform().set_position(glm::vec3(0));
    reused->transform().set_rotation(glm::quat(1, 0, 0, 0));
    reused->SetActive(true);
    return reused;
  }
  const auto made = engine::Instantiate(*prefab, &*_poolRootTransform, false);
  if (!made) return {};
  made->transform().set_position(glm::vec3(0));
  made->transform().set_rotation(glm::quat(1, 0, 0, 0));
  _instanceSets.insert(made);
  // Without this record Despawn would take the copy for a foreign object and destroy it.
  template_of_[made] = prefab;
  return made;
}

void RenderObjectPoolManager::Despawn(const reflect::Ref<engine::SceneObject>& instance) {
  if (!instance) return;
  const auto made = template_of_.find(instance);
  if (made == template_of_.end()) {
    engine::Destroy(instance);
    return;
  }
  instance->transform().SetParent(&*_poolRootTransform, false);
  instance->SetActive(false);
  auto& idle = idle_[made->second];
  // A copy listed twice would be handed to two callers at once, so a second return must not add it
  // again.
  if (std::find(idle.begin(), idle.end(), instance) == idle.end()) idle.push_back(instance);
}

bool RenderObjectPoolManager::IsPoolInstance(const reflect::Ref<engine::SceneObject>& go) const {
  return go && _instanceSets.count(go) != 0;
}

VUSK_CLASS(RenderObjectPoolManager, reflect::Object) {
  type.static_property("Instance", &Self::get_Instance);
  type.method("Spawn", &Self::Spawn);
  type.method("Despawn", &Self::Despawn);
  type.method("IsPoolInstance", &Self::IsPoolInstance);
}
