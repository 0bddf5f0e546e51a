/*
 * Shows a pooled effect instance under this component's object and ends it after its time. Loading
 * and timing run side by side: a load method asks the pool for a path and SetUp fits the instance
 * in when it arrives, while BeginPlay, Play and EndPlay pass one timer along. Setters act on the
 * instance if it is there; otherwise they keep their values for SetUp. Unload gives back the
 * instance and the open requests, then destroys the component, and m_Unloaded turns away whatever
 * still arrives later.
 */
#include "fx/placed/c_ui_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/render/shader.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/parts/c_effect.h"
#include "fx/placed/once_timer.h"
#include "host/config/layer_define.h"
#include "host/logging/d.h"
#include "host/tick/tick_mgr.h"
#include "host/utilities/extensions.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "resource/effect_pool_manager.h"
#include "resource/resource_exceptions.h"
#include "resource/resource_manager.h"

namespace VUSK::UI {

using Engine::CEffect;
using RoviraDezeri::Engine::ResourceManager;
using Instance = reflect::Ref<engine::SceneObject>;

namespace {

// An instance whose destruction is already asked for counts as gone, although the reference still
// reads as alive.
bool has(const Instance& instance) { return instance.alive() && !instance->destroy_pending(); }

}  // namespace

// LoadFxWithRotate takes no layer, so an instance it loads gets the value held here.
void CUIFx::Awake() { m_layer = Engine::LayerDefine::Get().UIFX; }

void CUIFx::Init(const reflect::Ref<reflect::Object>& fx, uint64_t start, uint64_t duration, float playspeed,
                 reflect::Delegate<void()> endPlayCb) {
  m_FX = fx;
  m_StartTime = start;
  m_Duration = duration;
  m_PlaySpeed = playspeed;
  m_EndPlayCb = std::move(endPlayCb);
}

// Keeps at most one timer pending: the new cancel handle is stored first, then the old timer is
// cancelled. An empty delegate just cancels.
void CUIFx::ReplaceTimer(reflect::Delegate<void()> cancel) {
  if (const auto previous = std::exchange(m_Timer, std::move(cancel))) previous();
}

reflect::Delegate<void()> CUIFx::After(uint64_t ms, void (CUIFx::*then)()) {
  const reflect::Ref<CUIFx> self(this);
  return Engine::ScheduleOnce(
      [self, then] {
        // This timer has fired; clearing its handle first keeps a ReplaceTimer inside the next
        // step from cancelling a spent timer.
        self->m_Timer = {};
        if (self.alive() && self->object() && !self->m_Unloaded) ((*self).*then)();
      },
      ms);
}

void CUIFx::BeginPlay() {
  if (m_Unloaded) return;
  const uint64_t now = CTickMgr::get_Now();
  // A hidden effect is not played, just removed when its time is over, without OnEndPlay. Start
  // 1000, duration 500 and now 1200 unload it in 300 ms; duration 0 leaves it until someone
  // unloads it.
  if (m_bInactiveOnLoad) {
    if (m_Duration == 0) return;
    const uint64_t end = m_StartTime + m_Duration;
    if (now >= end)
      Unload();
    else
      ReplaceTimer(After(end - now, &CUIFx::Unload));
    return;
  }
  // A start still ahead is waited for: start 5000 at now 4200 plays in 800 ms.
  if (now >= m_StartTime)
    Play();
  else
    ReplaceTimer(After(m_StartTime - now, &CUIFx::Play));
}

void CUIFx::Play() {
  const uint64_t d = GetDurationMs();
  // No duration means no end timer: the effect stays until it is unloaded from outside.
  if (d == 0) return;
  const uint64_t now = CTickMgr::get_Now();
  // The end counts from the planned start, not from now, so a late play is shortened: start 1000,
  // duration 2000 and now 2500 leave 500 ms.
  const uint64_t end = m_StartTime + d;
  if (now >= end) {
    Unload();
    return;
  }
  ReplaceTimer(After(end - now, &CUIFx::EndPlay));
}

void CUIFx::EndPlay() {
  const reflect::Ref<CUIFx> self(this);
  // Must come before Unload, which drops the end callback and the handle. What runs here may
  // itself unload this component, hence the test that follows.
  OnEndPlay();
  if (!m_Unloaded) Unload();
}

// ---- loading ----

void CUIFx::LoadFx(const std::string& path, int32_t layer, float scaleX, float scaleY, float scaleZ,
                   bool bInactiveOnLoad, bool setPos) {
  // An empty path changes nothing: a loaded instance and its settings stay as they are.
  if (path.empty()) return;
  m_FXSetPos = setPos;
  StartLoad(path, layer, scaleX, scaleY, scaleZ, bInactiveOnLoad, m_FXSetPos);
}

void CUIFx::LoadFxNew(const std::string& path, int32_t layer, float scaleX, float scaleY, float scaleZ,
                      bool bInactiveOnLoad, bool setPos, LoadCompleteCb completeCb) {
  if (path.empty()) return;
  // Stored before the load starts, so that SetUp finds it however soon the instance arrives.
  m_LoadCompleteCb = std::move(completeCb);
  m_FXSetPos = setPos;
  StartLoad(path, layer, scaleX, scaleY, scaleZ, bInactiveOnLoad, m_FXSetPos);
}

void CUIFx::LoadFxWithCallback(const std::string& path, int32_t layer, float scaleX, float scaleY,
                               float scaleZ, bool bInactiveOnLoad, LoadCompleteCb completeCb) {
  if (path.empty()) return;
  m_LoadCompleteCb = std::move(completeCb);
  StartLoad(path, layer, scaleX, scaleY, scaleZ, bInactiveOnLoad, true);
}

void CUIFx::LoadFxWithRotate(const std::string& path, engine::Vector3 rotate, LoadCompleteCb completeCb) {
  if (path.empty()) return;
  // Stored for both cases: SetUp applies it to an instance that has yet to arrive, and the last
  // line here to one already loaded.
  m_Rotate = rotate;
  m_LoadCompleteCb = std::move(completeCb);
  m_loadGuid = Utilities::GetNewGUID();
  if (path != m_LastFxPath || !has(m_FXPrefab)) {
    Request(path);
    return;
  }
  m_FXPrefab->transform().set_local_euler(m_Rotate.glm());
}

void CUIFx::StartLoad(const std::string& path, int32_t layer, float scaleX, float scaleY, float scaleZ,
                      bool bInactiveOnLoad, bool depth) {
  // A new id outdates earlier requests. Asking twice for the same path before the first instance
  // arrives makes two requests, and the first instance goes back to the pool because its id no
  // longer matches.
  m_loadGuid = Utilities::GetNewGUID();
  m_layer = layer;
  m_fScaleX = scaleX;
  m_fScaleY = scaleY;
  m_fScaleZ = scaleZ;
  m_bInactiveOnLoad = bInactiveOnLoad;
  // With the same template already in place, the scale, layer and depth are set on it directly and
  // the pool is not asked again.
  if (path != m_LastFxPath || !has(m_FXPrefab)) {
    Request(path);
    return;
  }
  engine::Transform& transform = m_FXPrefab->transform();
  transform.set_local_scale({m_fScaleX, m_fScaleY, m_fScaleZ});
  Extensions::SetLayerRecursively(m_FXPrefab, m_layer);
  if (depth) {
    glm::vec3 position = transform.local_position();
    position.z = 1;
    transform.set_local_position(position);
  }
}

void CUIFx::Request(const std::string& path) {
  // A second template unloads the first, which also removes the component: nothing more is asked.
  if (has(m_FXPrefab)) {
    Unload();
    return;
  }
  if (m_Unloaded) return;
  m_LastFxPath = path;
  // One entry per open request, repeated paths included, so that ReleaseInstance can cancel each
  // of them. It is listed before the pool is asked, so a request that settles at once finds its
  // entry.
  m_Pending.push_back(path);
  const reflect::Ref<CUIFx> self(this);
  // A copy, because m_loadGuid may belong to a newer load by the time this one settles.
  const std::string token = m_loadGuid;
  EffectPoolManager::Instance()
      .New_SpawnEffect(path, self)
      ->OnPromiseEvent(
          [self, path, token](const Instance& instance) {
            // Taken off the list first: the completion callback run by SetUp may unload this
            // component, which would otherwise cancel a request that has already been answered.
            self->Settled(path);
            // An instance is kept if the component still lives and no newer load was started; any
            // other goes straight back, or the pool would be missing it.
            if (!self->m_Unloaded && token == self->m_loadGuid)
              self->SetUp(instance);
            else
              EffectPoolManager::Instance().New_DespawnEffect(instance, self);
          },
          [self, path](PromiseFailure failure) {
            self->Settled(path);
            // The failure is rethrown to tell its type: a cancelled request is an ordinary event
            // and gets a warning, anything else is logged as an exception. The completion callback
            // is not called in either case.
            try {
              std::rethrow_exception(failure);
            } catch (const RoviraDezeri::Engine::ResourceCancelException& cancel) {
              D::LogWarning(reflect::Value(std::string(cancel.what())));
            } catch (...) {
              ResourceManager::LogException(failure);
            }
          });
}

void CUIFx::Settled(const std::string& path) {
  // Removes one entry, not all equal ones: with the same path requested twice, the second request
  // stays listed and can still be cancelled.
  if (const auto found = std::find(m_Pending.begin(), m_Pending.end(), path); found != m_Pending.end())
    m_Pending.erase(found);
}

void CUIFx::SetUp(const Instance& instance) {
  const reflect::Ref<CUIFx> self(this);
  // Without an object to hang it under, or a path it belongs to, the instance is handed back
  // untouched.
  if (!object() || !instance.alive() || m_LastFxPath.empty()) {
    EffectPoolManager::Instance().New_DespawnEffect(instance, self);
    return;
  }
  try {
    // The pool hands instances out active; one asked for hidden arrives hidden.
    instance->SetActive(!m_bInactiveOnLoad);
    // A pooled instance can carry the placement of its last use, so it is first put at the
    // object's origin; the values of this load follow below.
    engine::Transform& transform = instance->transform();
    transform.SetParent(&object()->transform(), false);
    transform.set_local_position(glm::vec3(0));
    transform.set_local_rotation(glm::quat(1, 0, 0, 0));
    transform.set_local_scale(glm::vec3(1));
    instance->set_layer(object()->layer());
    // From here on the setters act on the instance directly and Unload gives it back, even if a
    // later step throws. The Apply helpers below read this member, so it must be set before them.
    m_FXPrefab = instance;
    transform.set_local_scale({m_fScaleX, m_fScaleY, m_fScaleZ});
    transform.set_local_euler(m_Rotate.glm());
    Extensions::SetLayerRecursively(instance, m_layer);
    if (m_FXSetPos) {
      glm::vec3 position = transform.local_position();
      position.z = 1;
      transform.set_local_position(position);
    }
    // Kept values are applied in the order they were set, so of two values for one name the later
    // is written last. The list is emptied first, which makes each value apply once.
    for (const auto& param : std::exchange(m_ShaderFloatParams, {})) ApplyShaderValue(*param);
    // Follows the depth step, so a kept z replaces the 1 set there. A kept x of 5 with no y or z
    // gives (5, 0, 1) when the depth was set.
    if (const auto position = std::exchange(m_PositionParam, {}))
      ApplyPosition(position->x, position->y, position->z);
    if (const auto rect = std::exchange(m_RectPosParam, {})) ApplyRect(rect->sizeDelta, rect->anchoredPos);
    // Needs the instance stored and active; for one that arrived hidden the call merely keeps the
    // wish.
    if (m_PauseAnimator) PauseAnimator(true);
    if (!m_Inited) {
      // Searched from this object, so the parts of the instance just parented are found. This
      // happens once until Reset clears m_Inited.
      m_Effects = object()->GetComponentsInChildren<CEffect>();
      for (const auto& part : m_Effects) part->Apply(self);
      m_Inited = true;
    }
    // Called last, so the callback sees the instance placed, adjusted and with its parts applied.
    if (m_LoadCompleteCb) m_LoadCompleteCb(instance);
  } catch (const std::exception& failure) {
    D::LogError(reflect::Value(m_LastFxPath + "\n" + failure.what()));
  }
}

// ---- adjustments ----

void CUIFx::ApplyShaderValue(const ShaderFloatParam& param) {
  const int32_t id = engine::Shader::PropertyToID(param.paramName);
  if (param.recursive)
    Extensions::SetShaderFloatPropRecursive(m_FXPrefab, id, param.paramValue, 0);
  else
    Extensions::SetShaderFloatProp(m_FXPrefab, id, param.paramValue, 0);
}

void CUIFx::ApplyPosition(float x, float y, float z) {
  engine::Transform& transform = m_FXPrefab->transform();
  glm::vec3 position = transform.local_position();
  // NaN stands for an axis to leave alone: (5, NaN, NaN) moves x and keeps y and z.
  if (!std::isnan(x)) position.x = x;
  if (!std::isnan(y)) position.y = y;
  if (!std::isnan(z)) position.z = z;
  transform.set_local_position(position);
}

void CUIFx::ApplyRect(engine::Vector2 sizeDelta, engine::Vector2 anchoredPos) {
  engine::RectTransform* rect = m_FXPrefab->transform().as_rect();
  // An instance without a rect gets one whose anchors span the whole parent; a rect that came with
  // the template keeps its own anchors.
  if (!rect) {
    rect = m_FXPrefab->AddComponent<engine::RectTransform>().get();
    rect->set_anchor_min({0, 0});
    rect->set_anchor_max({1, 1});
  }
  rect->set_size_delta(sizeDelta.glm());
  rect->set_anchored_position(anchoredPos.glm());
}

void CUIFx::SetShaderFloatParam(const std::string& paramName, float paramValue, bool recursive) {
  const ShaderFloatParam param(paramName, paramValue, recursive);
  if (has(m_FXPrefab))
    ApplyShaderValue(param);
  else
    m_ShaderFloatParams.push_back(reflect::make<ShaderFloatParam>(param));
}

void CUIFx::SetPositionParam(float x, float y, float z) {
  if (has(m_FXPrefab)) {
    ApplyPosition(x, y, z);
    return;
  }
  // Calls before the arrival add up: one giving x = 5 and a later one giving y = 7 keep both, and
  // NaN does not wipe an earlier value.
  if (!m_PositionParam) m_PositionParam = reflect::make<PositionParam>();
  if (!std::isnan(x)) m_PositionParam->x = x;
  if (!std::isnan(y)) m_PositionParam->y = y;
  if (!std::isnan(z)) m_PositionParam->z = z;
}

void CUIFx::SetRectPosParam(engine::Vector2 sizeDelta, engine::Vector2 anchoredPos) {
  if (has(m_FXPrefab)) {
    ApplyRect(sizeDelta, anchoredPos);
    return;
  }
  // Unlike the position, a later call replaces the earlier one whole.
  m_RectPosParam = reflect::make<RectPosParam>();
  m_RectPosParam->sizeDelta = sizeDelta;
  m_RectPosParam->anchoredPos = anchoredPos;
}

void CUIFx::SetVisible(bool bVisible) {
  if (has(m_FXPrefab)) {
    if (m_FXPrefab->activeSelf() != bVisible) m_FXPrefab->SetActive(bVisible);
  } else if (!bVisible) {
    // Not arrived yet: SetUp will bring the instance in hidden, and a BeginPlay after this takes
    // its hidden branch.
    m_bInactiveOnLoad = true;
  }
}

// Before the instance arrives, the answer is the state it would arrive in.
bool CUIFx::IsVisible() const { return has(m_FXPrefab) ? m_FXPrefab->activeSelf() : !m_bInactiveOnLoad; }

void CUIFx::PauseAnimator(bool isPause) {
  if (!has(m_FXPrefab) || !m_FXPrefab->activeSelf()) {
    m_PauseAnimator = isPause;
    return;
  }
  const auto animator = m_FXPrefab->GetComponentInChildren<engine::Animator>(true);
  // Enabled and paused are opposites, so equal values mean the animator is in the wrong state:
  // enabled true with isPause true switches it off, while enabled false with isPause true needs no
  // change.
  if (animator && animator->enabled() == isPause) animator->set_enabled(!isPause);
}

void CUIFx::PauseParticleSystem(bool isPause) {
  if (!has(m_FXPrefab) || !m_FXPrefab->activeSelf()) return;
  PauseParticles(isPause);
}

void CUIFx::PauseParticles(bool) {
  // The particle systems are not in the engine yet; there is nothing to pause until they are.
}

void CUIFx::OnRenderQueueChanged(int32_t nStart, int32_t nCount) {
  // The whole tree gets one queue, the end of the given range: start 3000 and count 10 give 3010.
  // A hidden instance is left as it is.
  if (has(m_FXPrefab) && m_FXPrefab->activeSelf())
    Extensions::SetRenderQueueRecursively(m_FXPrefab, nStart + nCount);
}

// ---- ending ----

void CUIFx::Reset() {
  CBaseFX::Reset();
  m_LastFxPath.clear();
  m_layer = Engine::LayerDefine::Get().UIFX;
  m_fScaleX = m_fScaleY = m_fScaleZ = 1;
  m_FXSetPos = true;
  m_bInactiveOnLoad = false;
  m_Inited = false;
  m_PauseAnimator = false;
  // The reference is merely dropped, not given back to the pool, so an instance still held must be
  // released before Reset.
  m_FXPrefab = nullptr;
  m_ShaderFloatParams.clear();
  m_PositionParam = nullptr;
  m_RectPosParam = nullptr;
  m_Effects.clear();
  m_Rotate = {};
  m_LoadCompleteCb = {};
  m_loadGuid.clear();
  m_FX = nullptr;
  m_StartTime = 0;
  m_Duration = 0;
}

void CUIFx::Unload() {
  if (m_Unloaded) return;
  // Set before anything is released: the steps below can lead back into Unload, which then returns
  // at once, and an instance arriving from now on is turned away.
  m_Unloaded = true;
  const reflect::Ref<CUIFx> self(this);
  ReplaceTimer({});
  ReleaseInstance();
  for (const auto& part : std::exchange(m_Effects, {}))
    if (part.alive()) part->Unload();
  m_LastFxPath.clear();
  m_FXPrefab = nullptr;
  m_loadGuid.clear();
  Forget();
  // OnDestroy then finds m_Unloaded set and releases nothing a second time.
  engine::Destroy(self);
}

void CUIFx::ReleaseInstance() {
  const reflect::Ref<CUIFx> self(this);
  // The member is emptied before the pool is called, so the same instance cannot be given back
  // twice.
  if (!m_FXPrefab.none())
    EffectPoolManager::Instance().New_DespawnEffect(std::exchange(m_FXPrefab, {}), self);
  // Every request still under way, not only the latest: an instance that arrives for a destroyed
  // owner could not be given back.
  for (const auto& path : std::exchange(m_Pending, {}))
    ResourceManager::Instance().DestroyOrCancelAsset(path, self);
}

void CUIFx::OnDestroy() {
  // The host went away without an unload: the instance and the requests still go back.
  if (!m_Unloaded) {
    // The same release as in Unload, but without asking for a destruction that is already under
    // way.
    m_Unloaded = true;
    ReplaceTimer({});
    ReleaseInstance();
    for (const auto& part : std::exchange(m_Effects, {}))
      if (part.alive()) part->Unload();
  }
  Forget();
}

void CUIFx::Forget() {
  // The callbacks may hold this component, and the handle holds it too.
  m_LoadCompleteCb = {};
  m_EndPlayCb = {};
  m_FX = nullptr;
  m_ShaderFloatParams.clear();
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::ShaderFloatParam, reflect::Object) {
  type.constructor<std::string, float, bool>();
  type.field("paramName", &Self::paramName);
  type.field("paramValue", &Self::paramValue);
  type.field("recursive", &Self::recursive);
}

VUSK_CLASS(VUSK::UI::PositionParam, reflect::Object) {
  type.constructor<>();
  type.field("x", &Self::x);
  type.field("y", &Self::y);
  type.field("z", &Self::z);
}

VUSK_CLASS(VUSK::UI::RectPosParam, reflect::Object) {
  type.constructor<>();
  type.field("sizeDelta", &Self::sizeDelta);
  type.field("anchoredPos", &Self::anchoredPos);
}

VUSK_CLASS(VUSK::UI::CUIFx, VUSK::Engine::CBaseFX) {
  type.constructor<>();
  type.field("m_LastFxPath", &Self::m_LastFxPath);
  type.field("m_layer", &Self::m_layer);
  type.field("m_fScaleX", &Self::m_fScaleX);
  type.field("m_fScaleY", &Self::m_fScaleY);
  type.field("m_fScaleZ", &Self::m_fScaleZ);
  type.field("m_FXSetPos", &Self::m_FXSetPos);
  type.field("m_bInactiveOnLoad", &Self::m_bInactiveOnLoad);
  type.field("m_Inited", &Self::m_Inited);
  type.field("m_PauseAnimator", &Self::m_PauseAnimator);
  type.field("m_FXPrefab", &Self::m_FXPrefab);
  type.field("m_ShaderFloatParams", &Self::m_ShaderFloatParams);
  type.field("m_PositionParam", &Self::m_PositionParam);
  type.field("m_RectPosParam", &Self::m_RectPosParam);
  type.field("m_Effects", &Self::m_Effects);
  type.field("m_Rotate", &Self::m_Rotate);
  type.field("m_LoadCompleteCb", &Self::m_LoadCompleteCb);
  type.field("m_loadGuid", &Self::m_loadGuid);
  type.field("m_FX", &Self::m_FX);
  type.field("m_StartTime", &Self::m_StartTime);
  // The defaults fill the trailing parameters: a script call with just the handle and the start
  // gets duration 0, speed 1 and no end callback.
  type.method("Init", &Self::Init).defaults(0, 1.0f, nullptr);
  type.method("BeginPlay", &Self::BeginPlay);
  // The path and the layer must be given; a call with these two loads at scale 1, visible and with
  // the depth set.
  type.method("LoadFx", &Self::LoadFx).defaults(1.0f, 1.0f, 1.0f, false, true);
  type.method("LoadFxNew", &Self::LoadFxNew).defaults(1.0f, 1.0f, 1.0f, false, true, nullptr);
  type.method("LoadFxWithCallback", &Self::LoadFxWithCallback).defaults(1.0f, 1.0f, 1.0f, false, nullptr);
  type.method("LoadFxWithRotate", &Self::LoadFxWithRotate).defaults(nullptr);
  type.method("SetShaderFloatParam", &Self::SetShaderFloatParam);
  type.method("SetPositionParam", &Self::SetPositionParam);
  type.method("SetRectPosParam", &Self::SetRectPosParam);
  type.method("SetVisible", &Self::SetVisible);
  type.method("IsVisible", &Self::IsVisible);
  type.method("PauseAnimator", &Self::PauseAnimator);
  type.method("PauseParticleSystem", &Self::PauseParticleSystem);
  type.method("OnRenderQueueChanged", &Self::OnRenderQueueChanged);
  type.method("UpdateRenderers", &Self::UpdateRenderers);
  type.method("Reset", &Self::Reset);
}
