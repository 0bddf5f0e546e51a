/*
 * Plays, stops, poses and measures animation clips, and loads a clip onto an object. Play
 * registers a one-shot timer for its end callback and notes a token in waitForExcuteList under the
 * component and the clip. A stop removes that entry and a later registration for the same pair
 * replaces it, so an outdated timer finds no matching token and does nothing. The versions that
 * take an object look up its clip player and forward to the component versions, while the bulk
 * operations share one walk over the states below an object.
 */
#include "scene/animation_mgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/logging/d.h"
#include "host/pools/scratch.h"
#include "host/tick/tick_mgr.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"
#include "ui/widgets/key_info.h"

namespace VUSK::Engine {

using RoviraDezeri::Engine::ResourceManager;

std::map<std::pair<uint64_t, uint64_t>, uint64_t> AnimationMgr::waitForExcuteList;

namespace {

// Grows by one for each registered callback and is not reset, so an old timer cannot match a newer
// entry. The first token handed out is 1.
uint64_t next_token = 0;

// Ids are used instead of references, so the map keeps neither object alive. The same clip on two
// components gives two separate keys.
std::pair<uint64_t, uint64_t> key_of(const engine::Animation& animation, const engine::AnimationClip& clip) {
  return {animation.instance_id(), clip.instance_id()};
}

void not_there(const engine::Animation& animation, const std::string& clipName) {
  D::LogError("Animation clipName is not extist: " + animation.name() + " " + clipName);
}

/// The components the bulk operations walk, in the shared scratch list.
std::vector<reflect::Ref<engine::Animation>>& players_below(engine::SceneObject& o) {
  auto& list = ComponentListCache::Instance().Get<engine::Animation>();
  // The false leaves out inactive descendants, whereas player_of passes true and finds them too.
  // Because the list is shared, an action run during a walk must not start another walk of the
  // same kind.
  for (auto& a : o.GetComponentsInChildren<engine::Animation>(false)) list.push_back(std::move(a));
  return list;
}

}  // namespace

// A null or destroyed object gives an empty reference, so callers need to test only the result.
AnimationMgr::Animation AnimationMgr::player_of(const Object& o) {
  return o && !o->destroyed() ? o->GetComponentInChildren<engine::Animation>(true) : Animation();
}

// Gives null when no state fits. The result is a bare pointer, so a caller that needs the state to
// last through further calls takes its own reference, as stop_at does.
engine::AnimationState* AnimationMgr::state_of(const Animation& animation, const std::string& clipName) {
  if (clipName.empty()) {
    // The default state is found by its clip, not by a name; without a default clip nothing
    // matches.
    for (const auto& s : animation->states())
      if (animation->clip && s->clip() == animation->clip) return s.get();
    return nullptr;
  }
  return animation->get_Item(clipName).get();
}

void AnimationMgr::Play(const Animation& animation, const std::string& clipName, const Callback& endPlayCb,
                        float speed, float startTime) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::Play, animation, clipName, endPlayCb, speed, startTime);
  if (!animation || animation->destroyed()) return;
  if (animation->GetClipCount() == 0) return D::LogError("动画Clip为空");
  if (clipName.empty())
    return D::LogError("Animation clipName is null: " + animation->name() + " " + clipName);
  engine::AnimationState* state = state_of(animation, clipName);
  if (!state) return not_there(*animation, clipName);
  // The empty name stops the default clip and drops its pending callback. This has to come before
  // the speed and time are set: if the default clip is also the one to be played, stopping it
  // later would set its time back to 0 and lose startTime.
  if (animation->clip) Stop(animation, "");
  const reflect::Ref<engine::AnimationClip> clip = state->clip();
  state->speed = speed;
  state->set_time(startTime);
  animation->Play(clipName);
  // A looping clip has no end to report. The smallest positive float is the bound, so the
  // comparison holds only for a speed of exactly 0, which would otherwise be a division by zero
  // below.
  if (IsLoop(clip) || std::fabs(speed) < std::numeric_limits<float>::denorm_min() || !endPlayCb) return;
  // A negative speed plays back to the start over the same time.
  const double ms = std::trunc(double{clip->length()} * 1000.0 / std::fabs(double{speed}));
  // A very slow speed can exceed the range of the timer's delay, and converting such a double to
  // uint32_t is undefined. A clip of one second at speed 0.0000001 would need about 10,000,000,000
  // milliseconds and is cut to 4,294,967,295.
  const auto delay = static_cast<uint32_t>(std::clamp(ms, 0.0, double{std::numeric_limits<uint32_t>::max()}));
  const auto key = key_of(*animation, *clip);
  const uint64_t token = ++next_token;
  waitForExcuteList[key] = token;  // a newer play of the clip here supersedes the older callback
  CTickMgr::Register(Callback::from([animation, key, token, endPlayCb] {
                       const auto it = waitForExcuteList.find(key);
                       // If a clip is registered with token 5 and again with token 6, the first
                       // timer finds 6 here and returns, leaving the entry for the second timer.
                       if (it == waitForExcuteList.end() || it->second != token) return;
                       // The entry goes before the callback runs, because the callback may play
                       // the same clip again; erasing afterwards would remove the entry of that
                       // new play.
                       waitForExcuteList.erase(it);
                       // The component or its object may have gone while the timer ran; the
                       // callback is then dropped.
                       if (!animation.alive() || !animation->object()) return;
                       D::Guarded([&] { endPlayCb(); });
                     }),
                     delay, ETickType::Once);
}

