/*
 * Draws playing cards, numbered action cards and an effect that shows several cards, by loading
 * textures by name and writing them into materials. A request stores a new id in a member of the
 * object, and its answer is used only while that id is still there, so a later request or a
 * restore cancels an earlier one. Updates that need several textures collect them in a shared
 * record and write them in one step. Awake must have recorded the template state before Restore
 * puts it back for the next use. The effect loads nothing itself and borrows materials from the
 * cards it is given.
 */
#include "scene/render_objects/card_render_object.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

#include "engine/time/time.h"
#include "host/helpers/bug_log_recorder.h"
#include "host/logging/d.h"
#include "resource/new_card_resource_manager.h"
#include "scene/main_camera.h"
#include "scene/render_objects/html_color.h"
#include "scene/render_objects/render_object_pool_manager.h"

namespace {

using TextureRef = reflect::Ref<engine::Texture2D>;

/// A fresh request id in the usual 8-4-4-4-12 form.
std::string NewGuid() {
  // Seeded once, on the first call, and then shared by later calls, so ids made in quick
  // succession still differ.
  static std::mt19937_64 random{std::random_device{}()};
  const uint64_t hi = random(), lo = random();
  // 32 hex digits, 4 hyphens and the terminating zero make 37.
  char text[37];
  // `hi` is cut into 32, 16 and 16 bits, and `lo` into its top 16 and low 48 bits, which print as
  // 8, 4, 4, 4 and 12 digits.
  std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xffff), static_cast<unsigned>(hi & 0xffff),
                static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xffffffffffffULL));
  return text;
}

/// The textures of one face or number update; written into the material when all have come.
template <size_t N>
struct Arrival {
  // Counts answers, not textures: an accepted answer with a null texture counts too.
  int count = 0;
  std::array<TextureRef, N> textures;
};

/// Asks for `name` under a new id stored in `slot`; an accepted answer goes to `accept`. The
/// answer may come inside this call.
template <class Owner, class Accept>
void RequestTexture(const reflect::Ref<Owner>& self, std::string Owner::*slot, const std::string& name,
                    Accept accept) {
  // The id must be in the slot before the request goes out, or an answer given inside the call
  // would not match and would be dropped. Using the same slot again replaces the id, which cancels
  // the earlier request.
  const std::string guid = NewGuid();
  (*self).*slot = guid;
  NewCardResourceManager::Instance().GetTextureAsync(
      name, guid,
      NewCardResourceManager::TextureCallback::from(
          [self, slot, accept](std::string answered, TextureRef texture) {
            // Tests that the owner still exists and that this is the newest request of its slot.
            // `accept` runs only after both tests, so the callbacks below use `self` without
            // testing it again.
            if (!self || (*self).*slot != answered) return;
            accept(texture);
          }));
}

// Null gives null, so callers test the copy rather than the source.
reflect::Ref<engine::Material> CopyOf(const reflect::Ref<engine::Material>& material) {
  return material ? reflect::make<engine::Material>(*material) : reflect::Ref<engine::Material>();
}

}  // namespace

// ---- card ----

void CCardRenderObject::Awake() {
  // Records what Restore returns to. The materials are held by reference, not copied, so they must
  // not be edited in place; the setters below work on copies for that reason.
  template_name_ = object()->name();
  template_layer_ = object()->layer();
  if (cardMesh) template_mesh_materials_ = cardMesh->sharedMaterials;
  if (cardFront) template_front_ = cardFront->sharedMaterial();
  if (cardBack) template_back_ = cardBack->sharedMaterial();
}

// Slot 0 is the back, 1 the front and 2 the outline. The result is null when there is no mesh or
// the mesh has fewer slots, and callers then do nothing.
reflect::Ref<engine::Material> CCardRenderObject::MeshMaterial(size_t slot) const {
  if (!cardMesh) return {};
  // The renderer's own copies: an edit never shows on another card.
  const auto materials = cardMesh->materials();
  return slot < materials.size() ? materials[slot] : reflect::Ref<engine::Material>();
}

