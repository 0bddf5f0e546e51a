/*
 * Turns timeline clips into playables and runs their effects: events, moves, particles, nested
 * timelines, skeletal actions and sprites. An asset's CreatePlayable fills a new behaviour and
 * wraps it with carrying; the playable callbacks then do the work. The moves compute their
 * position afresh from the playable's time, so a jump in time needs no catching up. The behaviours
 * differ in what a pause means: some react to any pause, others ask first whether the clip has
 * ended, so check that before sharing code between them.
 */
#include "fx/timeline/timeline_clips.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "engine/scene/rect_transform.h"
#include "engine/timeline/playable_director.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/logging/d.h"
#include "host/lua/lua_notify_handler.h"
#include "host/lua/lumo_manager.h"
#include "scene/spine_manager.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_assets.h"
#include "ui/facade/ui_manager_sorting.h"

using engine::FrameData;
using engine::Playable;
using engine::PlayableGraph;
using engine::SceneObject;
using engine::Vector3;
using SceneRef = reflect::Ref<SceneObject>;
using VUSK::UI::UIManager;

namespace timeline_clip {

// A pause callback alone does not say whether the clip finished or was interrupted, so the time is
// projected one frame ahead. At time 1.98 of 2 with a delta of 0.033 the sum 2.013 is past the
// end; at time 1 it is not. A sum of exactly the duration does not count unless the graph is done.
bool ended(const Playable& playable, const FrameData& info) {
  const double d = playable.GetDuration(), t = playable.GetTime();
  const double dt = static_cast<double>(info.deltaTime);
  if (info.effectivePlayState == engine::PlayState::Paused && t + dt > d) return true;
  const PlayableGraph* graph = playable.graph();
  return graph && graph->IsDone();
}

float progress(double time, double duration) {
  const float d = static_cast<float>(duration);
  // Written as a negation so that a NaN length also counts as at the end. The quotient itself is
  // not clamped: a time past the duration gives more than 1.
  if (!(d > 0)) return 1;
  return static_cast<float>(time) / d;
}

bool nearly_equal(float a, float b) {
  // The relative part alone would be 0 for two zeros and the strict comparison would fail, so a
  // tiny floor is kept. For 2 and 2.000001 the bound is about 0.000002, and they count as equal.
  const float bound =
      std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::min());
  return std::fabs(a - b) < bound;
}

}  // namespace timeline_clip

namespace {

reflect::Ref<VUSK::Engine::Common::LuaNotifyHandler> notify() {
  return VUSK::Engine::Common::LumoManager::get_notifyCallback();
}

/// A new id in the 36-character hyphenated lower-case form.
std::string new_guid() {
  // Seeded once, on the first call; later ids continue the same sequence.
  static std::mt19937_64 random{std::random_device{}()};
  std::array<uint8_t, 16> b{};
  for (size_t i = 0; i < b.size(); i += 8) {
    // Two 64-bit draws fill the 16 bytes, each taken from its lowest byte upwards.
    const uint64_t r = random();
    for (size_t k = 0; k < 8; ++k) b[i + k] = static_cast<uint8_t>(r >> (8 * k));
  }
  b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);  // variant 1
  std::string text;
  for (size_t i = 0; i < b.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits; the two-digit
    // format keeps leading zeros, which the fixed length depends on.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += fmt::format("{:02x}", b[i]);
  }
  return text;
}

// Fill the behaviour's fields before calling this, since callbacks such as OnPlayableCreate read
// them.
template <class B>
reflect::Ref<Playable> carrying(const reflect::Ref<B>& behaviour) {
  auto playable = reflect::make<Playable>();
  playable->set_behaviour(behaviour);
  return playable;
}

// Without a curve the progress is used as it is, which makes the move linear.
float curve_at(const reflect::Ref<engine::AnimationCurve>& curve, float time) {
  return curve ? curve->Evaluate(time) : time;
}

}  // namespace

// Event trigger.

reflect::Ref<Playable> EventTriggerAsset::CreatePlayable(PlayableGraph&, const SceneRef& owner) {
  auto b = reflect::make<EventTriggerBehaviour>();
  // The event is reported for the object the timeline is created for; there is no reference to
  // resolve.
  b->m_TargetObject = owner;
  b->m_EventName = EventName;
  return carrying(b);
}

