// The numbered card tweens. Every tween operation runs one frame (`numbered`): resolve the target,
// build the tween, set its options and callbacks, number it, and play or hold it.
#include "fx/cards/card_effect_manager.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/failure.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweener.h"
#include "engine/tween/tweens.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "reflect/table.h"
#include "scene/render_object.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager_lookup.h"

namespace VUSK::Engine {

namespace {

using engine::Vector3;
using reflect::Ref;
using reflect::Value;
using Self = CardEffectManager;
using Fn = CardEffectManager::Fn;
using Callback = engine::Tween::Callback;

// Lets operations pass an unset callback straight through; an empty one does nothing.
void call(const Fn& fn) {
  if (fn) reflect::Delegate<void()>{fn}();
}

/// What an operation asks of the common frame besides building its tween.
struct Frame {
  // Left empty, these keep whatever ease and loop count the tween was built with; the scale and
  // move-Y tweens, for example, set neither.
  std::optional<int32_t> ease, loops;
  Fn complete, start;
  Callback update;
  bool path_log = false;     ///< the path tween tells outputlog of its start and end
  bool kill_at_end = false;  ///< the trace-target tweens
  bool auto_play = true;
};

/// The id a tween's callbacks share; known only once the tween is numbered, after they are attached.
using SharedId = std::shared_ptr<int32_t>;

// Callbacks are attached before the number exists, so they share a pointer that is filled in
// later. The number and the table entry must both be in place before Play, since a callback that
// fires early reads them.
int32_t numbered(const Ref<engine::Tween>& tween, const SharedId& id, const Frame& frame) {
  if (frame.ease) tween->SetEase(static_cast<engine::Ease>(*frame.ease));
  if (frame.loops) tween->SetLoops(*frame.loops);
  // Attached even without a script callback. The lambda reads *id when it fires, not when it is
  // built, so it sees the final number.
  tween->OnComplete(Callback::from([id, fn = frame.complete, log = frame.path_log] {
    if (log) Self::outputlog("onComplate tween:" + std::to_string(*id));
    call(fn);
  }));
  if (frame.update) tween->OnUpdate(frame.update);
  if (frame.kill_at_end) tween->SetAutoKill(true);
  if (frame.start) {
    tween->OnStart(Callback::from([id, fn = frame.start, log = frame.path_log] {
      if (log) Self::outputlog("onStart tween:" + std::to_string(*id));
      call(fn);
    }));
  }
  *id = ++Self::alloc_id;
  // Tweens and sequences draw from the same counter, so a number found in tweenDic is not also in
  // seqDic. The table's entry is what lets scripts control the tween by number.
  Self::tweenDic[*id] = tween;
  // Killing the tween takes its number out of the table, after which the operations by number find
  // nothing and do nothing.
  tween->OnKill(Callback::from([id] {
    Self::tweenDic.erase(*id);
    Self::outputlog("kill tween:" + std::to_string(*id));
  }));
  // The state is set explicitly either way. A held tween waits for Vello_PlayAllCardAction or for
  // a sequence that takes it in.
  if (frame.auto_play) {
    tween->Play();
  } else {
    tween->Pause();
  }
  return *id;
}

// Resolves what the script passed to a scene object. The caller's own message is logged on
// failure, and the operations then return -1 without building a tween.
Ref<engine::SceneObject> target_of(const Value& obj, const char* missing) {
  auto object = UI::facade::scene_object(obj);
  if (!object) D::LogError(Value(missing));
  return object;
}

/// The card mesh whose shapes bend the card; logged when the object has none.
Ref<engine::SkinnedMeshRenderer> bend_mesh(engine::SceneObject& object) {
  // The mesh sits on the child named card_001, not on the object itself. A missing child and a
  // child without the renderer both end in the same empty result.
  engine::Transform* child = object.transform().Find("card_001");
  auto mesh = child ? child->object()->GetComponent<engine::SkinnedMeshRenderer>()
                    : Ref<engine::SkinnedMeshRenderer>();
  if (!mesh) D::LogError(Value("Vello_DoTweenLocalBlendSharp: Can't find SkinnedMeshRenderer"));
  return mesh;
}

// Returns a copy of the entry, or an empty one for an unknown number, so callers need a single
// test. The copy also matters for Kill: its callback erases the table's entry while the call is
// still running on the tween or sequence.
template <class Map>
auto live_entry(Map& map, int32_t id) -> typename Map::mapped_type {
  const auto found = map.find(id);
  return found == map.end() ? typename Map::mapped_type() : found->second;
}

}  // namespace

// ---- tweens ----

int32_t Self::Vello_DoTweenWheelRotate2(const Value& obj, const Vector3& endValue, float duration,
                                        const Fn& onComplate, const Fn& onUpdate, int32_t ease, int32_t loop,
                                        int32_t rotateMode, bool autoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenWheelRotate2, obj, endValue, duration, onComplate, onUpdate, ease,
                     loop, rotateMode, autoPlay);
  const auto object = target_of(obj, "Vello_DoTweenRotate2: Can't find GameObject");
  if (!object) return -1;
  engine::Transform& transform = object->transform();
  auto tween =
      engine::Tweens::Rotate(&transform, endValue, duration, static_cast<engine::RotateMode>(rotateMode));
  Frame frame{.ease = ease, .loops = loop, .complete = onComplate, .auto_play = autoPlay};
  // The update callback is set only when the script gave one, so numbered() attaches nothing that
  // would run at every step for the others.
  if (onUpdate) {
    // Holds a Ref instead of the local reference, because the transform may be gone by the time an
    // update fires; the test then skips the script call. The script receives the current local
    // Euler angles, not the end value.
    frame.update = Callback::from([moved = Ref<engine::Transform>(&transform), onUpdate] {
      if (moved) reflect::Delegate<void(Vector3)>{onUpdate}(Vector3(moved->local_euler()));
    });
  }
  return numbered(tween, std::make_shared<int32_t>(), frame);
}

