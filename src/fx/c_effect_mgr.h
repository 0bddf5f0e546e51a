#pragma once
// The entry point through which the client and the scripts place visual effects. Here: its root
// object, under which world effects hang and the effect pool parks what it keeps, and the effect
// table it loads at start-up.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/scene/scene_object.h"
#include "fx/c_global_fx_info.h"
#include "host/promise/promise.h"
#include "reflect/object.h"

namespace VUSK::Engine {

/// One entry of the effect table.
class CFXInfo : public reflect::Object {
 public:
  std::string Path;  ///< the template's asset path, the key of the effect pool
  EnumFXType FxType = EnumFXType::Object;
  std::string KeyFrame;
  std::string SufferKeyFrame;
  float Speed = 30;  ///< a stored speed not above 0.1 reads as 30
  bool IsImportant = false;
};

class CEffectMgr : public reflect::Object {
 public:
  /// The owner under which the manager asks for effect instances and assets.
  static constexpr const char* CEffectMgr_OWNER = "CEffectMgr";
  static inline const std::string GLOBAL_FX_DATA_PATH = "Assets/Res/Fx/GlobalFxData.asset";

  static inline const reflect::Ref<CEffectMgr> m_Inst = reflect::make<CEffectMgr>();
  static CEffectMgr& Inst() { return *m_Inst; }

  /// The root object "Effect", kept across scene loads; none until the manager has started.
  reflect::Ref<engine::SceneObject> get_WorldFxRoot() const { return m_Root; }

  /// Makes the root "Effect" and loads the effect table. Resolves once the table is in; rejects
  /// with the load's failure. A second call makes a second root and reloads the entries.
  std::shared_ptr<Promise<>> StartUpNew();

  /// 0 when the path (compared in lower case) is not in the table.
  uint32_t GetEffectInfoId(const std::string& fxpath) const;
  reflect::Ref<CFXInfo> GetEffectInfo(uint32_t fxId) const;
  reflect::Ref<CFXInfo> GetEffectInfoByPath(const std::string& fxPath) const;
  /// The path as stored; nothing for an unknown one.
  void SetEffectImportant(const std::string& fxpath, bool bimportant);
  /// True once the table has been loaded with at least one entry.
  bool CheckFxPathInit() const { return !m_PathToEffectInfoId.empty(); }

  reflect::Ref<engine::SceneObject> m_Root;
  std::map<uint32_t, reflect::Ref<CFXInfo>> m_EffectInfo;
  std::unordered_map<std::string, uint32_t> m_PathToEffectInfoId;  ///< paths exactly as stored

 private:
  std::shared_ptr<Promise<>> LoadEffectInfoNew();
};

}  // namespace VUSK::Engine