void AnimationMgr::PlayOn(const Object& goPrefab, const std::string& clipName, const Callback& endPlayCb,
                          float speed, float startTime) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::PlayOn, goPrefab, clipName, endPlayCb, speed, startTime);
  // An object without a clip player is passed over without a log entry.
  if (const Animation animation = player_of(goPrefab)) Play(animation, clipName, endPlayCb, speed, startTime);
}

// Stop and Reset both end up here and differ only in the moment they show.
void AnimationMgr::stop_at(const Animation& animation, const std::string& clipName, float time) {
  if (!animation || animation->destroyed()) return;
  // An empty name without a default clip is no error and returns quietly, while a name that finds
  // no state is logged below.
  if (clipName.empty() && !animation->clip) return;
  engine::AnimationState* state = state_of(animation, clipName);
  if (!state) return not_there(*animation, clipName);
  // The timer itself stays registered; with its entry gone it returns without calling back.
  if (state->clip()) waitForExcuteList.erase(key_of(*animation, *state->clip()));
  // Shown alone for the moment of the sample, then stopped.
  const reflect::Ref<engine::AnimationState> held(state);
  // Sample poses the object from the enabled states at their current times, so the state must be
  // enabled and given its time first. Stopping comes last, once the pose has been applied.
  held->set_enabled(true);
  held->set_time(time);
  animation->Sample();
  // The state's own name is used because clipName may be empty here.
  animation->Stop(held->name());
}

void AnimationMgr::Stop(const Animation& animation, const std::string& clipName) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::Stop, animation, clipName);
  stop_at(animation, clipName, 0);
}

void AnimationMgr::StopOn(const Object& goPrefab, const std::string& clipName) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::StopOn, goPrefab, clipName);
  if (const Animation animation = player_of(goPrefab)) Stop(animation, clipName);
}

void AnimationMgr::Reset(const Animation& animation, const std::string& clipName) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::Reset, animation, clipName);
  stop_at(animation, clipName, 1);
}

// An empty name is an error here, unlike in Stop and PlayAnimation, where it means the default
// clip. The result is the clip's own length without regard to playing speed: a clip of 2 seconds
// gives 2 even while it plays at double speed.
float AnimationMgr::GetDuration(const Animation& animation, const std::string& clipName) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::GetDuration, animation, clipName);
  if (!animation || animation->destroyed()) return 0;
  if (clipName.empty()) {
    D::LogError("Animation clipName is null: " + animation->name() + " " + clipName);
    return 0;
  }
  const auto clip = animation->GetClip(clipName);
  if (!clip) {
    not_there(*animation, clipName);
    return 0;
  }
  return clip->length();
}