int32_t Self::Vello_DoTweenLocalBlendSharp(const Value& obj, int32_t key, float beginValue, float endValue,
                                           float duration, const Fn& onComplate, int32_t ease, int32_t loop,
                                           bool autoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalBlendSharp, obj, key, beginValue, endValue, duration,
                     onComplate, ease, loop, autoPlay);
  const auto object = target_of(obj, "Vello_DoTweenLocalBlendSharp: Can't find GameObject");
  if (!object) return -1;
  const auto mesh = bend_mesh(*object);
  if (!mesh) return -1;
  // Applied at once, so the mesh shows the start weight even while the tween is held with autoPlay
  // false.
  mesh->SetBlendShapeWeight(key, beginValue);
  // Getter and setter share this value, which has to outlive the call. The tween thus starts from
  // beginValue and follows its own last value, without reading the mesh back.
  auto weight = std::make_shared<float>(beginValue);
  auto tween = engine::Tweens::Float(reflect::Delegate<float()>::from([weight] { return *weight; }),
                                     reflect::Delegate<void(float)>::from([weight, mesh, key](float value) {
                                       *weight = value;
                                       // The mesh can disappear while the tween is still running,
                                       // so it is tested at each step.
                                       if (mesh) mesh->SetBlendShapeWeight(key, value);
                                     }),
                                     endValue, duration);
  tween->SetTarget(Ref<reflect::Object>(mesh));  // ends with the mesh, as transform tweens do
  return numbered(tween, std::make_shared<int32_t>(),
                  Frame{.ease = ease, .loops = loop, .complete = onComplate, .auto_play = autoPlay});
}

int32_t Self::Vello_DoTweenGlobalBlendSharp(const Value& obj, float v0, float v1, float duration,
                                            const Fn& onComplate, int32_t ease, int32_t loop, bool autoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenGlobalBlendSharp, obj, v0, v1, duration, onComplate, ease, loop,
                     autoPlay);
  const auto object = target_of(obj, "Vello_DoTweenLocalBlendSharp: Can't find GameObject");
  if (!object) return -1;
  const auto mesh = bend_mesh(*object);
  if (!mesh) return -1;
  // There is no begin value here: the tween starts from the mesh's present weights of shapes 0 and
  // 1. From 20 and 0 towards v0 = 100 and v1 = 50, a linear tween stands at 60 and 25 halfway.
  auto weights =
      std::make_shared<engine::Vector2>(mesh->GetBlendShapeWeight(0), mesh->GetBlendShapeWeight(1));
  // One tween moves both weights, so they share the same ease, number and completion callback and
  // cannot drift apart.
  auto tween =
      engine::Tweens::Pair(reflect::Delegate<engine::Vector2()>::from([weights] { return *weights; }),
                           reflect::Delegate<void(engine::Vector2)>::from([weights, mesh](engine::Vector2 v) {
                             *weights = v;
                             if (!mesh) return;
                             mesh->SetBlendShapeWeight(0, v.x);
                             mesh->SetBlendShapeWeight(1, v.y);
                           }),
                           engine::Vector2(v0, v1), duration);
  // The getter and setter are plain functions, so the tween has to be told which object it belongs
  // to.
  tween->SetTarget(Ref<reflect::Object>(mesh));
  return numbered(tween, std::make_shared<int32_t>(),
                  Frame{.ease = ease, .loops = loop, .complete = onComplate, .auto_play = autoPlay});
}