void CCardRenderObject::SetCustomCardBack(int32_t texId) {
  VUSK_HOTFIX(&CCardRenderObject::SetCustomCardBack, texId);
  // `bgPath` is a static field, so it holds the name chosen last by any card. An id of 5 gives
  // `custom_card_back_face_5`.
  bgPath = "custom_card_back_face_" + std::to_string(texId);
  const reflect::Ref<CCardRenderObject> self(this);
  RequestTexture(self, &CCardRenderObject::_cardBackGuid, bgPath, [self](const TextureRef& texture) {
    if (self->cardMesh) {
      if (auto back = self->MeshMaterial(0)) back->SetTexture(_BackGround, texture);
    } else if (self->cardBack) {
      // Without a mesh, the shared material is copied, changed and set back, so other users of
      // that material keep their picture.
      auto copy = CopyOf(self->cardBack->sharedMaterial());
      if (!copy) return;
      copy->SetTexture(_BackGround, texture);
      self->cardBack->set_sharedMaterial(copy);
    }
  });
}

void CCardRenderObject::SetCardBackRenderQueue(int32_t idx) {
  // The mesh wins when both are present; `cardBack` is used only on cards without a mesh.
  auto back = cardMesh ? MeshMaterial(0) : (cardBack ? cardBack->material() : nullptr);
  // `idx` is an offset from 3000, so 5 gives queue 3005, which draws after a card given 4.
  if (back) back->renderQueue = 3000 + idx;
}

void CCardRenderObject::SetCardBackShader(const std::string& shaderName) {
  auto back = cardMesh ? MeshMaterial(0) : (cardBack ? cardBack->material() : nullptr);
  if (!back) return;
  const auto shader = engine::Shader::Find(shaderName);
  // Checked before anything is changed, so an unknown name leaves the card as it was.
  if (!shader) {
    D::LogWarning("CCardRenderObject::SetCardBackShader no shader: " + shaderName);
    return;
  }
  // The texture is read before the shader changes and written back after, so the card keeps its
  // back picture under the new shader.
  const auto texture = back->GetTexture(_BackGround);
  back->set_shader(shader);
  back->SetTexture(_BackGround, texture);
}

void CCardRenderObject::ColorFactor(float factor) {
  auto front = cardMesh ? MeshMaterial(1) : (cardFront ? cardFront->material() : nullptr);
  if (front) front->SetFloat("_ColorFactor", factor);
}

void CCardRenderObject::HandCardMode() {
  // The outline exists only as mesh slot 2, so a card without a mesh is left alone.
  if (auto outline = MeshMaterial(2)) outline->SetColor("_OutlineColor", engine::Color(0, 0, 0, 0.2f));
}

void CCardRenderObject::DropCardMode() {
  // The same black as in HandCardMode; only the alpha differs, 0.2745 against 0.2, which makes
  // this outline slightly stronger.
  if (auto outline = MeshMaterial(2)) outline->SetColor("_OutlineColor", engine::Color(0, 0, 0, 0.2745f));
}

void CCardRenderObject::UpdateMat4Card(const std::string& cardFrontBg, const std::string& cardFrontContent,
                                       const std::string& cardFrontColor) {
  VUSK_HOTFIX(&CCardRenderObject::UpdateMat4Card, cardFrontBg, cardFrontContent, cardFrontColor);
  // Kept only as text for the pointer log lines below; Restore clears it.
  m_TmpCardInfo = "cardFrontBg=" + cardFrontBg + ", cardFrontContent=" + cardFrontContent +
                  ", cardFrontColor=" + cardFrontColor;
  engine::Color tint(1, 1, 1, 1);
  // An empty colour, or one that cannot be parsed, leaves the tint opaque white.
  if (!cardFrontColor.empty()) tint = ParseHtmlColor(cardFrontColor).value_or(tint);
  const reflect::Ref<CCardRenderObject> self(this);
  const auto face = std::make_shared<Arrival<2>>();
  const auto apply = [self, face, tint] {
    // Waits for both textures, so a new background is never shown with old content. If a second
    // update starts after one answer has come, both ids are replaced and the first record stays at
    // 1, so it is never written.
    if (++face->count < 2) return;
    const auto write = [&](engine::Material& m) {
      m.SetTexture(_BackGround, face->textures[0]);
      m.SetTexture(_DecoTex1, face->textures[1]);
      m.SetColor(_DecoColor, tint);
    };
    // Chosen when the last answer comes, not at the request. The mesh branch edits the renderer's
    // own material in place, while the other branch has to set its copy on the renderer.
    if (self->cardMesh) {
      if (auto front = self->MeshMaterial(1)) write(*front);
    } else if (self->cardFront) {
      auto copy = CopyOf(self->cardFront->sharedMaterial());
      if (!copy) return;
      write(*copy);
      self->cardFront->set_sharedMaterial(copy);
    }
  };
  // This may be answered before the second request is made. The count is then 1 and nothing is
  // written until the content has come too.
  RequestTexture(self, &CCardRenderObject::_cardFrontBgGuid, cardFrontBg, [face, apply](const TextureRef& t) {
    face->textures[0] = t;
    apply();
  });
  RequestTexture(self, &CCardRenderObject::_cardFrontContentGuid, cardFrontContent,
                 [face, apply](const TextureRef& t) {
                   face->textures[1] = t;
                   apply();
                 });
}

