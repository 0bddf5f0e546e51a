#pragma once
// The pool of objects created from loaded templates, keyed by the template's resource path, and the
// engine-wide unloading of unused assets. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/step/step_handle.h"
#include "reflect/object.h"

class WaitForResourceLoad;

namespace VUSK::Engine {

class CResourceMgr : public reflect::Object {
 public:
  static constexpr int32_t DEFAULT_MAX_POOL_SIZE = 0;
  /// What each pooled creation and activation costs the frame budget.
  static constexpr int32_t kInstantiateCost = 64, kActivateCost = 32;

  /// The idle objects of one path; the last one released is handed out first.
  struct PoolData {
    std::vector<reflect::Ref<engine::SceneObject>> list;
  };

  static inline const reflect::Ref<CResourceMgr> m_Inst = reflect::make<CResourceMgr>();
  static CResourceMgr& Inst() { return *m_Inst; }

  /// Creates the pool root "ResourcePool" far outside the view, kept across scene loads. Once.
  static void StartUp();

  /// An object of the finished load's template, reused or new, at local position zero; none when the
  /// load carries no template. A reused object stays under the pool root until the caller moves it.
  /// A batch above 1 also prepares batch - 1 idle copies (at most 31), as far as the path's limit
  /// keeps them.
  reflect::Ref<engine::SceneObject> Instantiate(const WaitForResourceLoad& load, bool active, int32_t batch);
  /// Takes back an object this pool handed out: parked while its path's idle pool has room, else
  /// destroyed. An object from elsewhere is destroyed. Ignored before StartUp and once the application
  /// object has stopped running.
  void Destroy(const reflect::Ref<engine::SceneObject>& object);

  /// At most one sweep in any 30 s of the tick clock unless `force`, which also stops a running one.
  /// The sweep runs on the main object's step host.
  void UnloadUnusedResource(bool force);
  /// A sweep at once, on the shared step host, whatever the throttle says.
  void UnloadUnusedAssets();

  /// The most idle objects kept per path; a path without an entry keeps DEFAULT_MAX_POOL_SIZE.
  static inline std::map<std::string, int32_t> s_MaxPoolSize;

  std::unordered_map<reflect::Ref<engine::SceneObject>, std::string> m_ActivedPool;
  std::unordered_map<std::string, PoolData> m_DeactivedPool;
  reflect::Ref<engine::SceneObject> m_Root;
  int32_t m_MaxBatchCount = 32;
  uint64_t m_LastUnloadTime = 0;
  reflect::Ref<engine::StepHandle> m_UnloadCoroutine;

 private:
  PoolData& PoolOf(const std::string& path) { return m_DeactivedPool[path]; }
  static int32_t MaxPoolSize(const std::string& path);
};

}  // namespace VUSK::Engine