int32_t Self::Vello_DoTweenScale2(const Value& obj, const Vector3& pos, float duration, const Fn& onComplate,
                                  bool autoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenScale2, obj, pos, duration, onComplate, autoPlay);
  const auto object = target_of(obj, "Vello_DoTweenScale: Can't find GameObject");
  if (!object) return -1;
  // Neither ease nor loop count is offered here, so the Frame leaves both unset.
  return numbered(engine::Tweens::Scale(&object->transform(), pos, duration), std::make_shared<int32_t>(),
                  Frame{.complete = onComplate, .auto_play = autoPlay});
}

int32_t Self::Vello_DoTweenLocalMoveY2(const Value& obj, float y, float duration, const Fn& onComplate,
                                       bool autoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalMoveY2, obj, y, duration, onComplate, autoPlay);
  const auto object = target_of(obj, "Vello_DoTweenLocalMoveY: Can't find GameObject");
  if (!object) return -1;
  return numbered(engine::Tweens::LocalMoveY(&object->transform(), y, duration), std::make_shared<int32_t>(),
                  Frame{.complete = onComplate, .auto_play = autoPlay});
}

int32_t Self::Vello_DoTweenLocalMove2(const Value& obj, const Vector3& pos, float duration,
                                      const Fn& onComplate, int32_t ease, bool autoPlay, const Fn& onStart) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalMove2, obj, pos, duration, onComplate, ease, autoPlay, onStart);
  const auto object = target_of(obj, "Vello_DoTweenLocalMove: Can't find GameObject");
  if (!object) return -1;
  // onStart is kept apart from onComplate in the Frame; numbered() attaches a start callback only
  // when one was given.
  return numbered(engine::Tweens::LocalMove(&object->transform(), pos, duration), std::make_shared<int32_t>(),
                  Frame{.ease = ease, .complete = onComplate, .start = onStart, .auto_play = autoPlay});
}

int32_t Self::Vello_DoTweenLocalRotate2(const Value& obj, const Vector3& pos, float duration,
                                        const Fn& onComplate, bool autoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalRotate2, obj, pos, duration, onComplate, autoPlay);
  const auto object = target_of(obj, "Vello_DoTweenLocalMove: Can't find GameObject");
  if (!object) return -1;
  // The rotate mode is fixed to Fast, whereas Vello_DoTweenWheelRotate2 takes it from the caller.
  return numbered(engine::Tweens::LocalRotate(&object->transform(), pos, duration, engine::RotateMode::Fast),
                  std::make_shared<int32_t>(), Frame{.complete = onComplate, .auto_play = autoPlay});
}

int32_t Self::Vello_DoTweenLocalMovePath(const Value& obj, const Value& path, float duration,
                                         const Fn& onComplate, bool autoPlay, const Fn& onStart) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalMovePath, obj, path, duration, onComplate, autoPlay, onStart);
  const auto object = target_of(obj, "Vello_DoTweenLocalMovePath: Can't find GameObject");
  if (!object) return -1;
  std::vector<Vector3> points;
  // Anything other than a table leaves the list of points empty, and the tween is still built and
  // numbered.
  if (path.kind() == Value::Kind::Table) {
    const auto table = path.as_table();
    // Script tables count from 1, so the last index is the length itself.
    for (int64_t i = 1, n = table->length(); i <= n; ++i) {
      const Value entry = table->get(Value(i));
      // The type must be exactly Vector3. A wrong entry fails with its index, path[3] for the
      // third, before a tween is built or a number taken.
      if (entry.kind() != Value::Kind::Boxed || &entry.as_boxed()->type() != &reflect::type_of<Vector3>())
        base::fail(base::FailureKind::Argument, "Vello_DoTweenLocalMovePath: path[{}] is not a Vector3", i);
      // The point is copied out of its box, so later changes to the script's table do not bend the
      // path.
      points.push_back(*static_cast<const Vector3*>(entry.as_boxed()->data()));
    }
  }
  auto tween = engine::Tweens::LocalPath(&object->transform(), points, duration, engine::PathType::Linear,
                                         engine::PathMode::Full3D, 10);
  // This operation turns on path_log: outputlog is told of the start and the end before the
  // script's callback runs. The start is logged only when onStart was given, since the log sits in
  // that callback.
  return numbered(tween, std::make_shared<int32_t>(),
                  Frame{.complete = onComplate, .start = onStart, .path_log = true, .auto_play = autoPlay});
}

