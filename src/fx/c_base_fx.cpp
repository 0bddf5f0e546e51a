/*
 * Holds the playback state shared by placed effects, passes their end on to a callback and works
 * out how long they last. The length is settled in whole milliseconds, and GetDuration derives its
 * seconds from that. The registration at the bottom exposes these members by name.
 */
#include "fx/c_base_fx.h"

#include <cmath>
#include <limits>

#include "engine/scene/scene_object.h"
#include "fx/parts/effect_fx_event.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

void CBaseFX::Reset() {
  m_PlaySpeed = 1;
  m_Scale = 1;
  m_KeyFrame.clear();
  m_SufferKeyFrame.clear();
}

void CBaseFX::OnEndPlay() {
  if (m_EndPlayCb && object()) m_EndPlayCb();
}

uint64_t CBaseFX::GetDurationMs() const {
  // A set m_Duration is returned before the object is looked at, so it holds even after the object
  // has gone.
  if (m_Duration != 0) return m_Duration;
  if (!object()) return 0;
  const auto event = object()->GetComponentInChildren<EffectFxEvent>(true);
  if (!event || IsEqualZero(event->duration)) return 0;
  // The cast drops the fraction: 1.5 gives 1500, while 0.0004 gives 0.
  return static_cast<uint64_t>(static_cast<double>(event->duration) * 1000.0);
}

bool CBaseFX::IsEqualZero(float value) {
  return std::fabs(value) <= std::numeric_limits<float>::denorm_min();
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CBaseFX, engine::Component) {
  type.field("m_PlaySpeed", &Self::m_PlaySpeed);
  type.field("m_Scale", &Self::m_Scale);
  type.field("m_KeyFrame", &Self::m_KeyFrame);
  type.field("m_SufferKeyFrame", &Self::m_SufferKeyFrame);
  type.field("m_EndPlayCb", &Self::m_EndPlayCb);
  type.field("m_Duration", &Self::m_Duration);
  type.method("Unload", &Self::Unload);
  type.method("GetEndFxId", &Self::GetEndFxId);
  type.method("Reset", &Self::Reset);
  type.method("OnEndPlay", &Self::OnEndPlay);
  type.method("GetDuration", &Self::GetDuration);
  type.method("GetDurationMs", &Self::GetDurationMs);
  type.method("IsEqualZero", &Self::IsEqualZero);
}