float AnimationMgr::GetDurationOn(const Object& goPrefab, const std::string& clipName) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::GetDurationOn, goPrefab, clipName);
  const Animation animation = player_of(goPrefab);
  // A missing clip player gives 0 without a log entry of its own.
  return animation ? GetDuration(animation, clipName) : 0;
}

float AnimationMgr::PlayAnimation(const Object& go, const std::string& clipName) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::PlayAnimation, go, clipName);
  const Animation animation = player_of(go);
  if (!animation) {
    D::LogError("PlayAnimation failed!");
    return 0;
  }
  // Having no default clip is not treated as an error, so 0 comes back without a log entry.
  if (clipName.empty() && !animation->clip) return 0;
  engine::AnimationState* state = state_of(animation, clipName);
  if (!state) {
    not_there(*animation, clipName);
    return 0;
  }
  // An earlier Play may have left another speed on the state. At speed 1 the length returned below
  // is also the time the clip takes to run.
  state->speed = 1;
  state->set_time(0);
  // Playing by the state's name also covers the empty clipName, which Play itself refuses.
  animation->Play(state->name());
  return state->length();
}

// The mode is read from the clip, not from the state that plays it, and no clip counts as not
// looping. Play relies on this to decide whether an end callback can be timed.
bool AnimationMgr::IsLoop(const reflect::Ref<engine::AnimationClip>& clip) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::IsLoop, clip);
  if (!clip) return false;
  const engine::WrapMode mode = clip->wrapMode;
  return mode == engine::WrapMode::Loop || mode == engine::WrapMode::PingPong ||
         mode == engine::WrapMode::ClampForever;
}

namespace {

/// Calls `act` for each state of each clip player below `o` whose clip's name passes `match`.
template <class Match, class Act>
void each_state(engine::SceneObject& o, const Match& match, const Act& act) {
  for (const auto& animation : players_below(o)) {
    // This is a copy of the list, so the loop does not depend on the component's own list while
    // the action plays or samples states.
    const auto states = animation->states();
    for (const auto& s : states) {
      // States without a clip are skipped, since there is no clip name to compare.
      if (s->clip() && match(s->clip()->name)) act(*animation, *s);
    }
  }
}

// The search is case-sensitive. An empty text is found in every name, so SetAnimationStateWithStr
// and PlayAllAnimationWithStr then act on every state that has a clip.
bool contains(const std::string& name, const std::string& str) { return name.find(str) != std::string::npos; }

}  // namespace

void AnimationMgr::SetAnimationStateWithStr(const Object& o, const std::string& str, float stateFill) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::SetAnimationStateWithStr, o, str, stateFill);
  if (!o || o->destroyed()) return;
  each_state(
      *o, [&](const std::string& n) { return contains(n, str); },
      [&](engine::Animation& a, engine::AnimationState& s) {
        s.speed = 1;
        // The value is used as a time, not as a fraction of the clip: 0.5 starts a clip of 2
        // seconds at half a second, not at its middle. The clip then plays on from there.
        s.set_time(stateFill);
        a.Play(s.name());
      });
}

void AnimationMgr::PlayAllAnimationWithStr(const Object& o, const std::string& str) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::PlayAllAnimationWithStr, o, str);
  if (!o || o->destroyed()) return;
  each_state(
      *o, [&](const std::string& n) { return contains(n, str); },
      [&](engine::Animation& a, engine::AnimationState& s) {
        s.set_enabled(true);
        s.speed = 1;
        s.set_time(0);
        a.Play(s.name());
      });
}

void AnimationMgr::PlayAllAnimationByStr(const Object& o, const std::string& str) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::PlayAllAnimationByStr, o, str);
  if (!o || o->destroyed()) return;
  // The whole name must be equal: "run" matches a clip named "run" but not "run_fast".
  each_state(
      *o, [&](const std::string& n) { return n == str; },
      [&](engine::Animation& a, engine::AnimationState& s) {
        s.speed = 1;
        s.set_time(0);
        a.Play(s.name());
      });
}