int32_t Self::Vello_DoTweenLocalMove_TraceTarget(const Value& obj, const Value& traceTarget,
                                                 const Vector3& relativePos, float duration,
                                                 const Fn& onComplate, int32_t ease, bool autoPlay,
                                                 const Fn& onStart) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalMove_TraceTarget, obj, traceTarget, relativePos, duration,
                     onComplate, ease, autoPlay, onStart);
  const auto object = target_of(obj, "Vello_DoTweenLocalMove_TraceTarget: Can't find GameObject");
  if (!object) return -1;
  // The end position is worked out once, from where the target is now. If the target moves while
  // the tween runs, the tween still goes to this point.
  const Vector3 end = _GetLocalPositionByTarget(object, UI::facade::scene_object(traceTarget), relativePos);
  // With kill_at_end the tween is set to auto-kill, and its kill callback then removes the number
  // from tweenDic.
  return numbered(engine::Tweens::LocalMove(&object->transform(), end, duration), std::make_shared<int32_t>(),
                  Frame{.ease = ease,
                        .complete = onComplate,
                        .start = onStart,
                        .kill_at_end = true,
                        .auto_play = autoPlay});
}

int32_t Self::Vello_DoTweenLocalRotation_TraceTarget(const Value& obj, const Value& traceTarget,
                                                     const Vector3& relativeAngle, float duration,
                                                     const Fn& onComplate, bool autoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalRotation_TraceTarget, obj, traceTarget, relativeAngle, duration,
                     onComplate, autoPlay);
  const auto object = target_of(obj, "Vello_DoTweenLocalMove_TraceTarget: Can't find GameObject");
  if (!object) return -1;
  // As with the position, the end angles are fixed at the call and do not follow a target that
  // turns later.
  const Vector3 end = _GetLocalRotationByTarget(object, UI::facade::scene_object(traceTarget), relativeAngle);
  return numbered(engine::Tweens::LocalRotate(&object->transform(), end, duration, engine::RotateMode::Fast),
                  std::make_shared<int32_t>(),
                  Frame{.complete = onComplate, .kill_at_end = true, .auto_play = autoPlay});
}

// ---- sequences and control ----

Ref<engine::Sequence> Self::Vello_CreateSequence(const Fn& onComplete) {
  VUSK_HOTFIX_STATIC(&Self::Vello_CreateSequence, onComplete);
  auto sequence = engine::Tweens::CreateSequence();
  if (onComplete) sequence->OnComplete(Callback(onComplete));
  return sequence;
}

int32_t Self::Vello_CreateSequence2(const Fn& onComplete) {
  VUSK_HOTFIX_STATIC(&Self::Vello_CreateSequence2, onComplete);
  auto sequence = engine::Tweens::CreateSequence();
  // Held from the start, so that scripts can first insert tweens and callbacks by number and then
  // call Vello_PlaySequence.
  sequence->Pause();
  const int32_t id = ++alloc_id;
  seqDic[id] = sequence;
  // The number is dropped before the script callback runs, so a callback that uses it finds no
  // sequence. The erase in the kill callback below may then come second, which is harmless for a
  // missing key.
  sequence->OnComplete(Callback::from([id, onComplete] {
    seqDic.erase(id);
    call(onComplete);
  }));
  sequence->OnKill(Callback::from([id] {
    seqDic.erase(id);
    outputlog("kill seq:" + std::to_string(id));
  }));
  return id;
}

