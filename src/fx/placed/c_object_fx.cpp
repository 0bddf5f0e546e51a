/*
 * Plays a pooled effect instance on a render object, one play at a time. Init stores the play's
 * data, hides the instance and hands Play to the start timer; Play attaches it, applies its parts
 * and sets the end timer; Update keeps it on its slot. Unload takes back what that play applied.
 * The static count of unimportant parts is shared by all object effects, so each play records its
 * own share in m_CountedUnimportant.
 */
#include "fx/placed/c_object_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/ifx.h"
#include "fx/parts/c_effect.h"
#include "fx/placed/pooled_fx_play.h"
#include "host/config/engine_setting.h"
#include "host/core/engine_object_mgr.h"
#include "host/tick/tick_mgr.h"
#include "reflect/builder.h"
#include "scene/render_object.h"

namespace VUSK::Engine {

void CObjectFX::Init(const reflect::Ref<reflect::Object>& fx, const reflect::Ref<CRenderObject>& ro,
                     uint64_t start, float scale, float playspeed, reflect::Delegate<void()> endPlayCb) {
  m_PlaySpeed = playspeed;
  m_Scale = scale;
  m_FX = fx;
  m_RO = ro;
  m_EndPlayCb = std::move(endPlayCb);
  object()->SetActive(false);
  PlayAtStart(reflect::Ref<CObjectFX>(this), start, [](CObjectFX& fx) { fx.Play(); });
}

reflect::Ref<CRenderObject> CObjectFX::GetRenderObject() const { return m_RO; }

void CObjectFX::Play() {
  const reflect::Ref<CObjectFX> self(this);  // destroying the handle may drop the last reference
  // The target may have gone while the start timer ran; ending the handle is then all that is left
  // to do.
  if (!m_RO.alive() || !m_RO->object()) {
    DestroyHandleOf(m_FX);
    return;
  }
  engine::SceneObject& instance = *object();
  instance.SetActive(true);
  if (!m_Inited) {
    auto found = CollectParts(instance, GetDuration());
    m_Effects = std::move(found.parts);
    m_IsLoop = found.loops;
    m_MaxDuration = found.duration;
    m_Inited = true;
  }
  // Culling is asked about for effects that end by themselves, before any part is applied or
  // counted; a loop is played regardless.
  if (!m_IsLoop) {
    const auto engine_object = CEngineObjectMgr::Inst().GetObject(m_RO->get_EngineObjectId());
    if (engine_object && engine_object->CullModel()) {
      DestroyHandleOf(m_FX);
      return;
    }
  }
  engine::Transform& transform = instance.transform();
  transform.SetParent(&m_RO->object()->transform(), false);
  transform.set_local_position(glm::vec3(0));
  transform.set_local_rotation(glm::quat(1, 0, 0, 0));
  transform.set_local_scale(glm::vec3(1));
  if (!m_Slot.empty()) {
    if (engine::Transform* slot = m_RO->GetSlotTransform(m_Slot)) {
      // A world position, as the parent is the render object and not the slot; Update repeats this
      // to follow the slot.
      transform.set_position(slot->position());
      if (m_TraceRotation) transform.set_rotation(slot->rotation());
    }
  }

  m_bSkipFxEffect = false;
  m_Applied.clear();
  m_CountedUnimportant = 0;
  // Decided once, before the loop, so a play is not cut off halfway: with a limit of 20 and a
  // count of 19, an effect with three unimportant parts applies them all and leaves 22; the next
  // one gets its important parts only.
  const bool apply_all = m_bImportantFx || !EngineSetting::EnableFxEffectSkip ||
                         s_UnimportantEffectCount < EngineSetting::s_MaxUnimportantEffectCount;
  for (const auto& part : m_Effects) {
    if (!part.alive()) continue;
    const bool important = part->get_IsImportant();
    if (!apply_all && !important) continue;
    part->Apply(self);
    m_Applied.push_back(part);
    if (!important) {
      ++s_UnimportantEffectCount;
      ++m_CountedUnimportant;
    }
  }
  m_bSkipFxEffect = !apply_all;

  if (!m_IsLoop) m_UnregTickHandle = EndAfter(self, m_MaxDuration);
  // Comes last, so the parts are applied while the instance is active even when the handle is
  // hidden.
  if (const IFX* handle = dynamic_cast<const IFX*>(m_FX.get())) instance.SetActive(handle->get_Visible());
}

void CObjectFX::Update() {
  if (!m_RO.alive() || m_Slot.empty()) return;
  engine::Transform* slot = m_RO->GetSlotTransform(m_Slot);
  if (!slot) return;
  engine::Transform& transform = object()->transform();
  transform.set_position(slot->position());
  if (m_TraceRotation) transform.set_rotation(slot->rotation());
}

void CObjectFX::Unload() {
  // The member is emptied before the call, so a second Unload finds no timer to cancel.
  if (const auto cancel = std::exchange(m_UnregTickHandle, {})) cancel();
  if (!TearingDown() && !object()->activeSelf()) object()->SetActive(true);
  // Only what this play applied and counted goes back.
  for (const auto& part : std::exchange(m_Applied, {}))
    if (part.alive()) part->Unload();
  s_UnimportantEffectCount = std::max(0, s_UnimportantEffectCount - m_CountedUnimportant);
  m_CountedUnimportant = 0;
  m_FX = nullptr;
  m_RO = nullptr;
  m_EndPlayCb = {};
}

void CObjectFX::OnDestroy() {
  // Unload clears m_FX, so after an ordinary end nothing happens here.
  if (m_FX) DestroyHandleOf(m_FX);
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CObjectFX, VUSK::Engine::CBaseFX) {
  type.constructor<>();
  type.field("m_Slot", &Self::m_Slot);
  type.field("m_TraceRotation", &Self::m_TraceRotation);
  type.field("m_Inited", &Self::m_Inited);
  type.field("m_IsLoop", &Self::m_IsLoop);
  type.field("m_MaxDuration", &Self::m_MaxDuration);
  type.field("m_Effects", &Self::m_Effects);
  type.field("m_bImportantFx", &Self::m_bImportantFx);
  type.field("m_bSkipFxEffect", &Self::m_bSkipFxEffect);
  type.static_field("s_UnimportantEffectCount", &Self::s_UnimportantEffectCount);
  type.field("m_FX", &Self::m_FX);
  type.field("m_RO", &Self::m_RO);
  type.method("Init", &Self::Init).defaults(1.0f, 1.0f, nullptr);
  type.method("GetRenderObject", &Self::GetRenderObject);
  type.method("SetFxImportant", &Self::SetFxImportant);
}