void CCardRenderObject::SetShape(int32_t index, float weight) {
  // Indices the mesh does not have are ignored here, so callers may pass fixed numbers without
  // knowing the mesh.
  if (!cardMesh || !cardMesh->sharedMesh || index < 0 || index >= cardMesh->sharedMesh->blendShapeCount())
    return;
  cardMesh->SetBlendShapeWeight(index, weight);
}

void CCardRenderObject::SetInnerBend(int32_t s) {
  // Shape 0 bends inwards and shape 1 outwards. Each bend sets the other to 0, so the two never
  // add up: SetInnerBend(30) after SetOuterBend(50) leaves weights 30 and 0.
  SetShape(0, static_cast<float>(s));
  SetShape(1, 0);
}

void CCardRenderObject::SetOuterBend(int32_t s) {
  SetShape(0, 0);
  SetShape(1, static_cast<float>(s));
}

void CCardRenderObject::SetBlendSharp(int32_t index, float weight) {
  // The renderer deforms again whenever a weight changes, so nothing needs re-attaching here.
  SetShape(index, std::clamp(weight, 0.0f, 100.0f));
}

float CCardRenderObject::GetBlendSharp(int32_t index) const {
  // The same bounds as in SetShape; a missing shape reads as 0, just like one at rest.
  if (!cardMesh || !cardMesh->sharedMesh || index < 0 || index >= cardMesh->sharedMesh->blendShapeCount())
    return 0;
  return cardMesh->GetBlendShapeWeight(index);
}

void CCardRenderObject::ReSetBend() {
  // Covers shapes 0 to 6 whatever the mesh has. On a mesh with two shapes, SetShape ignores the
  // other five calls.
  for (int32_t i = 0; i <= 6; ++i) SetShape(i, 0);
}

void CCardRenderObject::Vello_SetName(const std::string& name) {
  if (object()) object()->set_name(name);
}

// The result is a screen point, not a world position: the left edge is found in world space and
// then projected by the main camera. Without a camera it is a default vector.
engine::Vector3 CCardRenderObject::GetLeftCenterWorldPosition() {
  const auto camera = CMainCamera::get_Main();
  if (!camera) return {};
  // The collider is kept once found; while there is none, each call searches again.
  if (!_boxCollider) _boxCollider = object()->GetComponentInChildren<engine::BoxCollider>(true);
  // With no collider there is no width to use, so the card's own position is projected instead.
  if (!_boxCollider) return camera->WorldToScreenPoint(engine::Vector3(transform().position()));
  const engine::Bounds bounds = _boxCollider->bounds();
  // Left means towards smaller world x, by half the width: a centre x of 4 and a width of 2 give
  // 3.
  const engine::Vector3 left(bounds.center.x - 0.5f * bounds.size().x, bounds.center.y, bounds.center.z);
  return camera->WorldToScreenPoint(left);
}

void CCardRenderObject::Restore() {
  // Pending answers of this use carry ids that no longer match.
  _cardBackGuid.clear();
  // Both face ids are cleared, since an update that is still waiting needs both answers before it
  // writes.
  _cardFrontBgGuid.clear();
  _cardFrontContentGuid.clear();
  m_TmpCardInfo.clear();
  if (cardMesh) {
    auto& current = cardMesh->sharedMaterials;
    // Replaces only slots that differ from the template, and only those both lists have. A changed
    // slot gets a new copy, so later edits to this card do not reach the template material.
    for (size_t i = 0; i < current.size() && i < template_mesh_materials_.size(); ++i)
      if (current[i] != template_mesh_materials_[i]) current[i] = CopyOf(template_mesh_materials_[i]);
  }
  if (cardFront && cardFront->sharedMaterial() != template_front_)
    cardFront->set_sharedMaterial(template_front_);
  if (cardBack && cardBack->sharedMaterial() != template_back_) cardBack->set_sharedMaterial(template_back_);
  ReSetBend();
  // Needs the layer recorded by Awake, as callers may have moved the card to another one.
  set_Layer(template_layer_);
  // An empty recorded name is not written, so the object then keeps the name it has.
  if (object() && !template_name_.empty()) object()->set_name(template_name_);
}

