/*
 * Plays, queues, stops, flips and measures skeleton animations on scene objects, for world
 * skeletons (SkeletonAnimation) and UI ones (SkeletonGraphic). An operation resolves its target to
 * a scene object, searches it for a skeleton in a chosen scope, and then changes that skeleton or
 * its animation state. The Play and SetAnimationName family goes through restart_either and
 * restart, which begin from the setup pose, whereas the Do methods address one kind of skeleton
 * and leave the pose alone. End callbacks hang on listeners and run guarded. The static methods
 * need no instance; Awake merely publishes the latest one.
 */
#include "scene/spine_manager.h"

#include <memory>

#include "engine/animation/animator.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/time/time.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/facade_args.h"

namespace VUSK::Engine {

namespace {

using engine::SkeletonAnimation;
using engine::SkeletonGraphic;
using SceneRef = reflect::Ref<engine::SceneObject>;

/// Where a skeleton is looked for.
enum class Scope { Self, ActiveBelow, AllBelow };

// The flag passed to GetComponentInChildren says whether inactive objects count, which is the
// whole difference between ActiveBelow and AllBelow. A null object yields an empty reference, so
// callers may pass an unresolved target straight in.
template <class T>
reflect::Ref<T> find(const SceneRef& o, Scope scope) {
  if (!o) return {};
  switch (scope) {
    case Scope::Self:
      return o->GetComponent<T>();
    case Scope::ActiveBelow:
      return o->GetComponentInChildren<T>(false);
    case Scope::AllBelow:
      return o->GetComponentInChildren<T>(true);
  }
  return {};
}

// Treats a skeleton that is present but not ready like a missing one, so a non-empty result may
// have its state and skeleton used without further checks.
template <class T>
reflect::Ref<T> ready(const SceneRef& o, Scope scope) {
  auto found = find<T>(o, scope);
  return found && found->ready() ? found : reflect::Ref<T>();
}

/// Runs a script callback; what it raises is logged here, not in the skeleton's frame step.
void call(const SpineManager::Callback& callback) {
  if (callback) D::Guarded([&] { callback(); });
}

/// The restart from the setup pose, on either kind of skeleton; the new entry, or none.
template <class T>
reflect::Ref<engine::TrackEntry> restart(T& skeleton, int32_t track, const std::string& name, bool loop,
                                         float mix) {
  // Set before SetAnimation, because the mix is taken from the state data when the new entry is
  // made. The value stays there after the call and applies to later animations too.
  skeleton.state()->data().defaultMix = mix;
  skeleton.skeleton()->SetToSetupPose();
  // Clearing a track does not undo the pose its animation left behind; that is why the setup pose
  // is restored as well. Other tracks keep playing.
  skeleton.state()->ClearTrack(track);
  auto entry = skeleton.state()->SetAnimation(track, name, loop);
  skeleton.Update(0.01f);  // the new pose shows in this frame
  return entry;
}

/// Calls `callback` once the entry completes; completions of a looping entry are not waited for.
void on_complete(const reflect::Ref<engine::TrackEntry>& entry, bool loop,
                 const SpineManager::Callback& callback) {
  // A looping animation completes once per round, so a callback passed together with loop is never
  // called.
  if (loop || !entry || !callback) return;
  // The listener belongs to this entry, not to the state, so other animations cannot trigger it.
  // The callback is captured by copy, since the caller's reference may be gone by the time the
  // entry completes.
  entry->listeners.Add(engine::SkeletonEventType::Complete,
                       [callback](engine::TrackEntry&, const engine::SkeletonEvent*) { call(callback); });
}

template <class T>
void set_animation(const SceneRef& o, Scope scope, const std::string& name, int32_t track, bool loop) {
  // Bad arguments are ignored without a log. Unlike restart, this neither resets the pose nor
  // changes the mix.
  if (!o || name.empty() || track < 0) return;
  if (auto s = find<T>(o, scope); s && s->state()) s->state()->SetAnimation(track, name, loop);
}

template <class T>
void add_animation(const SceneRef& o, const std::string& name, float delay, int32_t track, bool loop) {
  if (!o || name.empty() || track < 0) return;
  // Queues behind what the track already holds instead of replacing it; only the object itself is
  // searched.
  if (auto s = find<T>(o, Scope::Self); s && s->state()) s->state()->AddAnimation(track, name, loop, delay);
}

// Sets the sign outright rather than toggling it: on gives -1 and off gives 1, so repeated calls
// with the same flag change nothing, and any other scale on that axis is overwritten.
template <class T>
void flip(const SceneRef& o, bool x, bool on) {
  if (!o) return;
  auto s = find<T>(o, Scope::Self);
  if (!s || !s->skeleton()) return;
  (x ? s->skeleton()->scaleX : s->skeleton()->scaleY) = on ? -1.f : 1.f;
}

/// Steps 2 of the restart family: the world skeleton when it is there and ready, else the UI one.
template <class Entry>
void restart_either(const reflect::Ref<SkeletonAnimation>& world, const reflect::Ref<SkeletonGraphic>& ui,
                    int32_t track, const std::string& name, bool loop, float mix, const Entry& with_entry) {
  // At most one skeleton is restarted. If neither is ready, with_entry is not run at all, so no
  // completion listener is attached and the caller's callback stays silent.
  if (world && world->ready()) return with_entry(restart(*world, track, name, loop, mix));
  if (ui && ui->ready()) with_entry(restart(*ui, track, name, loop, mix));
}

// Missing data and an unknown name end the same way, with a log and 0, so a caller cannot tell
// them from an animation of zero length by the result alone.
float duration_of(const engine::SkeletonData* data, const std::string& name) {
  const engine::SkeletonAnimationData* found = data ? data->FindAnimation(name) : nullptr;
  if (!found) {
    D::LogError(reflect::Value("dont Find Animation " + name));
    return 0;
  }
  return found->duration;
}

}  // namespace

void SpineManager::Awake() {
  // Must run before the assignment below, as it is handed the instance published so far.
  Utilities::CheckMultipleInst(reflect::Ref<reflect::Object>(s_Inst));
  s_Inst = reflect::Ref<SpineManager>(this);
  engine::DontDestroyOnLoad(object());
}

void SpineManager::OnDestroy() {
  // Another instance may have taken the slot since; its reference must survive the destruction of
  // this one.
  if (s_Inst.get() == this) s_Inst = nullptr;
}

// Static operations.

void SpineManager::Play(const Target& goPrefab, const std::string& clipName, const Callback& endPlayCb,
                        bool loop, int32_t trackIndex) {
  VUSK_HOTFIX_STATIC(&SpineManager::Play, goPrefab, clipName, endPlayCb, loop, trackIndex);
  const SceneRef o = UI::facade::scene_object(goPrefab);
  // An unresolved target is dropped silently, while an empty clip name is logged.
  if (!o) return;
  if (clipName.empty())
    return D::LogError(reflect::Value("(skeletonAnimation clipName == null " + o->name() + " " + clipName));
  auto world = find<SkeletonAnimation>(o, Scope::AllBelow);
  reflect::Ref<SkeletonGraphic> ui;
  // Undoes an earlier Stop, which works by disabling the component. The search covers inactive
  // objects too, but only the component is enabled, not the object that carries it.
  if (world) world->set_enabled(true);
  // A world skeleton that is missing or not ready yet gives way to a UI one below the object.
  if (!world || !world->ready()) ui = find<SkeletonGraphic>(o, Scope::AllBelow);
  if (ui) ui->set_enabled(true);
  // Mix 0 makes the clip start without blending. Either reference may be empty here;
  // restart_either sorts that out.
  restart_either(world, ui, trackIndex, clipName, loop, 0,
                 [&](const reflect::Ref<engine::TrackEntry>& entry) { on_complete(entry, loop, endPlayCb); });
}

void SpineManager::Stop(const Target& goPrefab) {
  VUSK_HOTFIX_STATIC(&SpineManager::Stop, goPrefab);
  const SceneRef o = UI::facade::scene_object(goPrefab);
  // Only the first skeleton found is disabled, and a world one hides a UI one. The tracks are not
  // cleared.
  if (auto world = find<SkeletonAnimation>(o, Scope::AllBelow)) return world->set_enabled(false);
  if (auto ui = find<SkeletonGraphic>(o, Scope::AllBelow)) ui->set_enabled(false);
}

float SpineManager::GetDuration(const Target& goPrefab, const std::string& clipName) {
  VUSK_HOTFIX_STATIC(&SpineManager::GetDuration, goPrefab, clipName);
  const SceneRef o = UI::facade::scene_object(goPrefab);
  const std::string owner = o ? o->name() : std::string();
  // A world skeleton settles the answer: if it lacks the clip, a UI skeleton below the same object
  // is not asked. The duration is read from the data asset, so the skeleton need not be playing or
  // ready.
  if (auto world = find<SkeletonAnimation>(o, Scope::AllBelow)) {
    if (clipName.empty()) {
      D::LogError(reflect::Value("(skeletonAnimation clipName == null"));
      return 0;
    }
    return duration_of(world->skeletonDataAsset.get(), clipName);
  }
  // Reached only without a world skeleton. An object that could not be resolved falls through this
  // search as well and ends in the error at the bottom.
  if (auto ui = find<SkeletonGraphic>(o, Scope::AllBelow)) {
    if (clipName.empty()) {
      D::LogError(reflect::Value("(skeletonAnimation clipName == null" + owner + " " + clipName));
      return 0;
    }
    return duration_of(ui->skeletonDataAsset.get(), clipName);
  }
  D::LogError(reflect::Value("(skeletonAnimation == null" + owner + " " + clipName));
  return 0;
}

void SpineManager::ChangeTex(const Target& goPrefab, const reflect::Ref<engine::Texture>& colorTex,
                             const reflect::Ref<engine::Texture>& alphaTex) {
  VUSK_HOTFIX_STATIC(&SpineManager::ChangeTex, goPrefab, colorTex, alphaTex);
  auto renderer = find<engine::MeshRenderer>(UI::facade::scene_object(goPrefab), Scope::AllBelow);
  if (!renderer) return;
  // A property block overrides the textures for this renderer alone; writing to the material would
  // change every renderer that shares it.
  auto block = reflect::make<engine::MaterialPropertyBlock>();
  block->SetTexture(engine::Shader::PropertyToID("_MainTex"), colorTex);
  block->SetTexture(engine::Shader::PropertyToID("_AlphaTex"), alphaTex);
  renderer->SetPropertyBlock(block);
}

void SpineManager::SetToInitState(const Target& fxGo, const std::string& initAnimatorState) {
  VUSK_HOTFIX_STATIC(&SpineManager::SetToInitState, fxGo, initAnimatorState);
  if (initAnimatorState.empty())
    return D::LogError(reflect::Value("SetToInitState error: initAnimatorState is null"));
  const SceneRef o = UI::facade::scene_object(fxGo);
  if (auto animator = find<engine::Animator>(o, Scope::Self)) {
    // Plays from normalized time 0, and the Update that follows evaluates the state within this
    // call, so the skeleton refresh further down works from the new animator pose.
    animator->Play(initAnimatorState, -1, 0);
    animator->Update(engine::Time::current().delta_time());
  } else {
    D::LogError(reflect::Value("SetToInitState error: Animator is null"));
  }
  // Tried even when the animator was missing; the two parts fail and log independently.
  if (auto skeleton = find<engine::SkeletonAnimator>(o, Scope::ActiveBelow)) return skeleton->Refresh();
  D::LogError(reflect::Value("SetToInitState error: spineGo is null"));
}

void SpineManager::SetAnimationName(const Target& o, const std::string& name, bool isLoop,
                                    float mixDuration) {
  VUSK_HOTFIX_STATIC(&SpineManager::SetAnimationName, o, name, isLoop, mixDuration);
  const SceneRef object = UI::facade::scene_object(o);
  auto world = find<SkeletonAnimation>(object, Scope::Self);
  // The UI skeleton is sought only when no world one exists. A world skeleton that exists but is
  // not ready therefore makes the call do nothing, unlike in Play, where it gives way to the UI
  // one.
  auto ui = world ? reflect::Ref<SkeletonGraphic>() : find<SkeletonGraphic>(object, Scope::Self);
  restart_either(world, ui, 0, name, isLoop, mixDuration, [](const auto&) {});
}

void SpineManager::SetAnimationName_Child(const Target& obj, const std::string& name, bool isLoop,
                                          float mixDuration) {
  VUSK_HOTFIX_STATIC(&SpineManager::SetAnimationName_Child, obj, name, isLoop, mixDuration);
  const SceneRef object = UI::facade::scene_object(obj);
  // Same choice as in SetAnimationName, but among active objects below; a skeleton on an inactive
  // child is not found.
  auto world = find<SkeletonAnimation>(object, Scope::ActiveBelow);
  auto ui = world ? reflect::Ref<SkeletonGraphic>() : find<SkeletonGraphic>(object, Scope::ActiveBelow);
  restart_either(world, ui, 0, name, isLoop, mixDuration, [](const auto&) {});
}

void SpineManager::AddAnimationName_Child(const Target& obj, const std::string& name, bool isLoop,
                                          float mixDuration) {
  VUSK_HOTFIX_STATIC(&SpineManager::AddAnimationName_Child, obj, name, isLoop, mixDuration);
  const SceneRef object = UI::facade::scene_object(obj);
  // The mix is passed as the entry's delay; the mix setting stays as it is.
  if (auto world = find<SkeletonAnimation>(object, Scope::ActiveBelow)) {
    // A world skeleton that is not ready ends the call here without falling back to the UI one.
    // Nothing is cleared, so what is already on track 0 plays on first.
    if (world->ready()) world->state()->AddAnimation(0, name, isLoop, mixDuration);
    return;
  }
  if (auto ui = ready<SkeletonGraphic>(object, Scope::ActiveBelow))
    ui->state()->AddAnimation(0, name, isLoop, mixDuration);
}

void SpineManager::SkeletonAnimation_SetEnbaled(const Target& go, bool isEnabled) {
  VUSK_HOTFIX_STATIC(&SpineManager::SkeletonAnimation_SetEnbaled, go, isEnabled);
  // World skeletons only, and only on active objects; a target without one is left as it is.
  if (auto world = find<SkeletonAnimation>(UI::facade::scene_object(go), Scope::ActiveBelow))
    world->set_enabled(isEnabled);
}

void SpineManager::PlayAnimationWithCallback(const Target& obj, const std::string& aniName,
                                             int32_t trackIndex, bool loop, const Callback& callback,
                                             float mixDuration) {
  VUSK_HOTFIX_STATIC(&SpineManager::PlayAnimationWithCallback, obj, aniName, trackIndex, loop, callback,
                     mixDuration);
  const SceneRef object = UI::facade::scene_object(obj);
  if (!object)
    return D::LogError(reflect::Value("PlayAnimationWithCallback. can not find go. please check!"));
  // The scopes differ on purpose of the lookup: the world skeleton may sit on an active child, the
  // UI one must be on the object itself. Both pass through ready, so a world skeleton that is not
  // ready counts as absent and the UI one gets its turn.
  restart_either(ready<SkeletonAnimation>(object, Scope::ActiveBelow),
                 ready<SkeletonGraphic>(object, Scope::Self), trackIndex, aniName, loop, mixDuration,
                 [&](const reflect::Ref<engine::TrackEntry>& entry) { on_complete(entry, loop, callback); });
}

void SpineManager::SetEmptyAnimations(const Target& obj) {
  VUSK_HOTFIX_STATIC(&SpineManager::SetEmptyAnimations, obj);
  const SceneRef object = UI::facade::scene_object(obj);
  if (!object) return D::LogError(reflect::Value("SetEmptyAnimations. can not find go. please check!"));
  // Stays null when neither kind is ready on the object itself, and the call then ends without a
  // log.
  engine::SkeletonState* state = nullptr;
  if (auto world = ready<SkeletonAnimation>(object, Scope::Self)) {
    state = world->state();
  } else if (auto ui = ready<SkeletonGraphic>(object, Scope::Self)) {
    state = ui->state();
  }
  if (!state) return;
  state->ClearTracks();
  state->SetEmptyAnimations(0);
}

void SpineManager::AddAnimationsWithCallback(const Target& obj, const std::string& animNames,
                                             int32_t traceIndex, bool loop, const Callback& callback,
                                             float mixDuration) {
  VUSK_HOTFIX_STATIC(&SpineManager::AddAnimationsWithCallback, obj, animNames, traceIndex, loop, callback,
                     mixDuration);
  const SceneRef object = UI::facade::scene_object(obj);
  if (!object)
    return D::LogError(reflect::Value("AddAnimationsWithCallback. can not find go. please check!"));
  if (animNames.empty()) return;
  // Only a ready world skeleton on the object itself will do. Otherwise the call returns silently,
  // and the callback is not run.
  auto world = ready<SkeletonAnimation>(object, Scope::Self);
  if (!world) return;
  engine::SkeletonState& state = *world->state();
  // The same preparation as in restart, done by hand because several entries follow: the mix
  // first, then the pose, then the track, so that the first name is queued on an empty track.
  state.data().defaultMix = mixDuration;
  world->skeleton()->SetToSetupPose();
  state.ClearTrack(traceIndex);
  // Split at every comma, blanks kept.
  int32_t pieces = 0;
  // For "walk,run" the first comma is at 4, giving substr(0, 4) = "walk"; from becomes 5, no
  // further comma is found, and substr(5, npos) = "run" ends the loop with pieces at 2. In "walk,
  // run" the second name would be " run", with the blank.
  for (size_t from = 0;;) {
    const size_t comma = animNames.find(',', from);
    state.AddAnimation(traceIndex, animNames.substr(from, comma == std::string::npos ? comma : comma - from),
                       loop, 0);
    ++pieces;
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // With loop set the flag went to every queued entry, and the callback is dropped.
  if (loop) return;
  // Every completion the state reports counts, on any track.
  auto seen = std::make_shared<int32_t>(0);
  // The id exists only once Add has returned, after the lambda was built; the shared cell lets the
  // lambda read it later. The counter is shared as well, so copies of the lambda count together.
  auto id = std::make_shared<int32_t>(0);
  engine::SkeletonState* owner = &state;
  *id = state.listeners.Add(
      engine::SkeletonEventType::Complete,
      [seen, id, pieces, owner, callback](engine::TrackEntry&, const engine::SkeletonEvent*) {
        // With two names, the first completion raises the count to 1 and returns; the second
        // raises it to 2 and goes on to the callback.
        if (++*seen < pieces) return;
        owner->listeners.Remove(*id);
        call(callback);
      });
}

float SpineManager::GetCurrentAniTime(const Target& skeletonAnimation, const std::string& name) {
  VUSK_HOTFIX_STATIC(&SpineManager::GetCurrentAniTime, skeletonAnimation, name);
  const SceneRef o = UI::facade::scene_object(skeletonAnimation);
  if (!o) {
    D::LogError(reflect::Value("(skeletonAnimation Transform == null"));
    return 0;
  }
  const engine::SkeletonData* data = nullptr;
  if (auto world = find<SkeletonAnimation>(o, Scope::AllBelow)) {
    data = world->skeletonDataAsset.get();
  } else if (auto ui = find<SkeletonGraphic>(o, Scope::AllBelow)) {
    data = ui->skeletonDataAsset.get();
  } else {
    D::LogError(reflect::Value("(skeletonAnimation == null"));
    return 0;
  }
  // An empty name means the first animation in the data, and here missing data gives 0 without a
  // log; a given name goes through duration_of, which does log.
  if (name.empty()) return data && !data->animations.empty() ? data->animations.front().duration : 0;
  return duration_of(data, name);
}

void SpineManager::PlayAnimationWithEventCallback(const Target& obj, const std::string& aniName,
                                                  const std::string& eventName, int32_t trackIndex, bool loop,
                                                  const Callback& eventCallback, const Callback& endCallback,
                                                  float mixDuration) {
  VUSK_HOTFIX_STATIC(&SpineManager::PlayAnimationWithEventCallback, obj, aniName, eventName, trackIndex, loop,
                     eventCallback, endCallback, mixDuration);
  const SceneRef object = UI::facade::scene_object(obj);
  if (!object)
    return D::LogError(reflect::Value("PlayAnimationWithEventCallback. can not find go. please check!"));
  // UI skeletons are not supported here. Without a ready world skeleton neither callback is run.
  auto world = ready<SkeletonAnimation>(object, Scope::AllBelow);
  if (!world) return;
  // Without such an event nothing ever matches.
  const engine::EventData* wanted = world->skeletonDataAsset->FindEvent(eventName);
  auto entry = restart(*world, trackIndex, aniName, loop, mixDuration);
  // The first matching event calls back and is forgotten; the listener itself stays.
  auto pending = std::make_shared<Callback>(eventCallback);
  world->state()->listeners.Add(engine::SkeletonEventType::Event,
                                [wanted, pending](engine::TrackEntry&, const engine::SkeletonEvent* event) {
                                  // Events are matched by the identity of their data, not by name,
                                  // so the wanted event has to come from this skeleton's own
                                  // asset, as looked up above.
                                  if (!wanted || !event || event->data != wanted || !*pending) return;
                                  // Taken out before the call, so that the callback cannot be
                                  // entered again if it sets off the same event. The explicit
                                  // reset that follows is needed because a moved-from object is
                                  // not guaranteed to be empty.
                                  const Callback once = std::move(*pending);
                                  *pending = Callback();
                                  call(once);
                                });
  // Independent of the event: the end callback runs on completion even if the event never came,
  // though not for a looping animation.
  on_complete(entry, loop, endCallback);
}

// Instance operations.

void SpineManager::SkeletonAnimation_DoSetAnimation(const Target& go, const std::string& animationName,
                                                    int32_t trackIndex, bool bLoop) {
  VUSK_HOTFIX(&SpineManager::SkeletonAnimation_DoSetAnimation, go, animationName, trackIndex, bLoop);
  // The object itself must carry the skeleton; the _Child variant below also accepts one on an
  // active child.
  set_animation<SkeletonAnimation>(UI::facade::scene_object(go), Scope::Self, animationName, trackIndex,
                                   bLoop);
}

void SpineManager::SkeletonAnimation_DoSetAnimation_Child(const Target& go, const std::string& animationName,
                                                          int32_t trackIndex, bool bLoop) {
  VUSK_HOTFIX(&SpineManager::SkeletonAnimation_DoSetAnimation_Child, go, animationName, trackIndex, bLoop);
  set_animation<SkeletonAnimation>(UI::facade::scene_object(go), Scope::ActiveBelow, animationName,
                                   trackIndex, bLoop);
}

void SpineManager::SkeletonAnimation_DoAddAnimation(const Target& go, const std::string& animationName,
                                                    float delay, int32_t trackIndex, bool bLoop) {
  VUSK_HOTFIX(&SpineManager::SkeletonAnimation_DoAddAnimation, go, animationName, delay, trackIndex, bLoop);
  // The delay goes to the state's queue unchanged; no range is checked here.
  add_animation<SkeletonAnimation>(UI::facade::scene_object(go), animationName, delay, trackIndex, bLoop);
}

void SpineManager::SkeletonAnimation_DoFlipX(const Target& go, bool bFlip) {
  VUSK_HOTFIX(&SpineManager::SkeletonAnimation_DoFlipX, go, bFlip);
  // The boolean literal picks the axis, true for X and false for Y, and bFlip gives the direction.
  flip<SkeletonAnimation>(UI::facade::scene_object(go), true, bFlip);
}

void SpineManager::SkeletonAnimation_DoFlipY(const Target& go, bool bFlip) {
  VUSK_HOTFIX(&SpineManager::SkeletonAnimation_DoFlipY, go, bFlip);
  flip<SkeletonAnimation>(UI::facade::scene_object(go), false, bFlip);
}

void SpineManager::SkeletonGraphic_DoSetAnimation(const Target& go, const std::string& animationName,
                                                  int32_t trackIndex, bool bLoop) {
  VUSK_HOTFIX(&SpineManager::SkeletonGraphic_DoSetAnimation, go, animationName, trackIndex, bLoop);
  // Same path and argument checks as the SkeletonAnimation version; only the component type
  // differs.
  set_animation<SkeletonGraphic>(UI::facade::scene_object(go), Scope::Self, animationName, trackIndex, bLoop);
}

void SpineManager::SkeletonGraphic_DoAddAnimation(const Target& go, const std::string& animationName,
                                                  float delay, int32_t trackIndex, bool bLoop) {
  VUSK_HOTFIX(&SpineManager::SkeletonGraphic_DoAddAnimation, go, animationName, delay, trackIndex, bLoop);
  add_animation<SkeletonGraphic>(UI::facade::scene_object(go), animationName, delay, trackIndex, bLoop);
}

void SpineManager::SkeletonGraphic_DoFlipX(const Target& go, bool bFlip) {
  VUSK_HOTFIX(&SpineManager::SkeletonGraphic_DoFlipX, go, bFlip);
  flip<SkeletonGraphic>(UI::facade::scene_object(go), true, bFlip);
}

void SpineManager::SkeletonGraphic_DoFlipY(const Target& go, bool bFlip) {
  VUSK_HOTFIX(&SpineManager::SkeletonGraphic_DoFlipY, go, bFlip);
  flip<SkeletonGraphic>(UI::facade::scene_object(go), false, bFlip);
}

void SpineManager::SkeletonGraphic_DoFreezeAnimation(const Target& go, bool bFreeze) {
  VUSK_HOTFIX(&SpineManager::SkeletonGraphic_DoFreezeAnimation, go, bFreeze);
  // Sets only the flag; track, pose and enabled state stay untouched, so unfreezing needs no
  // restart.
  if (auto ui = find<SkeletonGraphic>(UI::facade::scene_object(go), Scope::Self)) ui->freeze = bFreeze;
}

void SpineManager::SkeletonGraphic_DoChangeAlpha(const Target& go, float a) {
  VUSK_HOTFIX(&SpineManager::SkeletonGraphic_DoChangeAlpha, go, a);
  // Written as a negated range test so that NaN, which fails every comparison, is rejected
  // together with values below 0 or above 1.
  if (!(a >= 0 && a <= 1)) return;
  auto ui = find<SkeletonGraphic>(UI::facade::scene_object(go), Scope::Self);
  if (!ui) return;
  // Read, change and write back, so the red, green and blue tint is kept.
  engine::Color colour = ui->color();
  colour.a = a;
  ui->set_color(colour);
}

}  // namespace VUSK::Engine

// Publishes the operations to scripts by name. The defaults stand for the last parameters in
// declaration order, so a change to a signature must be matched here.
VUSK_CLASS(VUSK::Engine::SpineManager, engine::Component) {
  type.static_property("Inst", &Self::Inst);
  // Play(go, "idle") thus runs with no end callback, no loop and track 0.
  type.method("Play", &Self::Play).defaults(nullptr, false, int32_t{0});
  type.method("Stop", &Self::Stop);
  type.method("GetDuration", &Self::GetDuration);
  type.method("ChangeTex", &Self::ChangeTex);
  type.method("SetToInitState", &Self::SetToInitState);
  type.method("SetAnimationName", &Self::SetAnimationName).defaults(false, 0.f);
  type.method("SetAnimationName_Child", &Self::SetAnimationName_Child).defaults(false, 0.f);
  type.method("AddAnimationName_Child", &Self::AddAnimationName_Child).defaults(false, 0.f);
  type.method("SkeletonAnimation_SetEnbaled", &Self::SkeletonAnimation_SetEnbaled);
  type.method("PlayAnimationWithCallback", &Self::PlayAnimationWithCallback)
      .defaults(int32_t{0}, false, nullptr, 0.f);
  type.method("SetEmptyAnimations", &Self::SetEmptyAnimations);
  type.method("AddAnimationsWithCallback", &Self::AddAnimationsWithCallback)
      .defaults(int32_t{0}, false, nullptr, 0.f);
  type.method("GetCurrentAniTime", &Self::GetCurrentAniTime).defaults(std::string());
  // The event name has no default and must be given; both callbacks may be left out.
  type.method("PlayAnimationWithEventCallback", &Self::PlayAnimationWithEventCallback)
      .defaults(int32_t{0}, false, nullptr, nullptr, 0.f);
  type.method("SkeletonAnimation_DoSetAnimation", &Self::SkeletonAnimation_DoSetAnimation)
      .defaults(int32_t{0}, false);
  type.method("SkeletonAnimation_DoSetAnimation_Child", &Self::SkeletonAnimation_DoSetAnimation_Child)
      .defaults(int32_t{0}, false);
  // The delay comes before the defaulted parameters, so scripts must pass it even when it is 0.
  type.method("SkeletonAnimation_DoAddAnimation", &Self::SkeletonAnimation_DoAddAnimation)
      .defaults(int32_t{0}, false);
  type.method("SkeletonAnimation_DoFlipX", &Self::SkeletonAnimation_DoFlipX);
  type.method("SkeletonAnimation_DoFlipY", &Self::SkeletonAnimation_DoFlipY);
  type.method("SkeletonGraphic_DoSetAnimation", &Self::SkeletonGraphic_DoSetAnimation)
      .defaults(int32_t{0}, false);
  type.method("SkeletonGraphic_DoAddAnimation", &Self::SkeletonGraphic_DoAddAnimation)
      .defaults(int32_t{0}, false);
  type.method("SkeletonGraphic_DoFlipX", &Self::SkeletonGraphic_DoFlipX);
  type.method("SkeletonGraphic_DoFlipY", &Self::SkeletonGraphic_DoFlipY);
  type.method("SkeletonGraphic_DoFreezeAnimation", &Self::SkeletonGraphic_DoFreezeAnimation);
  type.method("SkeletonGraphic_DoChangeAlpha", &Self::SkeletonGraphic_DoChangeAlpha);
}