void EventTriggerBehaviour::OnBehaviourPlay(Playable&, const FrameData&) {
  if (const auto n = notify(); n && n->TimelinePlayableEvent_OnTriggerEvent)
    n->TimelinePlayableEvent_OnTriggerEvent(m_EventName, true, m_TargetObject);
}

// Sends the closing event, with false, only when the pause ends the clip. An interrupted clip
// sends nothing here, and playing it again sends another true.
void EventTriggerBehaviour::OnBehaviourPause(Playable& playable, const FrameData& info) {
  if (!timeline_clip::ended(playable, info)) return;
  if (const auto n = notify(); n && n->TimelinePlayableEvent_OnTriggerEvent)
    n->TimelinePlayableEvent_OnTriggerEvent(m_EventName, false, m_TargetObject);
}

// Bezier move.

reflect::Ref<Playable> BezierMoveBehaviour::made(
    PlayableGraph& graph, std::initializer_list<const engine::ExposedReference*> points,
    const engine::ExposedReference& target) {
  auto b = reflect::make<BezierMoveBehaviour>();
  // Positions are copied now, so moving a control object later does not bend the curve. A
  // reference that does not resolve is left out: five points with one missing make a curve of
  // four.
  for (const engine::ExposedReference* point : points)
    if (const auto found = point->Resolve(graph)) b->m_PosLst.emplace_back(found->transform().position());
  b->m_TargetObject = target.Resolve(graph);
  return carrying(b);
}

reflect::Ref<Playable> BezierMoveAsset3::CreatePlayable(PlayableGraph& graph, const SceneRef&) {
  return BezierMoveBehaviour::made(graph, {&m_Pos1, &m_Pos2, &m_Pos3}, m_TargetObject);
}

reflect::Ref<Playable> BezierMoveAsset4::CreatePlayable(PlayableGraph& graph, const SceneRef&) {
  return BezierMoveBehaviour::made(graph, {&m_Pos1, &m_Pos2, &m_Pos3, &m_Pos4}, m_TargetObject);
}

reflect::Ref<Playable> BezierMoveAsset5::CreatePlayable(PlayableGraph& graph, const SceneRef&) {
  return BezierMoveBehaviour::made(graph, {&m_Pos1, &m_Pos2, &m_Pos3, &m_Pos4, &m_Pos5}, m_TargetObject);
}

// De Casteljau's scheme: blend each neighbouring pair at p, then repeat on the results, one point
// fewer each time, until two are left. For x values 0, 10, 0 at p = 0.5 the pairs give 5 and 5,
// and the result is 5, so the curve bends towards the middle point without touching it.
Vector3 BezierMoveBehaviour::BezierCore(const std::vector<Vector3>& points, float p) {
  if (points.empty()) return {};
  if (points.size() == 1) return points.front();
  // The clamp keeps a progress above 1 on the last point. The inner calls take p unclamped because
  // each of them ends up here.
  const float at = std::clamp(p, 0.0f, 1.0f);
  if (points.size() == 2) return Vector3(points[0].glm() + (points[1].glm() - points[0].glm()) * at);
  std::vector<Vector3> inner;
  inner.reserve(points.size() - 1);
  for (size_t i = 0; i + 1 < points.size(); ++i) inner.push_back(BezierCore({points[i], points[i + 1]}, p));
  return BezierCore(inner, p);
}

void BezierMoveBehaviour::PrepareFrame(Playable& playable, const FrameData&) {
  if (!m_TargetObject) return;
  m_ElapsedTime = static_cast<float>(playable.GetTime());
  m_OutPos = BezierCore(m_PosLst, timeline_clip::progress(m_ElapsedTime, playable.GetDuration()));
  m_TargetObject->transform().set_position(m_OutPos.glm());
}

// Any pause, mid-clip included, puts the target on the last point; the next PrepareFrame places it
// by time again.
void BezierMoveBehaviour::OnBehaviourPause(Playable&, const FrameData&) {
  if (m_TargetObject && !m_PosLst.empty()) m_TargetObject->transform().set_position(m_PosLst.back().glm());
}

