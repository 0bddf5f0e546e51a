#pragma once
// The loadable 3D model objects: player models, props, effects and (through subclasses) the cards.
// A factory makes them by kind; scripts load a model by path, play its clips, attach effects to its
// bones, swap its materials, hide and show it, and destroy it back into the pool it came from.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "host/coroutine/waitable.h"
#include "reflect/builder.h"
#include "reflect/delegate.h"
#include "resource/resource_manager.h"

namespace VUSK::Engine {
class IFX;
}

class CRenderObject;

/// One-shot listeners of a model load; compared by function and target.
using RenderObjectLoadAction = reflect::Delegate<void(reflect::Ref<CRenderObject>)>;

/// The kinds the factory knows.
enum class EnumROType : int32_t {
  eCard = 0,
  eCardAction = 1,
  eChangeColorModel = 2,
  eGameHallMode = 3,
  ePlayerModel = 4,
  eLuckWheel = 5,
  eTreasureBox = 6,
  eCalcScore = 7,
  eEarthFx = 8,
  eEffect3D = 9,
  eTrapModel = 10,
  eReboundModel = 11,
  eCustomModel = 12,
  eTornado = 13,
  eBlackHole = 14,
};

/// The clip last started.
class AniPlayInfo : public reflect::Object {
 public:
  std::string aniName;
};

class CRenderObject : public engine::Component {
 public:
  static constexpr const char* CRenderObject_OWNER = "CRenderObject";

  /// The card and card-action templates (stored by the start-up chain) and the two special card
  /// effects (stored by the card-face texture manager); none until then.
  static inline reflect::Ref<engine::SceneObject> CCardROResourceNew;
  static inline reflect::Ref<engine::SceneObject> CCardActionROResourceNew;
  static inline reflect::Ref<engine::SceneObject> AssetTornado;
  static inline reflect::Ref<engine::SceneObject> AssetBlackHole;

  /// Bone names searched in order for the slot aliases; the first present wins.
  static const std::vector<std::string> s_RootSkeleton, s_WaistSkeleton, s_Head, s_RightHand, s_LeftHand;

  /// The template that the resource manager's pool copies for generic render objects.
  class CRenderObjectResource : public WaitForResourceLoad {
   public:
    CRenderObjectResource();
    bool IsReady() override { return true; }
    static CRenderObjectResource& Instance();
  };

  /// The card and card-action templates, asked for when made and ready once they have come (or
  /// failed, leaving no resource).
  class CCardROResource : public WaitForResourceLoad {
   public:
    explicit CCardROResource(std::string path = CARD_TEMPLATE_PATH);
    bool IsReady() override;
    static inline const std::string CARD_TEMPLATE_PATH =
        "Assets/Res/Character/NPC/VYKCard/Prefab/CardBend.prefab";

   private:
    // Outlives the record, so that an answer after it is gone lands nowhere harmful.
    struct Arrival {
      bool done = false;
      reflect::Ref<reflect::Object> resource;
    };
    std::shared_ptr<Arrival> arrival_ = std::make_shared<Arrival>();
  };
  class CCardActionROResource : public CCardROResource {
   public:
    CCardActionROResource() : CCardROResource(ACTION_TEMPLATE_PATH) {}
    static inline const std::string ACTION_TEMPLATE_PATH =
        "Assets/Res/Character/NPC/VYKCard/Prefab/VykCardActionTemplate.prefab";
  };

  // Factory.
  static bool IsROTypeValid(EnumROType type);
  /// `batch` is accepted for the callers' sake and not used.
  static reflect::Ref<CRenderObject> CreateRenderObject(EnumROType type,
                                                        const reflect::Ref<engine::SceneObject>& parent,
                                                        const std::string& name, int32_t batch);

  // Properties.
  reflect::Ref<engine::SceneObject> get_LocalTransform() const { return m_LocalTransform; }
  /// The current clip's name, or nil.
  reflect::Value get_CurrentAni() const;
  const std::string& get_FxSuffix() const { return m_FxSuffix; }
  void set_FxSuffix(const std::string& suffix) { m_FxSuffix = suffix; }
  std::vector<reflect::Ref<engine::Renderer>> get_Renderers() const { return m_Renderers; }
  engine::Vector3 get_Position() const;
  void set_Position(engine::Vector3 position);
  engine::Vector3 get_Rotation() const;
  void set_Rotation(engine::Vector3 degrees);
  /// Reads the local scale's y; writes a uniform scale.
  float get_Scale() const;
  void set_Scale(float scale);
  reflect::Ref<engine::SceneObject> get_MainObject() const { return m_MainObject; }
  void set_MainObject(const reflect::Ref<engine::SceneObject>& main) { m_MainObject = main; }
  uint32_t get_EngineObjectId() const { return EngineObjectId; }
  void set_EngineObjectId(uint32_t id) { EngineObjectId = id; }
  bool get_Visible() const { return m_visible; }
  void set_Visible(bool visible);
  int32_t get_Layer() const { return m_Layer; }
  void set_Layer(int32_t layer);
  /// Re-parents (when given) and resets the local pose either way.
  void set_Parent(const reflect::Ref<engine::SceneObject>& parent);
  reflect::Ref<engine::SceneObject> get_Parent() const;

  /// A promise of the asset at `path` under this object's owner: none at once for an empty path; a
  /// failed load is logged and leaves the promise pending.
  template <class T>
  AssetPromise<T> ResolveResource(const std::string& path) const;

