#pragma once
// Clipping of effects and custom-material graphics inside lists: the sync on the clipping
// rectangle hands each element private material copies that clip against the rectangle's world
// corners, keeps the corners current and fades them; the tracker on each element owns its copies.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/tween/tween.h"
#include "reflect/builder.h"

enum class ClipType : int32_t { Particle = 0, Maskable = 1, Spine = 2 };

/// Materials in a set by identity.
struct ByIdentity {
  bool operator()(const reflect::Ref<engine::Material>& a, const reflect::Ref<engine::Material>& b) const {
    return a.get() < b.get();
  }
};

struct ClipMatNode {
  reflect::Ref<engine::Material> asset;
  reflect::Ref<engine::Material> Instance;
  int32_t refCt = 0;
};

class RectClipSync final : public engine::Component {
 public:
  static inline bool useCache = false;
  static constexpr const char* EMPTY = "empty";
  static constexpr const char* UIDefaultShader = "UI/Default";

  /// Trackers on every particle system, custom-material graphic and skeletal animation under go.
  void SetRectClip(const reflect::Ref<engine::SceneObject>& go);
  void SetupRectClipTracker(const reflect::Ref<engine::SceneObject>& owner, ClipType clipType);
  void DoAlphaChange(float start, float end, float duration);
  void RefreshAlpha(float alpha);
  /// False for none, the "empty" placeholder and materials of the default UI shader.
  static bool PreCheck(const reflect::Ref<engine::Material>& mat);
  reflect::Ref<engine::Material> SpawnMaterial(const reflect::Ref<engine::Material>& asset);
  void DespawnMaterial(const reflect::Ref<engine::Material>& instance);
  reflect::Ref<engine::Material> SpawnDirect(const reflect::Ref<engine::Material>& asset);
  reflect::Ref<engine::Material> SpawnByCache(const reflect::Ref<engine::Material>& asset);
  void DespawnMaterialDirect(const reflect::Ref<engine::Material>& instance);
  void DespawnMaterialInCache(const reflect::Ref<engine::Material>& instance);

  /// Writes the rectangle into every handed-out material when its corners moved.
  void LateUpdate() override;
  void OnDestroy() override;

  std::map<std::string, ClipMatNode> _materialDic;
  std::set<reflect::Ref<engine::Material>, ByIdentity> _materialSet;
  std::set<engine::Graphic*> ResolveedGraphics;
  std::vector<std::string> errorKeys;
  reflect::Ref<engine::Tween> alphaTweener;
  engine::Vector4 _lastClipRect{1, 1, 1, 1};
  engine::Vector4 _clipRect{0, 0, 0, 0};
  std::array<glm::vec3, 4> _wcCache{};

 private:
  /// Every material handed out, in the mode in force.
  template <class F>
  void each_material(const F& fn) const;
  void prepare(engine::Material& m) const;
};

class RectClipTracker final : public engine::Component {
  VUSK_REFLECTED(RectClipTracker);

 public:
  void Awake() override;
  void OnDestroy() override;
  void SetClipSync(const reflect::Ref<RectClipSync>& clipSync, ClipType clipType);
  /// Hands every held copy back; the element keeps what it draws with.
  void CleanupMaterials();

  reflect::Ref<RectClipSync> _clipSync;
  ClipType _clipType = ClipType::Particle;
  bool _awaken = false;
  std::vector<reflect::Ref<engine::Material>> _materials;

 private:
  void TryInitialize();
  void SetupMaterialInstance();
  void SetupMaterialInstanceParticle();
  void SetupMaterialInstanceMaskable();
  void SetupMaterialInstanceSpine();
};

/// A particle renderer's own materials, kept while it draws clipped copies.
class ParticelMaterialAssets final : public engine::Component {
 public:
  std::vector<reflect::Ref<engine::Material>> get_Assets() const { return m_Assets; }
  void set_Assets(std::vector<reflect::Ref<engine::Material>> assets) { m_Assets = std::move(assets); }
  std::vector<reflect::Ref<engine::Material>> m_Assets;
};

/// A graphic's own material, kept while it draws a clipped copy.
class MaterialAsset final : public engine::Component {
 public:
  reflect::Ref<engine::Material> m_Asset;
};