void CCardRenderObject::Destroy() {
  VUSK_HOTFIX(&CCardRenderObject::Destroy);
  // Runs before the base class takes over, so the card is already back in its template state if
  // the object is used again.
  Restore();
  CRenderObject::Destroy();
}

void CCardRenderObject::OnPointerEnter(engine::PointerEventData&) {
  if (!BugLogRecorder::RecordRenderObjLog) return;
  const float now = engine::Time::current().realtime_since_startup();
  // Counts pointer entries that follow each other quickly. A last time of 0 means no run is open,
  // so the next entry starts one. With a period of 0.5 and a minimum of 3, entries at 10.0, 10.3
  // and 10.6 reach the count and are logged as a drag.
  if (mLastClickTime == 0 || now - mLastClickTime < BugLogRecorder::DragCardTimePeriod) {
    mClickCount += 1;
    mLastClickTime = now;
    if (mClickCount >= static_cast<float>(BugLogRecorder::DragCardMinCount)) {
      BugLogRecorder::LogDebugInfo(10, "Drag Card " + m_TmpCardInfo);
      // Closes the run, so one long drag is logged again only after another full count.
      mLastClickTime = mClickCount = 0;
    }
  } else {
    // An entry that comes too late closes the run and is not counted itself; the next entry is the
    // first of a new run.
    mLastClickTime = mClickCount = 0;
  }
  // Logged for each entry while recording is on, whatever happened to the run.
  BugLogRecorder::LogDebugInfo(1, "Card OnMouseEnter " + m_TmpCardInfo);
}

void CCardRenderObject::OnPointerExit(engine::PointerEventData&) {
  if (BugLogRecorder::RecordRenderObjLog)
    BugLogRecorder::LogDebugInfo(4, "Card OnMouseExit " + m_TmpCardInfo);
}

// ---- action card ----

void CCardActionRenderObject::SetCustomCardBack(int32_t texId) {
  // Only chooses the name and requests nothing; the picture changes with the next updateMat4Card,
  // which loads this background together with the digits.
  bgPath = "custom_card_empty_back_" + std::to_string(texId);
}

void CCardActionRenderObject::updateMat4Card(int32_t num) {
  VUSK_HOTFIX(&CCardActionRenderObject::updateMat4Card, num);
  // 7 takes the small path with one digit texture. 42 takes the big path, which loads two digits
  // and needs three answers.
  if (num < 10)
    UpdateMat4CardSmallNumber(num);
  else
    UpdateMat4CardBigNumber(num);
}

void CCardActionRenderObject::UpdateMat4CardSmallNumber(int32_t num) {
  const reflect::Ref<CCardActionRenderObject> self(this);
  const auto number = std::make_shared<Arrival<2>>();
  const auto apply = [self, number] {
    // The count goes up before `cardBack` is tested, so an answer is counted even if the renderer
    // is missing.
    if (++number->count < 2 || !self->cardBack) return;
    auto copy = CopyOf(self->cardBack->sharedMaterial());
    if (!copy) return;
    copy->SetTexture(_BackGround, number->textures[0]);
    copy->SetTexture(_Num1Tex, number->textures[1]);
    // The copy starts from the material now shown, which may still hold the offsets of a two-digit
    // number. Both are set to zero so that the single digit sits in the middle.
    copy->SetTextureOffset(_Num1Tex, engine::Vector2(0, 0));
    copy->SetTextureOffset(_Num2Tex, engine::Vector2(0, 0));
    // Differs from the big number in the second component, 0 here and 1 there, so it has to be
    // written on both paths.
    copy->SetVector("_NumUV", engine::Vector4(1, 0, 0, 0));
    self->cardBack->set_sharedMaterial(copy);
  };
  RequestTexture(self, &CCardActionRenderObject::_cardBackGuid, bgPath, [number, apply](const TextureRef& t) {
    number->textures[0] = t;
    apply();
  });
  RequestTexture(self, &CCardActionRenderObject::_num1Guid, std::to_string(num % 10),
                 [number, apply](const TextureRef& t) {
                   number->textures[1] = t;
                   apply();
                 });
  // A tens digit still on its way from an earlier large number must not complete that number now.
  _num2Guid = NewGuid();
}