  // Model.
  void LoadMain(const std::string& path, const std::string& owner);
  void AddLoadAllFinishedListener(const RenderObjectLoadAction& action);
  void AddLoadMatFinishedListener(const RenderObjectLoadAction& action);
  void UnloadMainAndChildren();
  virtual void Destroy();

  // Placement and display.
  void SetScale(float x, float y, float z);
  void SetPosition(float x, float y, float z);
  void SetParentOnly(const reflect::Ref<engine::SceneObject>& parent);
  bool IsVisible() const;
  void SetNeedRender(bool render);
  void ClearLocalTransform();
  void LocalTranslate(float x, float y, float z);
  engine::Vector3 GetScreenPos() const;

  // Animation.
  void InitAnimation(const reflect::Ref<engine::SceneObject>& go, const std::string& path);
  bool IsAniExist(const std::string& ani) const;
  void DoAni(const std::string& InAni, bool loop, float fadeTime, float startTime, float speed,
             bool ignoreSame, int32_t layer);
  void StopAni();
  float GetAniFrameTime(const std::string& name) const;
  float GetCurAniTime() const;
  float GetCurAniPlayedTime() const;
  reflect::Value GetCurAniName() const { return get_CurrentAni(); }
  void SetCurAniName(const std::string& name);
  engine::Vector3 GetAniRootPosition() const;

  // Slots.
  engine::Transform* GetSlotTransform(const std::string& slot) const;
  engine::Vector3 GetSlotPosition(const std::string& slot) const;
  engine::Quaternion GetSlotRotation(const std::string& slot) const;
  /// Binds a skinned part described by a CBoneInfo to this model's bones.
  void BindBones(const reflect::Ref<engine::SceneObject>& part) const;

  // Effects: objects implementing VUSK::Engine::IFX.
  void RefFX(const reflect::Ref<reflect::Object>& fx);
  void UnRefFX(const reflect::Ref<reflect::Object>& fx);
  bool IsFXExists(uint32_t fxId) const;
  void RemoveFX(const reflect::Ref<reflect::Object>& fx);
  void RemoveFXById(uint32_t fxId);
  void DestroyAllFX();
  void SetShadowType(bool bShow, const std::string& fxPath);

  // Materials.
  void SetMaterialTexture(const std::string& materialPath);
  void SetMaterialTextureBySmrsName(const std::string& materialPath, const std::string& smrsName);
  void SetMaterialTextureWithDecal(const std::string& materialPath, const std::string& mainTexturePath,
                                   const std::string& secTexturePath, const std::string& decalCol,
                                   float power, engine::Vector4 repeatAndOffset);

  void OnEnable() override { OnRenderObjectEnable(); }
  void OnDisable() override { OnRenderObjectDisable(); }

  std::string _owner = CRenderObject_OWNER;
  reflect::Ref<engine::SceneObject> m_LocalTransform;
  bool m_visible = true;
  int32_t m_Layer = 0;
  reflect::Ref<engine::SceneObject> m_MainObject;
  std::string m_Path;
  bool m_Finished = false;
  std::vector<RenderObjectLoadAction> m_onAllLoadFinished;
  std::vector<RenderObjectLoadAction> m_OnMatLoadFinished;
  std::string m_FxSuffix;
  reflect::Ref<engine::Animation> m_Animation;
  std::unordered_map<std::string, reflect::Ref<engine::Transform>> m_TransformDict;
  std::unordered_map<std::string, std::string> m_SlotAlias;
  reflect::Ref<AniPlayInfo> m_CurAni;
  /// Attached effects in attach order; each one once.
  std::vector<reflect::Ref<reflect::Object>> m_FXTable;
  reflect::Ref<reflect::Object> m_ShadowFX;
  std::vector<reflect::Ref<engine::Renderer>> m_Renderers;
  uint32_t EngineObjectId = 0;

 protected:
  virtual void OnRenderObjectEnable() {}
  virtual void OnRenderObjectDisable() {}
  /// The object's own scene object back to the pool it came from, or to the resource manager.
  void ReturnObject(const reflect::Ref<engine::SceneObject>& object);
  /// Resets local position, rotation and scale.
  static void ResetPose(engine::Transform& transform);

 private:
  void OnMainLoaded(const std::string& path, const reflect::Ref<engine::SceneObject>& prefab);
  void BuildBoneTable(engine::SceneObject& root);
  void ApplyVisible();
  void ApplyLayer(engine::SceneObject& root) const;
  void FireLoadFinished();
  std::string ResolveSlot(const std::string& slot) const;
  /// The valid clip name of a request, or "" for none.
  std::string ValidAniName(const std::string& request) const;
  reflect::Ref<engine::SceneObject> FindPart(const std::string& part, const char* operation) const;
  void SwapMaterial(const std::string& materialPath, const std::string& part, const char* operation);
};

template <class T>
AssetPromise<T> CRenderObject::ResolveResource(const std::string& path) const {
  auto promise = Promise<reflect::Ref<T>>::Create();
  if (path.empty()) {
    promise->Resolve(reflect::Ref<T>());
    return promise;
  }
  RoviraDezeri::Engine::ResourceManager::Instance()
      .GetAsset<T>(path, _owner)
      ->OnPromiseEvent(
          [promise](const reflect::Ref<T>& asset) { promise->Resolve(asset); },
          [](PromiseFailure failure) { RoviraDezeri::Engine::ResourceManager::LogException(failure); });
  return promise;
}