void Self::Vello_Insert2Sequence(int32_t seqId, float atPosition, int32_t tweenId) {
  VUSK_HOTFIX_STATIC(&Self::Vello_Insert2Sequence, seqId, atPosition, tweenId);
  const auto sequence = live_entry(seqDic, seqId);
  const auto tween = live_entry(tweenDic, tweenId);
  // Both numbers must still be live, otherwise nothing is inserted. Tweens meant for a sequence
  // are best created with autoPlay false, so that they do not run on their own beforehand.
  if (sequence && tween) sequence->Insert(atPosition, tween.get());
}

void Self::Vello_InsertCallBack2Sequence(int32_t seqId, float atPosition, const Fn& callBack) {
  VUSK_HOTFIX_STATIC(&Self::Vello_InsertCallBack2Sequence, seqId, atPosition, callBack);
  if (const auto sequence = live_entry(seqDic, seqId))
    sequence->InsertCallback(atPosition, Callback::from([callBack] { call(callBack); }));
}

void Self::Vello_PlaySequence(int32_t seqId) {
  VUSK_HOTFIX_STATIC(&Self::Vello_PlaySequence, seqId);
  // A sequence that has completed or been killed has left seqDic, so its number no longer starts
  // anything.
  if (const auto sequence = live_entry(seqDic, seqId)) sequence->Play();
}

void Self::Vello_UpdateTweenTimeScale(int32_t tweenId, float timeScale) {
  VUSK_HOTFIX_STATIC(&Self::Vello_UpdateTweenTimeScale, tweenId, timeScale);
  // Affects this one tween; an unknown or finished number is ignored.
  if (const auto tween = live_entry(tweenDic, tweenId)) tween->timeScale = timeScale;
}

void Self::Vello_ClearTweenOnComplate(int32_t tweenId) {
  VUSK_HOTFIX_STATIC(&Self::Vello_ClearTweenOnComplate, tweenId);
  // Replaces the whole completion callback attached by numbered(), including the path tween's log
  // line. The kill callback is separate and stays, so the number still leaves tweenDic.
  if (const auto tween = live_entry(tweenDic, tweenId)) tween->OnComplete({});
}

void Self::Vello_DotweenKill(const Ref<engine::Transform>& targetTransform) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DotweenKill, targetTransform);
  // Works by target object instead of by number. Numbered tweens killed this way still leave
  // tweenDic through their kill callback.
  if (targetTransform) engine::TweenManager::current().Kill(Ref<reflect::Object>(targetTransform));
}

void Self::Vello_DotweenKillSeq() {
  VUSK_HOTFIX_STATIC(&Self::Vello_DotweenKillSeq);
  // Each kill takes its id out of the table.
  std::vector<int32_t> ids;
  for (const auto& [id, sequence] : seqDic) ids.push_back(id);
  // Each number is looked up again, because the kill of an earlier sequence may already have
  // removed a later one. Numbered tweens in tweenDic are not visited here.
  for (const int32_t id : ids)
    if (const auto sequence = live_entry(seqDic, id)) sequence->Kill(false);
}

void Self::Vello_DotweenComplete() {
  VUSK_HOTFIX_STATIC(&Self::Vello_DotweenComplete);
  // Addresses the tween manager as a whole, so it is not limited to the tweens and sequences
  // numbered here.
  engine::TweenManager::current().CompleteAll(false);
}

void Self::Vello_PauseAllCardAction() {
  VUSK_HOTFIX_STATIC(&Self::Vello_PauseAllCardAction);
  // Walks the live tables, so Pause must not lead to a callback that adds or erases entries;
  // Vello_DotweenKillSeq copies the numbers first for that reason.
  for (const auto& [id, sequence] : seqDic) sequence->Pause();
  for (const auto& [id, tween] : tweenDic) tween->Pause();
}

void Self::Vello_PlayAllCardAction() {
  VUSK_HOTFIX_STATIC(&Self::Vello_PlayAllCardAction);
  // Starts every entry in both tables, not just those that Vello_PauseAllCardAction stopped:
  // tweens created with autoPlay false and sequences not yet played begin too.
  for (const auto& [id, sequence] : seqDic) sequence->Play();
  for (const auto& [id, tween] : tweenDic) tween->Play();
}

// The body is the hook alone, so the text goes nowhere unless the hook takes it.
void Self::outputlog(const std::string& text) { VUSK_HOTFIX_STATIC(&Self::outputlog, text); }

}  // namespace VUSK::Engine