void CCardActionRenderObject::UpdateMat4CardBigNumber(int32_t num) {
  const reflect::Ref<CCardActionRenderObject> self(this);
  const auto number = std::make_shared<Arrival<3>>();
  const auto apply = [self, number] {
    // Background, ones and tens must all have come. A newer number replaces all three ids, so
    // answers to an older one are no longer accepted.
    if (++number->count < 3 || !self->cardBack) return;
    auto copy = CopyOf(self->cardBack->sharedMaterial());
    if (!copy) return;
    copy->SetTexture(_BackGround, number->textures[0]);
    copy->SetTexture(_Num1Tex, number->textures[1]);
    copy->SetTexture(_Num2Tex, number->textures[2]);
    // The ones and tens textures get opposite offsets of 0.2, which places the two digits side by
    // side.
    copy->SetTextureOffset(_Num1Tex, engine::Vector2(-0.2f, 0));
    copy->SetTextureOffset(_Num2Tex, engine::Vector2(0.2f, 0));
    copy->SetVector("_NumUV", engine::Vector4(1, 1, 0, 0));
    self->cardBack->set_sharedMaterial(copy);
  };
  // Builds the callback for one texture index, so the three requests share one record and one
  // `apply`.
  const auto into = [number, apply](size_t i) {
    return [number, apply, i](const TextureRef& t) {
      number->textures[i] = t;
      apply();
    };
  };
  RequestTexture(self, &CCardActionRenderObject::_cardBackGuid, bgPath, into(0));
  // Digit textures are named by their number: 42 asks for `2` as ones here and `4` as tens below.
  // Values from 10 to 99 give one digit for each.
  RequestTexture(self, &CCardActionRenderObject::_num1Guid, std::to_string(num % 10), into(1));
  RequestTexture(self, &CCardActionRenderObject::_num2Guid, std::to_string(num / 10), into(2));
}

// ---- special card effects ----

void CVIPCardEffectRenderObject::Initialize(const reflect::Value& luaTable) {
  // With no meshes to show cards on, nothing changes, and the cards of an earlier call stay in the
  // list.
  if (_skinnedMeshRenderers.empty()) return;
  _cardRenderObjects.clear();
  // Any other kind of value leaves the list empty, so all the meshes end up hidden.
  if (luaTable.kind() == reflect::Value::Kind::Table) {
    const auto table = luaTable.as_table();
    try {
      const int64_t length = table->length();
      // Script tables count from 1, so keys run from 1 up to and including the length.
      for (int64_t key = 1; key <= length; ++key) {
        const reflect::Value value = table->get(reflect::Value(key));
        reflect::Ref<CCardRenderObject> card;
        if (value.kind() == reflect::Value::Kind::Object) card = value.as_object().as<CCardRenderObject>();
        // An entry that is not a card is logged and leaves no gap: card, number, card gives two
        // cards, shown on meshes 0 and 1.
        if (card)
          _cardRenderObjects.push_back(card);
        else
          D::LogError("!!! Fail to get CCardRenderObject: " + std::to_string(key));
      }
    } catch (const std::exception& failure) {
      // Reading the table may throw; the cards collected before that are kept and shown.
      D::LogException(failure);
    }
  }
  // All are hidden first, so meshes beyond the number of cards do not keep showing cards from an
  // earlier call.
  for (const auto& mesh : _skinnedMeshRenderers)
    if (mesh && mesh->object()) mesh->object()->SetActive(false);
  // Five meshes and three cards show three; extra cards are ignored.
  const size_t shown = std::min(_skinnedMeshRenderers.size(), _cardRenderObjects.size());
  for (size_t i = 0; i < shown; ++i) {
    const auto& mesh = _skinnedMeshRenderers[i];
    const auto& card = _cardRenderObjects[i];
    if (!mesh || !mesh->object()) continue;
    mesh->object()->SetActive(true);
    // The mesh is already switched on here, so a card without a mesh of its own leaves it showing
    // the materials it had.
    if (!card || !card->cardMesh) continue;
    const auto& borrowed = card->cardMesh->sharedMaterials;
    // Slots that only one of the two meshes has are left alone. The materials are taken over as
    // they are, so the card's textures should be in place before Initialize runs.
    for (size_t slot = 0; slot < mesh->sharedMaterials.size() && slot < borrowed.size(); ++slot)
      mesh->sharedMaterials[slot] = borrowed[slot];
  }
}

