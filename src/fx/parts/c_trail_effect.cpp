/*
 * Keeps the trail renderer's widths and time as Awake found them and derives each play's values
 * from those records. Apply scales the widths and sets the time to 0, ResetTrail puts the time
 * back from a one-shot tick, and Unload restores the widths and switches the renderer off.
 */
#include "fx/parts/c_trail_effect.h"

#include "engine/render/trail_renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/c_base_fx.h"
#include "host/tick/tick_mgr.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

void CTrailEffect::Awake() {
  m_Trail = object()->GetComponent<engine::TrailRenderer>();
  if (!m_Trail) return;
  m_OriginalStartWidth = m_Trail->startWidth;
  m_OriginalEndWidth = m_Trail->endWidth;
  m_Time = m_Trail->time;
}

void CTrailEffect::Apply(const reflect::Ref<CBaseFX>& fx) {
  CEffect::Apply(fx);
  if (!m_Trail) return;
  m_Scale = fx ? fx->m_Scale : 1;
  // Scaled from the recorded width, not the current one: 0.5 at scale 2 gives 1 on each replay
  // instead of doubling again.
  m_Trail->startWidth = m_Scale * m_OriginalStartWidth;
  m_Trail->endWidth = m_Scale * m_OriginalEndWidth;
  m_Trail->set_enabled(true);
  // A pooled instance still carries the trail of its last play: time 0 erases it.
  m_Trail->time = 0;
  cancel_tick();
  m_TrailTick = CTickMgr::RegisterUpdate(
      reflect::Delegate<void(uint32_t)>::from([self = reflect::Ref<CTrailEffect>(this)](uint32_t elapsed) {
        if (self) self->ResetTrail(elapsed);
      }),
      ETickType::Once);
}

void CTrailEffect::ResetTrail(uint32_t) {
  // The tick has fired, so its cancel handle is dropped before anything can call it.
  m_TrailTick = {};
  if (m_Trail) m_Trail->time = m_Time;
}

void CTrailEffect::Unload() {
  if (m_Trail) {
    m_Trail->startWidth = m_OriginalStartWidth;
    m_Trail->endWidth = m_OriginalEndWidth;
    m_Trail->set_enabled(false);
  }
  // A tick cancelled here leaves the time at 0; the next Apply restores it from m_Time.
  cancel_tick();
}

void CTrailEffect::OnDestroy() { cancel_tick(); }

void CTrailEffect::cancel_tick() {
  if (m_TrailTick) m_TrailTick();
  m_TrailTick = {};
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CTrailEffect, VUSK::Engine::CEffect) {
  type.field("m_Trail", &Self::m_Trail);
  type.field("m_Scale", &Self::m_Scale);
  type.field("m_OriginalStartWidth", &Self::m_OriginalStartWidth);
  type.field("m_OriginalEndWidth", &Self::m_OriginalEndWidth);
  type.field("m_Time", &Self::m_Time);
  type.method("ResetTrail", &Self::ResetTrail);
}