// Particle play.

reflect::Ref<Playable> ParticlePlayAsset::CreatePlayable(PlayableGraph& graph, const SceneRef&) {
  auto b = reflect::make<ParticlePlayBehaviour>();
  b->m_FromObject = m_FromObject.Resolve(graph);
  b->m_path = m_path;
  b->m_bRelativeLayer = m_bRelativeLayer;
  b->m_NeedClip = m_NeedClip;
  return carrying(b);
}

void ParticlePlayBehaviour::forget_effect() {
  if (!m_UIFx) return;
  // The member is emptied before Destroy runs, so whatever Destroy sets off finds no effect held
  // here.
  const auto fx = std::exchange(m_UIFx, {});
  fx->Destroy();
}

void ParticlePlayBehaviour::OnBehaviourPlay(Playable&, const FrameData&) {
  if (!m_FromObject || !CoroutineStarter::IsExist()) return;
  // The effect of an earlier play goes first; assigning m_UIFx below would otherwise drop its
  // handle without destroying it.
  forget_effect();
  auto& effects = VUSK::Engine::CEffectMgr::Inst();
  effects.ClearUIFX(m_FromObject);
  // The callback captures a Ref and not a bare this, since it may run after this method has
  // returned.
  const reflect::Ref<ParticlePlayBehaviour> self(this);
  m_UIFx = effects.AddUIFXByPathWithCallBack(
      m_path, m_FromObject, true, 0, 0, 1, -1, 1, 1, 1, false,
      VUSK::Engine::CEffectMgr::ObjectCb::from([self](const SceneRef& go) { self->ActiveParticle(go); }));
}

void ParticlePlayBehaviour::ActiveParticle(const SceneRef& go) {
  if (!go) return;
  static constexpr std::array<std::string_view, 5> kResorted = {
      "shengji_jiemian_cibang", "pws_duanwei_chuxian", "ganen_choujiang_chuxian", "pws_aixin_fei",
      "dashi_chuxian"};
  // A match anywhere in the path is enough, so a folder or a suffix around the name does not
  // matter. These effects get the layer offset even when m_bRelativeLayer is off.
  const bool resorted = std::any_of(kResorted.begin(), kResorted.end(), [&](std::string_view part) {
    return m_path.find(part) != std::string::npos;
  });
  if (resorted || m_bRelativeLayer) UIManager::Vello_SetParticleLayerOffsetFromOrigin(go, 0);
  if (m_NeedClip) UIManager::Vello_SetRectCliping(go);
  // Comes last so that the listener receives an object whose layers and clipping are already set.
  if (const auto n = notify(); n && n->TimelineParticlePlay_OnLoadFinish)
    n->TimelineParticlePlay_OnLoadFinish(go, m_path);
}

// Any pause removes the effect, whether or not the clip is over; playing again loads it anew.
void ParticlePlayBehaviour::OnBehaviourPause(Playable&, const FrameData&) {
  if (!m_FromObject || !CoroutineStarter::IsExist()) return;
  VUSK::Engine::CEffectMgr::Inst().ClearUIFX(m_FromObject);
  forget_effect();
}

// Nested timeline.

reflect::Ref<Playable> PlayTimelineAsset::CreatePlayable(PlayableGraph& graph, const SceneRef&) {
  auto b = reflect::make<PlayTimelineBehaviour>();
  b->m_Target = m_Target.Resolve(graph);
  b->m_Path = m_Path;
  return carrying(b);
}

// Keeps an existing id, so repeated plays load under the same key until OnPlayableDestroy clears
// it.
void PlayTimelineBehaviour::InitializeGUID() {
  if (_guid.empty()) _guid = "PlayTimelineBehaviour_" + new_guid();
}