reflect::Ref<engine::SceneObject> CVIPCardEffectRenderObject::GetDisplayCardGameObject(int32_t index) const {
  // Counts from 0, unlike the script table: the card at key 1 is shown by index 0. A negative or
  // too large index gives an empty reference.
  if (index < 0 || static_cast<size_t>(index) >= _skinnedMeshRenderers.size()) return {};
  const auto& mesh = _skinnedMeshRenderers[static_cast<size_t>(index)];
  return mesh ? mesh->gameObject() : reflect::Ref<engine::SceneObject>();
}

void CVIPCardEffectRenderObject::Cleanup() {
  // Hands the object to the pool instead of destroying it; the list is then emptied so that the
  // effect no longer holds on to its cards.
  if (object()) RenderObjectPoolManager::Instance().Despawn(gameObject());
  _cardRenderObjects.clear();
}

// ---- registration ----

VUSK_CLASS(CCardRenderObject, CRenderObject) {
  type.constructor<>();
  type.static_field("_BackGround", &Self::_BackGround);
  type.static_field("_DecoTex1", &Self::_DecoTex1);
  type.static_field("_DecoColor", &Self::_DecoColor);
  type.static_field("bgPath", &Self::bgPath);
  // The renderers are registered, but the `template_` members are not, since Awake records those
  // for each instance.
  type.field("cardFront", &Self::cardFront);
  type.field("cardBack", &Self::cardBack);
  type.field("cardMesh", &Self::cardMesh);
  type.method("SetCustomCardBack", &Self::SetCustomCardBack);
  type.method("SetCardBackRenderQueue", &Self::SetCardBackRenderQueue);
  type.method("SetCardBackShader", &Self::SetCardBackShader);
  type.method("ColorFactor", &Self::ColorFactor);
  type.method("HandCardMode", &Self::HandCardMode);
  type.method("DropCardMode", &Self::DropCardMode);
  type.method("UpdateMat4Card", &Self::UpdateMat4Card);
  type.method("SetInnerBend", &Self::SetInnerBend);
  type.method("SetOuterBend", &Self::SetOuterBend);
  type.method("SetBlendSharp", &Self::SetBlendSharp);
  type.method("GetBlendSharp", &Self::GetBlendSharp);
  type.method("ReSetBend", &Self::ReSetBend);
  type.method("Vello_SetLayer", &Self::Vello_SetLayer);
  type.method("Vello_GetLayer", &Self::Vello_GetLayer);
  type.method("Vello_SetName", &Self::Vello_SetName);
  type.method("GetCardMeshRenderer", &Self::GetCardMeshRenderer);
  type.method("GetLeftCenterWorldPosition", &Self::GetLeftCenterWorldPosition);
  // Registers the card's own Destroy under the base class's name, so a script call also runs
  // Restore.
  type.method("Destroy", &Self::Destroy);
}

VUSK_CLASS(CCardActionRenderObject, CRenderObject) {
  type.constructor<>();
  type.static_field("bgPath", &Self::bgPath);
  type.static_field("_BackGround", &Self::_BackGround);
  type.static_field("_Num1Tex", &Self::_Num1Tex);
  type.static_field("_Num2Tex", &Self::_Num2Tex);
  type.field("cardBack", &Self::cardBack);
  type.method("SetCustomCardBack", &Self::SetCustomCardBack);
  // The one entry for numbers; the small and big variants are not registered, so scripts cannot
  // pick the wrong one.
  type.method("updateMat4Card", &Self::updateMat4Card);
  type.method("Destroy", &Self::Destroy);
}

VUSK_CLASS(CVIPCardEffectRenderObject, CRenderObject) {
  type.constructor<>();
  // Must be filled before Initialize, which returns at once when it is empty. The card list is not
  // registered because Initialize builds it.
  type.field("_skinnedMeshRenderers", &Self::_skinnedMeshRenderers);
  type.method("Initialize", &Self::Initialize);
  type.method("GetDisplayCardGameObject", &Self::GetDisplayCardGameObject);
  type.method("Cleanup", &Self::Cleanup);
}
