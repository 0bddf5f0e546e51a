/*
 * Init hides the pooled instance and hands Play to PlayAtStart, which runs it at once or from a
 * once-timer. Play places and shows the object, gathers its parts on the first use only, starts
 * them and schedules the end. m_UnregTickHandle holds the start timer first and the end timer
 * later, so Unload has a single handle to cancel.
 */
#include "fx/placed/c_world_position_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/ifx.h"
#include "fx/parts/c_effect.h"
#include "fx/placed/pooled_fx_play.h"
#include "host/lua/lua_env.h"
#include "host/lua/lumo_manager.h"
#include "host/tick/tick_mgr.h"
#include "reflect/builder.h"
#include "reflect/table.h"

namespace VUSK::Engine {

namespace {

// A missing environment, table or flag gives false, and so does a flag that is not a real boolean,
// such as the number 1.
bool script_test_adjust() {
  const auto env = Common::LumoManager::GetLuaEnv();
  if (!env) return false;
  const reflect::Value manager = env->state().global("g_InsideGameEffectMgr");
  if (manager.kind() != reflect::Value::Kind::Table) return false;
  const reflect::Value flag = manager.as_table()->get(reflect::Value("openTestAdjust"));
  return flag.kind() == reflect::Value::Kind::Bool && flag.as_bool();
}

}  // namespace

void CWorldPositionFX::Awake() { openTestAdjust = script_test_adjust(); }

void CWorldPositionFX::Init(const reflect::Ref<reflect::Object>& fx, engine::Vector3 pos, uint64_t start,
                            float playspeed, float, float, float, reflect::Delegate<void()> endPlayCb) {
  m_PlaySpeed = playspeed;
  m_FX = fx;
  m_TransformPos = pos;
  m_EndPlayCb = std::move(endPlayCb);
  object()->SetActive(false);
  PlayAtStart(reflect::Ref<CWorldPositionFX>(this), start, [](CWorldPositionFX& fx) { fx.Play(); });
}

void CWorldPositionFX::Play() {
  const reflect::Ref<CWorldPositionFX> self(this);
  engine::SceneObject& instance = *object();
  instance.SetActive(true);
  if (openTestAdjust)
    instance.transform().set_local_position(m_TransformPos.glm());
  else
    instance.transform().set_position(m_TransformPos.glm());
  // Runs once per instance; later plays reuse the collected parts and duration.
  if (!m_Inited) {
    auto found = CollectParts(instance, GetDuration());
    m_Effects = std::move(found.parts);
    // With automatic removal on, a looping part fixes the base at 10 whatever the other parts
    // last; at play speed 2 the timer then fires after 5 s.
    m_BaseDuration = found.loops && m_AutoRemoveIfLoop ? 10 : found.duration;
    m_IsLoop = found.loops && !m_AutoRemoveIfLoop;
    m_Inited = true;
  }
  // The instance is pooled: each play divides the collected duration by its own speed.
  m_MaxDuration = m_BaseDuration / m_PlaySpeed;
  for (const auto& part : m_Effects)
    if (part.alive()) part->Apply(self);
  // A loop that is not removed automatically gets no timer and lasts until its handle ends it.
  if (!m_IsLoop) m_UnregTickHandle = EndAfter(self, m_MaxDuration);
  // Comes last because the object was switched on above: a handle hidden during the wait keeps its
  // instance hidden, while the end timer still runs.
  if (const IFX* handle = dynamic_cast<const IFX*>(m_FX.get())) instance.SetActive(handle->get_Visible());
}

void CWorldPositionFX::Unload() {
  // The timer's action holds a reference to this component, so cancelling also breaks that cycle.
  if (const auto cancel = std::exchange(m_UnregTickHandle, {})) cancel();
  if (!TearingDown() && !object()->activeSelf()) object()->SetActive(true);
  for (const auto& part : object()->GetComponentsInChildren<CEffect>())
    if (part.alive()) part->Unload();
  // Cleared so that a later OnDestroy does not end the handle a second time.
  m_FX = nullptr;
  m_EndPlayCb = {};
}

void CWorldPositionFX::OnDestroy() {
  if (m_FX) DestroyHandleOf(m_FX);
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CWorldPositionFX, VUSK::Engine::CBaseFX) {
  type.constructor<>();
  type.field("m_AutoRemoveIfLoop", &Self::m_AutoRemoveIfLoop);
  type.field("m_Inited", &Self::m_Inited);
  type.field("m_IsLoop", &Self::m_IsLoop);
  type.field("m_MaxDuration", &Self::m_MaxDuration);
  type.field("m_Effects", &Self::m_Effects);
  type.field("openTestAdjust", &Self::openTestAdjust);
  type.field("m_TransformPos", &Self::m_TransformPos);
  type.field("m_FX", &Self::m_FX);
  type.method("Init", &Self::Init).defaults(1.0f, 0.0f, 0.0f, 0.0f, nullptr);
}
