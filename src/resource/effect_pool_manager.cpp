/*
 * Hands out instances of effect templates and takes them back, reusing those of pooled paths.
 * New_SpawnEffect takes a template reference and OnTemplateLoaded puts it on a parked or a new
 * instance; New_DespawnEffect parks the instance, or destroys it and returns the reference. The
 * three maps from instance to path, template and owner are the record of that reference, and LetGo
 * clears them together. The LRU memory hears of an instance on spawn; when it drops one,
 * OnLRUCacheRemove destroys it if it is parked. InitializePoolData comes first, since it fills the
 * pooled paths and makes that memory.
 */
#include "resource/effect_pool_manager.h"

#include <algorithm>

#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "fx/c_effect_mgr.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"
#include "ui/facade/ui_manager.h"

namespace {

using RoviraDezeri::Engine::ResourceManager;

bool is_number(const reflect::Value& value) {
  return value.kind() == reflect::Value::Kind::Integer || value.kind() == reflect::Value::Kind::Number;
}

}  // namespace

EffectPoolManager& EffectPoolManager::Instance() {
  static const reflect::Ref<EffectPoolManager> instance = reflect::make<EffectPoolManager>();
  return *instance;
}

void EffectPoolManager::InitializePoolData() {
  try {
    // Paths added through AddPoolSet go as well, so scripts must add theirs after this call.
    _poolSets.clear();
    const auto env = VUSK::Engine::Common::LumoManager::GetLuaEnv();
    // Without a script environment the value is not a table: no path is pooled, but the LRU memory
    // is still made when caching is on.
    const reflect::Value table = env ? env->state().global("GameSetting_ResPreLoad") : reflect::Value();
    if (table.kind() == reflect::Value::Kind::Table) {
      const auto list = table.as_table();
      const int64_t length = list->length();
      for (int64_t i = 1; i <= length; ++i) {
        const reflect::Value entry = list->get(reflect::Value(i));
        if (entry.kind() != reflect::Value::Kind::Table) continue;
        const reflect::Value path = entry.as_table()->get(reflect::Value("Fxpath"));
        if (path.kind() != reflect::Value::Kind::Text || path.as_text().empty()) continue;
        if (!_blackList.contains(path.as_text())) _poolSets.insert(path.as_text());
      }
    }
    if (Enable_CACHE) {
      _lruCache = std::make_unique<Caching::LRUCache<Instance_t, Owner>>(
          kLruCapacity,
          [this](const Instance_t& instance, const Owner& owner) { OnLRUCacheRemove(instance, owner); });
    }
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

EffectPoolManager::SpawnPromise EffectPoolManager::New_SpawnEffect(const std::string& fxPath,
                                                                   const Owner& owner) {
  SpawnPromise promise = Promise<Instance_t>::Create();
  // The promise exists before the load is asked for because either callback may run inside this
  // call.
  ResourceManager::Instance()
      .GetAsset<engine::SceneObject>(fxPath, owner)
      ->OnPromiseEvent([this, promise, fxPath, owner](
                           const Instance_t& prefab) { OnTemplateLoaded(promise, fxPath, owner, prefab); },
                       [promise](PromiseFailure failure) {
                         if (promise->State() == PromiseState::Pending) promise->Reject(failure);
                       });
  return promise;
}

void EffectPoolManager::OnTemplateLoaded(const SpawnPromise& promise, const std::string& fxPath,
                                         const Owner& owner, const Instance_t& prefab) {
  Instance_t instance;
  try {
    if (!prefab) base::fail(base::FailureKind::NotFound, "New_SpawnEffect no template at fxPath: {}", fxPath);
    const bool poolable = IsPoolable(fxPath);
    if (poolable) instance = TakeParked(prefab);
    if (instance) {
      // The instance already holds a reference; it now holds this get's and gives the old one back.
      auto holder = _instanceOwnerDict.find(instance);
      const Owner previous = holder != _instanceOwnerDict.end() ? holder->second : owner;
      // When owner A's parked instance goes to B, the load has taken a reference for B, so B is
      // recorded and A's is returned below, leaving one for the instance.
      _instanceOwnerDict[instance] = owner;
      instance->SetActive(true);
      // TakeParked has already removed the instance from the idle list, so a drop from the LRU
      // memory during this call cannot destroy it.
      Touch(instance, fxPath, owner);
      ResourceManager::Instance().DestroyOrCancelAsset(fxPath, previous);
    } else {
      instance = Create(prefab, fxPath, owner);
      if (poolable) Touch(instance, fxPath, owner);
    }
  } catch (const std::exception&) {
    // Once an instance exists the reference belongs to it, so only a failure before that point
    // returns it here.
    if (!instance) ResourceManager::Instance().DestroyOrCancelAsset(fxPath, owner);
    if (promise->State() == PromiseState::Pending) promise->Reject(std::current_exception());
    return;
  }
  // Outside the try, so an exception from a listener is not mistaken for a failed spawn.
  promise->Resolve(instance);
}

EffectPoolManager::Instance_t EffectPoolManager::TakeParked(const Instance_t& prefab) {
  const auto found = _assetInstanceCacheDict.find(prefab);
  if (found == _assetInstanceCacheDict.end()) return {};
  std::vector<Instance_t>& idle = found->second;
  while (!idle.empty()) {
    // Takes from the back: with a then b parked and b destroyed since, b is let go and a is
    // returned. The copy keeps the reference usable after pop_back.
    Instance_t last = idle.back();
    idle.pop_back();
    if (last.alive()) return last;
    LetGo(last, {});  // destroyed while parked: nothing to hand out, only its reference to return
  }
  return {};
}

EffectPoolManager::Instance_t EffectPoolManager::Create(const Instance_t& prefab, const std::string& fxPath,
                                                        const Owner& owner) {
  // Runs before the maps are written, so a failure leaves no record behind.
  Instance_t instance = engine::Instantiate(*prefab);
  _instancePathDict[instance] = fxPath;
  _instanceAssetDict[instance] = prefab;
  _instanceOwnerDict[instance] = owner;
  return instance;
}

// Called on spawn and not on parking, so the order of the memory follows hand-outs. With
// kLruCapacity at 10, an eleventh instance pushes one out.
void EffectPoolManager::Touch(const Instance_t& instance, const std::string& fxPath, const Owner& owner) {
  if (!_lruCache || _lruBlackList.contains(fxPath)) return;
  _lruCache->TryAdd(instance, owner);
}

bool EffectPoolManager::IsParked(const Instance_t& instance, const Instance_t& prefab) const {
  const auto found = _assetInstanceCacheDict.find(prefab);
  return found != _assetInstanceCacheDict.end() &&
         std::find(found->second.begin(), found->second.end(), instance) != found->second.end();
}

void EffectPoolManager::New_DespawnEffect(const Instance_t& instance, const Owner& owner) {
  if (instance.none() || owner.empty()) return;
  if (const reflect::Object* object = owner.object(); object && object->destroyed()) return;
  if (!instance.alive()) {
    // Destroyed while handed out: it cannot be parked, but its records and reference must go.
    if (_instancePathDict.contains(instance)) LetGo(instance, owner);
    return;
  }
  const auto path = _instancePathDict.find(instance);
  if (path == _instancePathDict.end()) {
    D::LogErrorFormat("New_DespawnEffect not found fxPath, instance: {0}", {reflect::Value(instance)});
    return;
  }
  const auto prefab = _instanceAssetDict.find(instance);
  if (prefab == _instanceAssetDict.end()) {
    D::LogErrorFormat("New_DespawnEffect not found asset, instance: {0}", {reflect::Value(instance)});
    return;
  }
  // Judged now and not as it was at spawn: a path removed from the pool set in between has its
  // instance destroyed here.
  if (IsPoolable(path->second)) {
    if (IsParked(instance, prefab->second)) return;  // given back twice: parked once
    const auto root = VUSK::Engine::CEffectMgr::Inst().get_WorldFxRoot();
    instance->transform().SetParent(root.alive() ? &root->transform() : nullptr);
    instance->SetActive(false);
    VUSK::UI::UIManager::Vello_SetCanvasEnable(reflect::Value(reflect::Ref<reflect::Object>(instance)), true);
    // The maps keep their entries and the template reference stays held while the instance is
    // parked.
    _assetInstanceCacheDict[prefab->second].push_back(instance);
    return;
  }
  // Copied because erasing the map entry below destroys the string it refers to.
  const std::string fxPath = path->second;
  engine::Destroy(instance);
  _instancePathDict.erase(path);
  _instanceAssetDict.erase(prefab);
  _instanceOwnerDict.erase(instance);
  ResourceManager::Instance().DestroyOrCancelAsset(fxPath, owner);
}

void EffectPoolManager::OnLRUCacheRemove(const Instance_t& instance, const Owner& owner) {
  try {
    const auto path = _instancePathDict.find(instance);
    if (path == _instancePathDict.end()) {
      if (!instance.alive()) return;  // destroyed, and already let go
      D::LogErrorFormat("OnLRUCacheRemove not found path instance: {0}", {reflect::Value(instance)});
      return;
    }
    const auto prefab = _instanceAssetDict.find(instance);
    if (prefab == _instanceAssetDict.end()) {
      D::LogErrorFormat("OnLRUCacheRemove not found asset instance: {0}", {reflect::Value(instance)});
      return;
    }
    // An instance forgotten while in use can still be parked later; it then stays outside the
    // memory until a spawn takes it out and touches it again.
    if (!IsParked(instance, prefab->second)) return;  // in use: it only leaves the memory
    if (instance.alive()) engine::Destroy(instance);
    LetGo(instance, owner);
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

void EffectPoolManager::LetGo(const Instance_t& instance, const Owner& owner) {
  const auto path = _instancePathDict.find(instance);
  // The path entry stands for the held reference; without it the reference has already been
  // returned, so a second call does nothing.
  if (path == _instancePathDict.end()) return;
  const std::string fxPath = path->second;
  _instancePathDict.erase(path);
  if (const auto prefab = _instanceAssetDict.find(instance); prefab != _instanceAssetDict.end()) {
    if (const auto idle = _assetInstanceCacheDict.find(prefab->second); idle != _assetInstanceCacheDict.end())
      std::erase(idle->second, instance);
    _instanceAssetDict.erase(prefab);
  }
  // The recorded owner wins over the argument, which is only a fallback; TakeParked can therefore
  // pass an empty one.
  Owner holder = owner;
  if (const auto held = _instanceOwnerDict.find(instance); held != _instanceOwnerDict.end()) {
    holder = held->second;
    _instanceOwnerDict.erase(held);
  }
  // Comes last, so that code reached from the release finds no trace of the instance in the maps.
  ResourceManager::Instance().DestroyOrCancelAsset(fxPath, holder);
}

void EffectPoolManager::InitializeLRUBlackList(const reflect::Ref<reflect::Table>& table) {
  // The built-in paths are dropped too, and a null table leaves the list empty.
  _lruBlackList.clear();
  if (!table) return;
  table->for_each([this](const reflect::Value& key, const reflect::Value& value) {
    if (is_number(key) && value.kind() == reflect::Value::Kind::Text) _lruBlackList.insert(value.as_text());
  });
}

void EffectPoolManager::ClearPoolEffect() {
  if (_lruCache) _lruCache->Clear();
}

VUSK_CLASS(EffectPoolManager, reflect::Object) {
  type.static_property(
      "Instance", +[] { return reflect::Ref<EffectPoolManager>(&EffectPoolManager::Instance()); });
  type.field("Enable_CACHE", &Self::Enable_CACHE);
  type.method("InitializePoolData", &Self::InitializePoolData);
  type.method("AddPoolSet", &Self::AddPoolSet);
  type.method("RemovePoolSet", &Self::RemovePoolSet);
  type.method("AddLruBlackList", &Self::AddLruBlackList);
  type.method("RemoveLruBlackList", &Self::RemoveLruBlackList);
  type.method("InitializeLRUBlackList", &Self::InitializeLRUBlackList);
  type.method("ClearPoolEffect", &Self::ClearPoolEffect);
}