void PlayTimelineBehaviour::OnBehaviourPlay(Playable&, const FrameData&) {
  InitializeGUID();
  if (!m_Target || m_Path.empty() || !CoroutineStarter::IsExist()) return;
  // The target stays hidden until the first callback switches it on again.
  m_Target->SetActive(false);
  // The callback gets its own copy, so it does not depend on this behaviour; alive() covers a
  // target destroyed in the meantime.
  const SceneRef target = m_Target;
  TimelineLoadManager::LoadPlayableDirector(_guid, m_Target, m_Path,
                                            TimelineLoadManager::Action::from([target] {
                                              if (target.alive()) target->SetActive(true);
                                            }),
                                            TimelineLoadManager::Action::from([] {}));
}

void PlayTimelineBehaviour::OnPlayableDestroy(Playable&) {
  if (EnableDestroyClean && !_guid.empty()) TimelineLoadManager::CleanResource(_guid);
  // Cleared even when the cleaning is switched off, so a later play starts under a new id.
  _guid.clear();
}

// Relative move.

RelativeMoveAsset::RelativeMoveAsset() : m_MoveCurve(engine::AnimationCurve::Linear(0, 0, 1, 1)) {}

reflect::Ref<Playable> RelativeMoveAsset::CreatePlayable(PlayableGraph& graph, const SceneRef&) {
  auto b = reflect::make<RelativeMoveBehaviour>();
  b->m_BeginPos = m_BeginPos;
  b->m_EndPos = m_EndPos;
  b->m_MoveCurve = m_MoveCurve;
  b->m_TargetObj = m_TargetObj.Resolve(graph);
  return carrying(b);
}

void RelativeMoveBehaviour::place(float k) const {
  const glm::vec3 v = m_BeginPos.glm() + (m_EndPos.glm() - m_BeginPos.glm()) * k;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&m_TargetObj->transform()))
    rect->set_anchored_position(glm::vec2(v.x, v.y));
}

void RelativeMoveBehaviour::PrepareFrame(Playable& playable, const FrameData&) {
  if (!m_TargetObj) return;
  m_ElapsedTime = static_cast<float>(playable.GetTime());
  place(curve_at(m_MoveCurve, timeline_clip::progress(m_ElapsedTime, playable.GetDuration())));
}

// Any pause settles the target at one end of the curve: its start if the clip is still at time 0,
// otherwise its end. A pause halfway therefore jumps to the end, whose place is the curve's value
// at 1 and need not be m_EndPos.
void RelativeMoveBehaviour::OnBehaviourPause(Playable& playable, const FrameData&) {
  if (!m_TargetObj) return;
  place(
      curve_at(m_MoveCurve, timeline_clip::nearly_equal(static_cast<float>(playable.GetTime()), 0) ? 0 : 1));
}

// Skeletal action switch.

reflect::Ref<Playable> SpineActionSwtichAsset::CreatePlayable(PlayableGraph& graph, const SceneRef&) {
  auto b = reflect::make<SpineActionSwitchBehaviour>();
  b->m_FromObject = m_FromObject.Resolve(graph);
  b->m_EnterAction = m_EnterAction;
  b->m_LeaveAction = m_LeaveAction;
  b->m_IdleAction = m_IdleAction;
  b->m_EnterMix = m_EnterMix;
  b->m_LeaveMix = m_LeaveMix;
  return carrying(b);
}

void SpineActionSwitchBehaviour::OnBehaviourPlay(Playable&, const FrameData&) {
  if (m_EnterAction.empty()) return;
  // Order matters: in Spine, setting an animation discards what is queued, so the idle action has
  // to be added after the enter action.
  VUSK::Engine::SpineManager::SetAnimationName_Child(m_FromObject, m_EnterAction, false, m_EnterMix);
  VUSK::Engine::SpineManager::AddAnimationName_Child(m_FromObject, m_IdleAction, true, m_EnterMix);
  D::Log("SpineActionSwitchBehaviour OnBehaviourPlay");
}

void SpineActionSwitchBehaviour::OnBehaviourPause(Playable& playable, const FrameData& info) {
  D::Log(fmt::format("SpineActionSwitchBehaviour OnBehaviourPause,{},{},{},{}", playable.text(),
                     info.deltaTime, info.frameId, info.output));
  // The leave action belongs to an interrupted clip. One that runs to its end keeps the idle
  // action queued by OnBehaviourPlay.
  if (timeline_clip::ended(playable, info) || m_LeaveAction.empty()) return;
  VUSK::Engine::SpineManager::SetAnimationName_Child(m_FromObject, m_LeaveAction, false, m_LeaveMix);
  VUSK::Engine::SpineManager::AddAnimationName_Child(m_FromObject, m_IdleAction, true, m_LeaveMix);
}

