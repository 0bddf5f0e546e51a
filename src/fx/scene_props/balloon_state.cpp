/*
 * Turns script requests into animator parameters and states, and finishes the work in methods that
 * the clips call. Vello_ResetBalloon stores a single act entry that Before_Fly, After_Fly and
 * On_Boom later read through Current. A flight hides the count labels, Before_Fly starts the move
 * to the seat, and After_Fly shows the count and fires the callback. Resetting clears both
 * callbacks, so scripts must register them after the reset and before the clip ends.
 */
#include "fx/scene_props/balloon_state.h"

#include <cmath>

#include "base/format.h"
#include "engine/animation/animation_clip.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "fx/c_effect_mgr.h"
#include "host/logging/d.h"
#include "platform/sound/new_sound_manager.h"
#include "reflect/builder.h"

namespace {

/// The callback once: taken and cleared before it runs, so it may register the next.
void fire_once(BalloonState::Callback& slot) {
  const BalloonState::Callback callback = std::move(slot);
  // A moved-from delegate need not be empty, so it is cleared explicitly. Clearing after the call
  // instead would wipe a callback registered during it.
  slot = {};
  if (!callback) return;
  // A failing script callback is logged here and does not stop the animation event that fired it.
  try {
    callback();
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

/// The share as a whole percentage, floored in 32 bits.
int32_t whole_percent(float share) { return int32_t(std::floor(share * 100.f)); }

void play_sound(const std::optional<std::string>& path) {
  if (!path || path->empty()) return;
  if (const auto sound = RoviraDezeri::Engine::NewSoundManager::get_Inst()) sound->Vello_PlayerSound(*path);
}

}  // namespace

// The animator is fetched first because Init writes its parameters.
void BalloonState::Awake() {
  ani = gameObject()->GetComponent<engine::Animator>();
  Init();
  if (m_RemainCount1) m_RemainCount1->SetActive(false);
  if (m_RemainCount2) m_RemainCount2->SetActive(false);
}

void BalloonState::Init() {
  if (ani) {
    ani->SetBool(kTargetIsLeft, false);
    ani->SetInteger(kPercent, 0);
    ani->SetBool(kNextPlayer, false);
    ani->SetBool(kCrossPercent, false);
  }
  // Dropping the callbacks keeps one meant for an earlier act from firing at the end of the next.
  m_FlyEndCb = {};
  m_BoomCb = {};
}

// Counts the grades strictly below the percentage: with the defaults, 20 gives 1, 21 gives 2 and
// 80 gives 4. Above the last grade the count would reach 6, so 5 is returned directly. That test
// relies on the last grade being the largest; an empty list gives 1.
int32_t BalloonState::GradeOf(int32_t percent) const {
  if (!m_GradeLst.empty() && percent > m_GradeLst.back()) return 5;
  int32_t below = 0;
  for (const int32_t grade : m_GradeLst)
    if (grade < percent) ++below;
  return 1 + below;
}

// The lower end is exclusive and the upper inclusive: 20 to 39 crosses nothing, 20 to 40 crosses
// 40. A falling percentage never crosses.
bool BalloonState::CrossesGrade(int32_t before, int32_t after) const {
  for (const int32_t grade : m_GradeLst)
    if (before < grade && grade <= after) return true;
  return false;
}

void BalloonState::Vello_ResetBalloon(const std::vector<reflect::Ref<engine::SceneObject>>& targets,
                                      int32_t targetIdx, float percent, bool uiLeft, int32_t remainCount,
                                      EActType actType) {
  gameObject()->SetActive(true);
  Init();
  // Seats count from 1. This check follows Init, so a bad seat still activates the object, zeroes
  // the parameters and drops the callbacks, while the previous targets and act entry stay.
  if (targetIdx < 1 || targetIdx > int32_t(targets.size())) {
    D::LogError(reflect::Value(
        base::compose("Vello_ResetBalloon error, {0},{1}", int32_t(targets.size()), targetIdx)));
    return;
  }
  m_CurActIdx = 0;
  m_Targets = targets;
  // A share of 0.455 becomes 45, not 46.
  const int32_t p = whole_percent(percent);
  m_ActLst = {ActInfo{0, targetIdx, p, uiLeft, remainCount}};
  const auto& seat = m_Targets[targetIdx - 1];
  // Both x values are in the parent's space, so they can be compared. An empty seat reference
  // counts as x 0, and equal values count as right.
  const float tx = seat ? SeatX(*seat) : 0;
  const float bx = transform().local_position().x;
  const int32_t grade = GradeOf(p);
  // The percentage the flight compares with is the one Init just cleared.
  const int32_t before = ani ? ani->GetInteger(kPercent) : 0;
  if (ani) {
    ani->SetBool(kTargetIsLeft, tx < bx);
    ani->SetInteger(kPercent, p);
  }
  switch (actType) {
    case EActType::eIdle:
      PlayState(base::compose("StandIdle{0}", grade));
      // Idle shows the count at once, as no later event does it for this state.
      ShowRemainCount(uiLeft, remainCount);
      break;
    case EActType::eBoom:
      PlayState("Boom");
      break;
    case EActType::eBirth:
      PlayState("Born");
      break;
    case EActType::eFly:
      // Stays true until After_Fly clears it.
      if (ani) ani->SetBool(kNextPlayer, true);
      PlayState(base::compose(tx < bx ? "FlyLeft{0}" : "FlyRight{0}", grade));
      if (ani) ani->SetBool(kCrossPercent, CrossesGrade(before, p));
      // Both labels stay hidden in flight; After_Fly picks the one for the new seat's side.
      if (m_RemainCount1) m_RemainCount1->SetActive(false);
      if (m_RemainCount2) m_RemainCount2->SetActive(false);
      break;
  }
}

void BalloonState::Vello_RefreshBalloonStatus(float percent, int32_t remainCount) {
  const int32_t p = whole_percent(percent);
  if (ani) ani->SetInteger(kPercent, p);
  PlayState(base::compose("StandIdle{0}", GradeOf(p)));
  // Both texts get the number, so whichever label is showing is right; which one is active does
  // not change.
  const std::string count = std::to_string(remainCount);
  if (m_RemainCountTxt1) m_RemainCountTxt1->set_text(count);
  if (m_RemainCountTxt2) m_RemainCountTxt2->set_text(count);
}

// Exactly one label is switched on, the second for uiLeft and the first otherwise, and only its
// text is updated.
void BalloonState::ShowRemainCount(bool uiLeft, int32_t count) {
  if (m_RemainCount1) m_RemainCount1->SetActive(!uiLeft);
  if (m_RemainCount2) m_RemainCount2->SetActive(uiLeft);
  if (const auto& text = uiLeft ? m_RemainCountTxt2 : m_RemainCountTxt1)
    text->set_text(std::to_string(count));
}

void BalloonState::PlayState(const std::string& state) {
  if (!ani) return;
  ani->Play(state, ani->GetLayerIndex(kBaseLayer), 0);
}

float BalloonState::SeatX(const engine::SceneObject& seat) const {
  const engine::Transform* parent = transform().parent();
  const glm::vec3 world = seat.transform().position();
  // Without a parent, local and world positions are the same.
  return parent ? parent->InverseTransformPoint(world).x : world.x;
}

// Scripts can write both the index and the list, so the range is checked on each use. The pointer
// goes stale once m_ActLst is replaced.
const BalloonState::ActInfo* BalloonState::Current() const {
  if (m_CurActIdx < 0 || m_CurActIdx >= int32_t(m_ActLst.size())) return nullptr;
  return &m_ActLst[m_CurActIdx];
}

// Moves the balloon to the seat over the length of the base layer's current clip, so move and clip
// last equally long. The flight state must already be playing, or another clip's length would be
// used. A missing seat, animator or clip means no move.
void BalloonState::Before_Fly() {
  const ActInfo* act = Current();
  if (!act || act->TargetIdx < 1 || act->TargetIdx > int32_t(m_Targets.size()) ||
      !m_Targets[act->TargetIdx - 1])
    return;
  if (!ani) return;
  const auto clips = ani->GetCurrentAnimatorClipInfo(ani->GetLayerIndex(kBaseLayer));
  if (clips.empty() || !clips.front().clip) return;
  const engine::SceneObject& seat = *m_Targets[act->TargetIdx - 1];
  const engine::Transform* parent = transform().parent();
  const glm::vec3 world = seat.transform().position();
  const glm::vec3 local = parent ? parent->InverseTransformPoint(world) : world;
  engine::Tweens::LocalMove(&transform(), engine::Vector3(local), clips.front().clip->length());
}

void BalloonState::After_Fly() {
  if (ani) ani->SetBool(kNextPlayer, false);
  // The entry is used before the callback runs, because the callback may reset the balloon and
  // replace the list.
  if (const ActInfo* act = Current()) ShowRemainCount(act->UILeft, act->RemainCount);
  fire_once(m_FlyEndCb);
}

void BalloonState::On_Boom() {
  // Only a remaining count of 0 hides the balloon object; any other count leaves it visible.
  if (const ActInfo* act = Current(); act && act->RemainCount == 0 && m_Balloon) m_Balloon->SetActive(false);
}

void BalloonState::After_Boom() { fire_once(m_BoomCb); }

void BalloonState::Before_Born() {
  LoadEffect("qiqiu_chuchang", m_BirthFxRoot);
  play_sound(m_BirthSoundPath);
}

void BalloonState::PlayFx_Boom() {
  LoadEffect("qiqiu_baozha", m_BoomFxRoot);
  play_sound(m_BoomSoundPath);
}

void BalloonState::LoadEffect(const std::string& name, const reflect::Ref<engine::SceneObject>& root) {
  // The name is captured by value, since the callback may run after this method has returned and
  // its argument is gone.
  const auto named = reflect::Delegate<void(const reflect::Ref<engine::SceneObject>&)>::from(
      [name](const reflect::Ref<engine::SceneObject>& effect) {
        if (effect) effect->set_name(name);
      });
  VUSK::Engine::CEffectMgr::Inst().AddUIFXByPathWithCallBack(
      base::compose("Fx/UI/Prefab/{0}.prefab", name), root, true, 0, 2000, 1, -1, 1, 1, 1, false, named);
}

VUSK_CLASS(BalloonState::ActInfo, void) {
  type.field("Idx", &Self::Idx);
  type.field("TargetIdx", &Self::TargetIdx);
  type.field("Percent", &Self::Percent);
  type.field("UILeft", &Self::UILeft);
  type.field("RemainCount", &Self::RemainCount);
}

VUSK_ENUM(BalloonState::EActType) {
  type.value("eIdle", BalloonState::EActType::eIdle);
  type.value("eBoom", BalloonState::EActType::eBoom);
  type.value("eBirth", BalloonState::EActType::eBirth);
  type.value("eFly", BalloonState::EActType::eFly);
}

VUSK_CLASS(BalloonState, engine::Component) {
  type.constructor<>();
  type.field("m_Targets", &Self::m_Targets);
  type.field("m_Balloon", &Self::m_Balloon);
  type.field("m_BoomFxRoot", &Self::m_BoomFxRoot);
  type.field("m_BirthFxRoot", &Self::m_BirthFxRoot);
  type.field("m_RemainCount1", &Self::m_RemainCount1);
  type.field("m_RemainCountTxt1", &Self::m_RemainCountTxt1);
  type.field("m_RemainCount2", &Self::m_RemainCount2);
  type.field("m_RemainCountTxt2", &Self::m_RemainCountTxt2);
  type.field("m_CurActIdx", &Self::m_CurActIdx);
  type.field("m_ActLst", &Self::m_ActLst);
  type.field("ani", &Self::ani);
  type.field("m_GradeLst", &Self::m_GradeLst);
  type.field("m_BoomSoundPath", &Self::m_BoomSoundPath);
  type.field("m_BirthSoundPath", &Self::m_BirthSoundPath);
  type.method("Vello_ResetBalloon", &Self::Vello_ResetBalloon);
  type.method("Vello_RefreshBalloonStatus", &Self::Vello_RefreshBalloonStatus);
  type.method("Vello_RegistFlyEndCb", &Self::Vello_RegistFlyEndCb);
  type.method("Vello_RegistBoomEndCb", &Self::Vello_RegistBoomEndCb);
  type.method("Vello_SetBirthSoundPath", &Self::Vello_SetBirthSoundPath);
  type.method("Vello_SetBoomSoundPath", &Self::Vello_SetBoomSoundPath);
  // The methods from here on are the animation events. After_Idle and Before_Boom do nothing but
  // are registered like the others.
  type.method("Before_Born", &Self::Before_Born);
  type.method("Before_Fly", &Self::Before_Fly);
  type.method("After_Fly", &Self::After_Fly);
  type.method("After_Idle", &Self::After_Idle);
  type.method("Before_Boom", &Self::Before_Boom);
  type.method("On_Boom", &Self::On_Boom);
  type.method("PlayFx_Boom", &Self::PlayFx_Boom);
  type.method("After_Boom", &Self::After_Boom);
}
