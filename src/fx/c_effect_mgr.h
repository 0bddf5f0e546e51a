#pragma once
// The entry point through which the client and the scripts place visual effects: on a render object,
// at a world position, on any scene object or inside a UI object. Every placement returns a handle
// at once; the template instance comes from the effect pool later. Also the effect table, loaded at
// start-up, and the root object "Effect" under which world effects hang and the pool parks.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/scene/scene_object.h"
#include "fx/c_fx.h"
#include "fx/c_global_fx_info.h"
#include "host/promise/promise.h"
#include "reflect/delegate.h"
#include "reflect/object.h"

class CRenderObject;

namespace reflect {
template <class C>
class TypeBuilder;
}  // namespace reflect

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
  reflect::Ref<engine::SceneObject> get_WorldFxRoot() const;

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
  bool CheckFxPathInit() const;

  bool get_DisableAllFX() const;
  void set_DisableAllFX(bool disable);

  using ObjectCb = reflect::Delegate<void(const reflect::Ref<engine::SceneObject>&)>;
  using EndCb = reflect::Delegate<void()>;
  using Handle = reflect::Ref<CFX>;
  using Object = reflect::Ref<engine::SceneObject>;

  // On a render object. Layer -1 is the "3D Effect" layer.
  Handle AddObjectFX(uint32_t fxId, const reflect::Ref<CRenderObject>& ro, uint32_t delay = 0,
                     float scale = 1, float playspeed = 1, int32_t layer = -1, ObjectCb completeCb = {},
                     EndCb endPlayCb = {});
  Handle AddObjectFXByPath(const std::string& fxpath, const reflect::Ref<CRenderObject>& ro,
                           uint32_t delay = 0, float scale = 1, float playspeed = 1, int32_t layer = -1,
                           ObjectCb completeCb = {}, EndCb endPlayCb = {});
  /// None when the render object already shows an effect of that path.
  Handle AddObjectFXByPathIfNotExist(const std::string& fxpath, const reflect::Ref<CRenderObject>& ro,
                                     uint32_t delay = 0, float scale = 1, float playspeed = 1,
                                     int32_t layer = -1);
  /// Destroys every effect of that path the render object holds.
  void RemoveObjectFXByPath(const std::string& fxpath, const reflect::Ref<CRenderObject>& ro);

  // At a world position. The fly values are carried and not used.
  Handle AddWorldAbsPosistionFX(uint32_t fxId, float x, float y, float z, float rx, float ry, float rz,
                                float scale, uint32_t delay = 0, float playspeed = 1, int32_t layer = -1,
                                float flyHeight = 0, float flyDist = 0, float flyDuration = 0,
                                ObjectCb callback = {}, EndCb endPlayCb = {});
  Handle AddWorldAbsPosistionFXByPath(const std::string& fxpath, float x, float y, float z, float rx,
                                      float ry, float rz, float scale, uint32_t delay = 0,
                                      float playspeed = 1, int32_t layer = -1, float flyHeight = 0,
                                      float flyDist = 0, float flyDuration = 0, ObjectCb callback = {},
                                      EndCb endPlayCb = {});

  // On any scene object, under the caller's owner. `dir` has no effect.
  Handle AddGameObjectFX(uint32_t fxId, const Object& targetGo, const std::string& ownerId, float x, float y,
                         float z, float dir, float scale, uint32_t delay = 0, float playspeed = 1);
  Handle AddGameObjectFXByPath(const std::string& fxpath, const Object& targetGo, const std::string& ownerId,
                               float x, float y, float z, float dir, float scale, uint32_t delay = 0,
                               float playspeed = 1);

  // Inside a UI object: each call adds one CUIFx to `parent`. Durations in ms, 0 = none; layer -1 is
  // the "UIFX" layer; `add_ui_notexist` has no effect.
  Handle AddUIFX(uint32_t fxId, const Object& parent, bool add_ui_notexist = false, uint32_t delay = 0,
                 uint32_t duration = 0, float playspeed = 1, int32_t layer = -1, float scaleX = 1,
                 float scaleY = 1, float scaleZ = 1, bool bInactiveOnLoad = false, bool setPos = true);
  Handle AddUIFXWithCallback(uint32_t fxId, const Object& parent, bool add_ui_notexist = false,
                             uint32_t delay = 0, uint32_t duration = 0, float playspeed = 1,
                             int32_t layer = -1, float scaleX = 1, float scaleY = 1, float scaleZ = 1,
                             bool bInactiveOnLoad = false, ObjectCb completeCb = {});
  Handle AddUIFX2(uint32_t fxId, const Object& parent, uint32_t delay = 0, uint32_t duration = 0,
                  int32_t layer = -1);
  /// Play begins when the instance has arrived; timed from the call.
  Handle AddUIFX_EndPlayCb(uint32_t fxId, const Object& parent, bool add_ui_notexist = false,
                           uint32_t duration = 0, float playspeed = 1, int32_t layer = -1, float scaleX = 1,
                           float scaleY = 1, float scaleZ = 1, bool bInactiveOnLoad = false,
                           bool setPos = true, EndCb endPlayCb = {});
  Handle AddUIFXWithCallback_EndPlayCb(uint32_t fxId, const Object& parent, bool add_ui_notexist = false,
                                       uint32_t delay = 0, uint32_t duration = 0, float playspeed = 1,
                                       int32_t layer = -1, float scaleX = 1, float scaleY = 1,
                                       float scaleZ = 1, bool bInactiveOnLoad = false,
                                       ObjectCb completeCb = {}, EndCb endPlayCb = {});
  Handle AddUIFXByPath(const std::string& fxpath, const Object& parent, bool add_ui_notexist = false,
                       uint32_t delay = 0, uint32_t duration = 0, float playspeed = 1, int32_t layer = -1,
                       float scaleX = 1, float scaleY = 1, float scaleZ = 1, bool bInactiveOnLoad = false,
                       bool setPos = true);
  Handle AddUIFXByPathWithCallBack(const std::string& fxpath, const Object& parent,
                                   bool add_ui_notexist = false, uint32_t delay = 0, uint32_t duration = 0,
                                   float playspeed = 1, int32_t layer = -1, float scaleX = 1,
                                   float scaleY = 1, float scaleZ = 1, bool bInactiveOnLoad = false,
                                   ObjectCb completeCb = {});
  Handle AddUIFXByPath2(const std::string& fxpath, const Object& parent, uint32_t delay = 0,
                        uint32_t duration = 0, int32_t layer = -1);
  Handle AddUIFXByPath_EndPlayCb(const std::string& fxpath, const Object& parent,
                                 bool add_ui_notexist = false, uint32_t duration = 0, float playspeed = 1,
                                 int32_t layer = -1, float scaleX = 1, float scaleY = 1, float scaleZ = 1,
                                 bool bInactiveOnLoad = false, bool setPos = true, EndCb endPlayCb = {});
  Handle AddUIFXByPathWithCallBack_EndPlayCb(const std::string& fxpath, const Object& parent,
                                             bool add_ui_notexist = false, uint32_t delay = 0,
                                             uint32_t duration = 0, float playspeed = 1, int32_t layer = -1,
                                             float scaleX = 1, float scaleY = 1, float scaleZ = 1,
                                             bool bInactiveOnLoad = false, ObjectCb completeCb = {},
                                             EndCb endPlayCb = {});
  /// Unloads every UI effect hosted by `parent` itself; those of its children stay.
  void ClearUIFX(const Object& parent);

  /// On the effect's object now, or kept on the handle (with bKeepCmd) until the instance arrives.
  void ChangeIFxChildActive(const reflect::Ref<reflect::Object>& ifx, const std::string& childName,
                            bool bActive, bool bKeepCmd);

  /// Sets the layer of `obj` and every descendant, inactive ones included.
  static void SetLayer(const Object& obj, int32_t layerindex);

  // The registration's placement sections, in the files of their operations: every placement has
  // many parameters, and each signature is a template to compile.
  static void describe_placements(reflect::TypeBuilder<CEffectMgr>& type);
  static void describe_ui(reflect::TypeBuilder<CEffectMgr>& type);
  static void describe_ui_by_path(reflect::TypeBuilder<CEffectMgr>& type);

  bool DisableAllFX = false;
  reflect::Ref<engine::SceneObject> m_Root;
  std::map<uint32_t, reflect::Ref<CFXInfo>> m_EffectInfo;
  std::unordered_map<std::string, uint32_t> m_PathToEffectInfoId;  ///< paths exactly as stored

 private:
  std::shared_ptr<Promise<>> LoadEffectInfoNew();
  /// Asks the pool for an instance of `path` under `ownerId`; onLoaded gets its component T once it
  /// is under the root. A template without T goes back to the pool.
  template <class T>
  void LoadFX(const Handle& fx, const std::string& path, const std::string& ownerId,
              std::function<void(const reflect::Ref<T>&)> onLoaded);
  template <class Load>
  Handle PlaceUI(uint32_t fxId, const Object& parent, bool needsSwitch, uint64_t start, uint32_t duration,
                 float playspeed, EndCb endPlayCb, Load&& load);
  static int32_t EffectLayer(int32_t layer);
  static int32_t UILayer(int32_t layer);
};

}  // namespace VUSK::Engine
