/*
 * Starts a named sound through the sound manager when the part is applied and stops it on unload.
 * Apply passes the manager's switches and then the distance test of CanSkip, and keeps the
 * returned handle in m_Instance. Unload works from that handle alone, so each Apply needs its
 * Unload before the next one overwrites it.
 */
#include "fx/parts/c_sound_effect.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "fx/c_base_fx.h"
#include "fx/placed/c_ui_fx.h"
#include "fx/placed/c_world_position_fx.h"
#include "host/config/engine_setting.h"
#include "platform/sound/new_sound_manager.h"
#include "reflect/builder.h"
#include "scene/main_camera.h"

namespace VUSK::Engine {

using RoviraDezeri::Engine::NewSoundManager;

bool CSoundEffect::CanSkip(const reflect::Ref<CBaseFX>& fx) {
  const auto camera = CMainCamera::get_Main();
  // Without a camera or a place there is no distance to judge by.
  if (!camera || !camera->object() || !fx || !fx->object()) return false;
  const glm::vec3 delta = camera->transform().position() - fx->transform().position();
  // Height does not count: an offset of (6, 30, -8) gives 14, and a sound at exactly the reach
  // still plays.
  const float distance = std::fabs(delta.x) + std::fabs(delta.z);
  const float reach = dynamic_cast<const CWorldPositionFX*>(fx.get()) ? EngineSetting::s_WorldSoundMaxDistance
                                                                      : EngineSetting::s_SoundMaxDistance;
  return distance > reach;
}

void CSoundEffect::Apply(const reflect::Ref<CBaseFX>& fx) {
  const auto manager = NewSoundManager::get_Inst();
  if (!manager || !manager->get_EnableSfx() || manager->get_IsRecordingOrSpeaking() || m_Sound.empty())
    return;
  // A null fx passes: the cast gives null and CanSkip gives false.
  if (!dynamic_cast<const VUSK::UI::CUIFx*>(fx.get()) && CanSkip(fx)) return;
  m_Instance = manager->Vello_PlayerSound(m_Sound);
}

void CSoundEffect::Unload() {
  // A handle already stopped may have been given to another sound since.
  if (m_Instance == -1) return;
  // With no manager left the handle is just forgotten.
  if (const auto manager = NewSoundManager::get_Inst()) manager->Vello_StopSound(m_Instance);
  m_Instance = -1;
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CSoundEffect, VUSK::Engine::CEffect) {
  type.field("m_Sound", &Self::m_Sound);
  type.field("m_Loop", &Self::m_Loop);
  type.field("m_Duration", &Self::m_Duration);
  type.field("m_Instance", &Self::m_Instance);
  type.method("CanSkip", &Self::CanSkip);
}