// Sprite switch.

reflect::Ref<Playable> SpriteSwitchAsset::CreatePlayable(PlayableGraph& graph, const SceneRef&) {
  auto b = reflect::make<SpriteSwitchBehaviour>();
  b->m_FromObject = m_FromObject.Resolve(graph);
  b->m_SpritePath = m_SpritePath;
  return carrying(b);
}

// There is no pause counterpart, so the new sprite stays after the clip.
void SpriteSwitchBehaviour::OnBehaviourPlay(Playable&, const FrameData&) {
  if (!UIManager::instance) return;
  UIManager::Vello_KAGUImageLoadSpriteNew(m_FromObject, m_SpritePath, UIManager::LOADSPRITE_OWNER_NAME, {});
}

// Object-to-object move.

reflect::Ref<Playable> TranMoveAsset::CreatePlayable(PlayableGraph& graph, const SceneRef&) {
  auto b = reflect::make<TranMoveBehaviour>();
  if (auto from = m_FromObject.Resolve(graph)) b->m_FromObject = from;
  if (auto to = m_ToObject.Resolve(graph)) b->m_ToObject = to;
  b->m_MySceneObject = m_MyObject.Resolve(graph);
  b->m_HorizontalCurve = m_MoveCurve;
  return carrying(b);
}

// Needs a non-null m_MySceneObject. With an unrotated, unscaled parent at x = 10, a world x of 12
// becomes 2; without a parent, local and world are the same.
glm::vec3 TranMoveBehaviour::parent_local(const SceneObject& world) const {
  const glm::vec3 at = world.transform().position();
  const engine::Transform* parent = m_MySceneObject->transform().parent();
  return parent ? parent->InverseTransformPoint(at) : at;
}

void TranMoveBehaviour::land_on_end() const {
  m_MySceneObject->transform().set_local_position(parent_local(*m_ToObject));
}

// Puts the object at its start as soon as the playable is created, before any frame of the clip;
// m_ToObject is not needed for that.
void TranMoveBehaviour::OnPlayableCreate(Playable&) {
  if (m_FromObject && m_MySceneObject)
    m_MySceneObject->transform().set_local_position(parent_local(*m_FromObject));
}

void TranMoveBehaviour::ProcessFrame(Playable& playable, const FrameData&, SceneObject*) {
  if (!m_MySceneObject || !m_FromObject || !m_ToObject) return;
  m_ElapsedTime = static_cast<float>(playable.GetTime());
  m_Duration = static_cast<float>(playable.GetDuration());
  const float k =
      curve_at(m_HorizontalCurve, timeline_clip::progress(playable.GetTime(), playable.GetDuration()));
  // Both ends are read again each frame, so the path follows them, and the parent, if they move
  // during the clip.
  const glm::vec3 from = parent_local(*m_FromObject), to = parent_local(*m_ToObject);
  m_MySceneObject->transform().set_local_position(from + (to - from) * k);
}

// Lands only if the clip has reached its end; a pause midway leaves the object where it is. The
// second test covers a time equal to the duration with a zero delta, which the strict comparison
// misses.
void TranMoveBehaviour::OnBehaviourPause(Playable& playable, const FrameData& info) {
  if (!m_ToObject || !m_MySceneObject) return;
  const double t = playable.GetTime(), d = playable.GetDuration();
  const bool past =
      info.effectivePlayState == engine::PlayState::Paused && t + static_cast<double>(info.deltaTime) > d;
  if (past || timeline_clip::nearly_equal(static_cast<float>(t), static_cast<float>(d))) land_on_end();
}

// Also lands a clip that was cut short or never played, so the object finishes at m_ToObject
// either way.
void TranMoveBehaviour::OnPlayableDestroy(Playable&) {
  if (m_ToObject && m_MySceneObject) land_on_end();
}
