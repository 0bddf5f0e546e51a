#pragma once
// The playing card: a skinned mesh with a back, a face and an outline (or, on older templates, two
// plain renderers), whose textures come from the card-face texture manager by name. Every texture
// request carries a fresh id stored per slot; an answer whose id is no longer the slot's is dropped.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/event_data.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "scene/render_object.h"

class CCardRenderObject : public CRenderObject,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler {
 public:
  static inline const std::string _BackGround = "_BackGroundTex";
  static inline const std::string _DecoTex1 = "_DecoTex1";
  static inline const std::string _DecoColor = "_DecoColor";
  /// The card back last asked for, by any card.
  static inline std::string bgPath = "custom_card_back_face_0";

  void SetCustomCardBack(int32_t texId);
  void SetCardBackRenderQueue(int32_t idx);
  void SetCardBackShader(const std::string& shaderName);
  void ColorFactor(float factor);
  void HandCardMode();
  void DropCardMode();
  /// Applied once both textures have come; the colour is an HTML colour, white when empty.
  void UpdateMat4Card(const std::string& cardFrontBg, const std::string& cardFrontContent,
                      const std::string& cardFrontColor);
  void SetInnerBend(int32_t s);
  void SetOuterBend(int32_t s);
  /// Weight clamped to 0..100; an index the mesh has no shape for changes nothing.
  void SetBlendSharp(int32_t index, float weight);
  float GetBlendSharp(int32_t index) const;
  void ReSetBend();
  void Vello_SetLayer(int32_t layer) { set_Layer(layer); }
  int32_t Vello_GetLayer() const { return get_Layer(); }
  void Vello_SetName(const std::string& name);
  reflect::Ref<engine::SkinnedMeshRenderer> GetCardMeshRenderer() const { return cardMesh; }
  /// Screen point of the middle of the collider's left side; zero without a main camera.
  engine::Vector3 GetLeftCenterWorldPosition();
  /// Back to the pool as the template made it: no face, tint, back, outline or bend of this use,
  /// and no answer still pending for it.
  void Destroy() override;

  void Awake() override;
  void OnPointerEnter(engine::PointerEventData& data) override;
  void OnPointerExit(engine::PointerEventData& data) override;

  reflect::Ref<engine::MeshRenderer> cardFront;
  reflect::Ref<engine::MeshRenderer> cardBack;
  reflect::Ref<engine::SkinnedMeshRenderer> cardMesh;
  std::string _cardBackGuid, _cardFrontBgGuid, _cardFrontContentGuid;
  reflect::Ref<engine::BoxCollider> _boxCollider;
  std::string m_TmpCardInfo;
  float mLastClickTime = 0;
  float mClickCount = 0;

 protected:
  void OnRenderObjectEnable() override { mLastClickTime = mClickCount = 0; }
  void OnRenderObjectDisable() override { mLastClickTime = mClickCount = 0; }

 private:
  /// The mesh's own copy of material `slot`, or none.
  reflect::Ref<engine::Material> MeshMaterial(size_t slot) const;
  void SetShape(int32_t index, float weight);
  void Restore();

  // The template's state, kept from the copy's creation, that Destroy puts back.
  std::string template_name_;
  int32_t template_layer_ = 0;
  std::vector<reflect::Ref<engine::Material>> template_mesh_materials_;
  reflect::Ref<engine::Material> template_front_, template_back_;
};

/// A card showing a number in one or two digit textures over an empty card back.
class CCardActionRenderObject : public CRenderObject {
 public:
  /// The background of every later number update of every action card.
  static inline std::string bgPath = "custom_card_empty_back_0";
  static inline const std::string _BackGround = "_BackGroundTex";
  static inline const std::string _Num1Tex = "_Num1Tex";
  static inline const std::string _Num2Tex = "_Num2Tex";

  /// Sets the background name that all action cards share; no card changes now.
  void SetCustomCardBack(int32_t texId);
  /// Below 10 the small form (one digit), else the large form (two).
  void updateMat4Card(int32_t num);
  void UpdateMat4CardSmallNumber(int32_t num);
  void UpdateMat4CardBigNumber(int32_t num);
  void Destroy() override { CRenderObject::Destroy(); }

  reflect::Ref<engine::MeshRenderer> cardBack;
  std::string _cardBackGuid, _num1Guid, _num2Guid;
};

/// The tornado and black-hole effects: their card meshes borrow the materials of real cards.
class CVIPCardEffectRenderObject : public CRenderObject {
 public:
  void Initialize(const reflect::Value& luaTable);
  reflect::Ref<engine::SceneObject> GetDisplayCardGameObject(int32_t index) const;
  void Cleanup();

  std::vector<reflect::Ref<engine::SkinnedMeshRenderer>> _skinnedMeshRenderers;
  std::vector<reflect::Ref<CCardRenderObject>> _cardRenderObjects = [] {
    std::vector<reflect::Ref<CCardRenderObject>> list;
    list.reserve(10);
    return list;
  }();
};