void AnimationMgr::ResetAllAnimationWithStr(const Object& o, const std::string& str) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::ResetAllAnimationWithStr, o, str);
  // A missing object is logged here, while the other bulk operations return silently.
  if (!o || o->destroyed()) return D::LogError("ResetAllAnimationWithStr o is null!");
  // An empty text would match every named clip and reset them all, so it ends the call.
  if (str.empty()) return;
  each_state(
      *o, [&](const std::string& n) { return !n.empty() && contains(n, str); },
      [&](engine::Animation& a, engine::AnimationState& s) {
        s.speed = 1;
        s.set_time(0);
        a.Play(s.name());
        // The state has to be enabled while Sample applies its first moment. Disabling it
        // afterwards keeps the clip from running on and leaves the pose in place.
        s.set_enabled(true);
        a.Sample();
        s.set_enabled(false);
      });
}

void AnimationMgr::Vello_LoadAnimationClip(const Object& o, const std::string& path, const std::string& owner,
                                           const reflect::Delegate<void(bool)>& completeCb) {
  VUSK_HOTFIX_STATIC(&AnimationMgr::Vello_LoadAnimationClip, o, path, owner, completeCb);
  if (!o || o->destroyed()) return;
  Animation animation = o->GetComponent<engine::Animation>();
  if (!animation) animation = o->AddComponent<engine::Animation>();
  // The object is marked with the path before the load starts, so that the handler can tell
  // whether a later load has taken over. With loads of "a" and then "b", the arrival of "a" finds
  // the mark "b" and reports false, whichever arrives first. Two loads of the same path cannot be
  // told apart and both pass.
  KeyInfo::Stamp(o, path);
  // The callback is captured by value because the report may come after this method has returned.
  const auto report = [completeCb](bool applied) {
    if (completeCb) D::Guarded([&] { completeCb(applied); });
  };
  ResourceManager::Instance()
      .GetAsset<engine::AnimationClip>(path, owner)
      ->OnPromiseEvent(
          [o, path, animation, report](const reflect::Ref<engine::AnimationClip>& clip) {
            if (!KeyInfo::IsCurrent(o, path)) {
              // The object itself may be gone by now, so it is checked before its mark is read for
              // the message.
              const auto info = o.alive() ? o->GetComponent<KeyInfo>() : reflect::Ref<KeyInfo>();
              D::LogError("Vello_LoadAnimationClip skip " + (info ? info->m_KeyValue : std::string()) +
                          " != " + path);
              return report(false);
            }
            // The component may have been destroyed during the load even though the mark on the
            // object still fits.
            if (!clip || !animation.alive()) {
              D::LogError("Can't find AnimationClip Component in AssetPrefab,Path: " + path);
              return report(false);
            }
            // The clip becomes the default and is added under its own name before Play, which is
            // called without a name and so starts the default clip.
            animation->clip = clip;
            animation->AddClip(clip, clip->name);
            animation->playAutomatically = false;
            animation->Play();
            report(true);
          },
          [](PromiseFailure failure) { ResourceManager::LogException(failure); });
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::AnimationMgr, void) {
  // The component and object versions are registered under one name and differ in their first
  // parameter. The defaults fill the last three parameters: no callback, speed 1 and start time 0.
  type.method("Play", &Self::Play).defaults(nullptr, 1.f, 0.f);
  type.method("Play", &Self::PlayOn).defaults(nullptr, 1.f, 0.f);
  type.method("Stop", &Self::Stop).defaults(std::string());
  type.method("Stop", &Self::StopOn).defaults(std::string());
  type.method("Reset", &Self::Reset);
  type.method("GetDuration", &Self::GetDuration);
  type.method("GetDuration", &Self::GetDurationOn);
  type.method("PlayAnimation", &Self::PlayAnimation);
  type.method("IsLoop", &Self::IsLoop);
  type.method("SetAnimationStateWithStr", &Self::SetAnimationStateWithStr);
  type.method("PlayAllAnimationWithStr", &Self::PlayAllAnimationWithStr);
  type.method("PlayAllAnimationByStr", &Self::PlayAllAnimationByStr);
  type.method("ResetAllAnimationWithStr", &Self::ResetAllAnimationWithStr);
  type.method("Vello_LoadAnimationClip", &Self::Vello_LoadAnimationClip);
}