namespace {
// The methods take ease and rotate mode as integers, so the enum values are converted here once
// for the lists of defaults below.
constexpr int64_t kOnce = 1;
constexpr int64_t kInOutSine = static_cast<int64_t>(engine::Ease::InOutSine);
constexpr int64_t kOutSine = static_cast<int64_t>(engine::Ease::OutSine);
constexpr int64_t kLinear = static_cast<int64_t>(engine::Ease::Linear);
constexpr int64_t kLocalAxisAdd = static_cast<int64_t>(engine::RotateMode::LocalAxisAdd);
}  // namespace

VUSK_CLASS(VUSK::Engine::CardEffectManager, void) {
  type.static_field("FixCardMoveRotateY", &Self::FixCardMoveRotateY);
  type.static_field("OnClickExceptMyCardInLua_t", &Self::OnClickExceptMyCardInLua_t);
  // The defaults fill the trailing parameters: six values for nine parameters leave obj, endValue
  // and duration required.
  type.method("Vello_DoTweenWheelRotate2", &Self::Vello_DoTweenWheelRotate2)
      .defaults(nullptr, nullptr, kInOutSine, kOnce, kLocalAxisAdd, true);
  type.method("Vello_DoTweenLocalBlendSharp", &Self::Vello_DoTweenLocalBlendSharp)
      .defaults(nullptr, kInOutSine, kOnce, true);
  // The default ease is Linear here, while the single-shape tween above defaults to InOutSine.
  type.method("Vello_DoTweenGlobalBlendSharp", &Self::Vello_DoTweenGlobalBlendSharp)
      .defaults(nullptr, kLinear, kOnce, true);
  type.method("Vello_DoTweenScale2", &Self::Vello_DoTweenScale2).defaults(nullptr, true);
  type.method("Vello_DoTweenLocalMoveY2", &Self::Vello_DoTweenLocalMoveY2).defaults(nullptr, true);
  type.method("Vello_DoTweenLocalMove2", &Self::Vello_DoTweenLocalMove2)
      .defaults(nullptr, kOutSine, true, nullptr);
  type.method("Vello_DoTweenLocalRotate2", &Self::Vello_DoTweenLocalRotate2).defaults(nullptr, true);
  type.method("Vello_DoTweenLocalMovePath", &Self::Vello_DoTweenLocalMovePath)
      .defaults(nullptr, true, nullptr);
  type.method("Vello_DoTweenLocalMove_TraceTarget", &Self::Vello_DoTweenLocalMove_TraceTarget)
      .defaults(nullptr, kOutSine, true, nullptr);
  type.method("Vello_DoTweenLocalRotation_TraceTarget", &Self::Vello_DoTweenLocalRotation_TraceTarget)
      .defaults(nullptr, true);
  type.method("Vello_CreateSequence", &Self::Vello_CreateSequence).defaults(nullptr);
  type.method("Vello_CreateSequence2", &Self::Vello_CreateSequence2).defaults(nullptr);
  type.method("Vello_Insert2Sequence", &Self::Vello_Insert2Sequence);
  // A missing callback is accepted; the inserted entry then goes through call(), which does
  // nothing for an empty one.
  type.method("Vello_InsertCallBack2Sequence", &Self::Vello_InsertCallBack2Sequence).defaults(nullptr);
  type.method("Vello_PlaySequence", &Self::Vello_PlaySequence);
  type.method("Vello_UpdateTweenTimeScale", &Self::Vello_UpdateTweenTimeScale);
  type.method("Vello_ClearTweenOnComplate", &Self::Vello_ClearTweenOnComplate);
  type.method("Vello_DotweenKill", &Self::Vello_DotweenKill);
  type.method("Vello_DotweenKillSeq", &Self::Vello_DotweenKillSeq);
  type.method("Vello_DotweenComplete", &Self::Vello_DotweenComplete);
  type.method("Vello_PauseAllCardAction", &Self::Vello_PauseAllCardAction);
  type.method("Vello_PlayAllCardAction", &Self::Vello_PlayAllCardAction);
  // Adds the helper methods to the same reflected type, so scripts find them beside the tween
  // operations.
  Self::describe_helpers(type);
  type.method("outputlog", &Self::outputlog).hidden();
}
