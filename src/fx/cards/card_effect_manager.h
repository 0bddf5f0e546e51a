#pragma once
// The scripts' card moves: each operation builds one tween of a card (or any scene object), numbers
// it and keeps it until the tween manager kills it, so that scripts can group, speed up, pause and
// end their card actions by number. Also the geometry the scripts place cards with, and the tap
// that hit no card. Static state only; main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "engine/render/camera.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "reflect/callable.h"
#include "reflect/delegate.h"
#include "reflect/value.h"

class CRenderObject;

namespace reflect {
template <class C>
class TypeBuilder;
}  // namespace reflect

namespace VUSK::Engine {

/// Tween operations return their tween's id (from 1, one counter with the numbered sequences, never
/// reused) or -1, logged, when `obj` names no scene object; `obj` may also be a component. Ease
/// numbers are engine::Ease, loops are play counts (-1 endless). A tween built with autoPlay false
/// waits until it is played or its sequence plays. Operations on ids that are gone do nothing.
class CardEffectManager {
 public:
  using Fn = reflect::Ref<reflect::Callable>;

  static inline bool FixCardMoveRotateY = true;
  static inline reflect::Delegate<void()> OnClickExceptMyCardInLua_t;
  static inline std::map<int32_t, reflect::Ref<engine::Sequence>> seqDic;
  static inline std::map<int32_t, reflect::Ref<engine::Tween>> tweenDic;
  static inline int32_t alloc_id = 0;

  // ---- tweens ----
  /// World rotation towards the Euler angles; onUpdate gets the local Euler angles after each step.
  static int32_t Vello_DoTweenWheelRotate2(const reflect::Value& obj, const engine::Vector3& endValue,
                                           float duration, const Fn& onComplate, const Fn& onUpdate,
                                           int32_t ease, int32_t loop, int32_t rotateMode, bool autoPlay);
  /// Blend shape `key` of the skinned mesh on the child "card_001", set to beginValue, then tweened.
  static int32_t Vello_DoTweenLocalBlendSharp(const reflect::Value& obj, int32_t key, float beginValue,
                                              float endValue, float duration, const Fn& onComplate,
                                              int32_t ease, int32_t loop, bool autoPlay);
  /// Blend shapes 0 and 1 of that mesh together, from their weights now to (v0, v1).
  static int32_t Vello_DoTweenGlobalBlendSharp(const reflect::Value& obj, float v0, float v1, float duration,
                                               const Fn& onComplate, int32_t ease, int32_t loop,
                                               bool autoPlay);
  static int32_t Vello_DoTweenScale2(const reflect::Value& obj, const engine::Vector3& pos, float duration,
                                     const Fn& onComplate, bool autoPlay);
  static int32_t Vello_DoTweenLocalMoveY2(const reflect::Value& obj, float y, float duration,
                                          const Fn& onComplate, bool autoPlay);
  static int32_t Vello_DoTweenLocalMove2(const reflect::Value& obj, const engine::Vector3& pos,
                                         float duration, const Fn& onComplate, int32_t ease, bool autoPlay,
                                         const Fn& onStart);
  static int32_t Vello_DoTweenLocalRotate2(const reflect::Value& obj, const engine::Vector3& pos,
                                           float duration, const Fn& onComplate, bool autoPlay);
  /// Straight segments through path[1] .. path[#path], from where the object is when it starts.
  static int32_t Vello_DoTweenLocalMovePath(const reflect::Value& obj, const reflect::Value& path,
                                            float duration, const Fn& onComplate, bool autoPlay,
                                            const Fn& onStart);
  /// Towards the point at relativePos in traceTarget's frame, fixed when built.
  static int32_t Vello_DoTweenLocalMove_TraceTarget(const reflect::Value& obj,
                                                    const reflect::Value& traceTarget,
                                                    const engine::Vector3& relativePos, float duration,
                                                    const Fn& onComplate, int32_t ease, bool autoPlay,
                                                    const Fn& onStart);
  static int32_t Vello_DoTweenLocalRotation_TraceTarget(const reflect::Value& obj,
                                                        const reflect::Value& traceTarget,
                                                        const engine::Vector3& relativeAngle, float duration,
                                                        const Fn& onComplate, bool autoPlay);

  // ---- sequences and control ----
  /// Not numbered; runs as new sequences do.
  static reflect::Ref<engine::Sequence> Vello_CreateSequence(const Fn& onComplete);
  /// Numbered and held until Vello_PlaySequence.
  static int32_t Vello_CreateSequence2(const Fn& onComplete);
  static void Vello_Insert2Sequence(int32_t seqId, float atPosition, int32_t tweenId);
  static void Vello_InsertCallBack2Sequence(int32_t seqId, float atPosition, const Fn& callBack);
  static void Vello_PlaySequence(int32_t seqId);
  static void Vello_UpdateTweenTimeScale(int32_t tweenId, float timeScale);
  static void Vello_ClearTweenOnComplate(int32_t tweenId);
  /// Every tween bound to the transform, numbered or not, without completing it.
  static void Vello_DotweenKill(const reflect::Ref<engine::Transform>& targetTransform);
  static void Vello_DotweenKillSeq();
  /// Every running tween jumps to its end; tweens and callbacks inside sequences stay silent.
  static void Vello_DotweenComplete();
  static void Vello_PauseAllCardAction();
  static void Vello_PlayAllCardAction();

  // ---- helpers ----
  static void OnClickExceptMyCard();
  /// With no camera given the scene's main one; with none at all the zero vector.
  static engine::Vector3 WorldToScreenPointInMainCamera(const engine::Vector3& pos,
                                                        const reflect::Ref<engine::Camera>& MainCam);
  static engine::Vector3 ScreenToWorldPointInMainCamera(const engine::Vector3& pos,
                                                        const reflect::Ref<engine::Camera>& MainCam);
  static engine::Vector3 LocalToWorldMatrix_MultiplyPoint3x4(const reflect::Ref<engine::Transform>& trans,
                                                             const engine::Vector3& pos);
  static engine::Vector3 WorldToLocalMatrix_MultiplyPoint3x4(const reflect::Ref<engine::Transform>& trans,
                                                             const engine::Vector3& pos);
  /// The render object on the child of `go` at `path`; what is not found is logged as the UI lookups log it.
  static reflect::Ref<CRenderObject> Vello_GetRenderObject(const reflect::Value& go, const std::string& path,
                                                           bool bNotFoundLogError);
  /// Where relativePos of traceTarget's frame lies in the space of the card's parent.
  static engine::Vector3 _GetLocalPositionByTarget(const reflect::Ref<engine::SceneObject>& cardObj,
                                                   const reflect::Ref<engine::SceneObject>& traceTarget,
                                                   const engine::Vector3& relativePos);
  /// The local Euler angles under the card's parent of relativeAngle in traceTarget's frame.
  static engine::Vector3 _GetLocalRotationByTarget(const reflect::Ref<engine::SceneObject>& obj,
                                                   const reflect::Ref<engine::SceneObject>& traceTarget,
                                                   const engine::Vector3& relativeAngle);
  static engine::Vector3 RotatePointAroundPivot(const engine::Vector3& point, const engine::Vector3& pivot,
                                                const engine::Vector3& angles);
  static engine::Vector3 _GetLocalPositionByTargetNewWay(const reflect::Ref<engine::SceneObject>& cardObj,
                                                         const reflect::Ref<engine::SceneObject>& traceTarget,
                                                         const engine::Vector3& relativePos);
  static engine::Vector3 _GetLocalPositionByTargetOldWay(const reflect::Ref<engine::SceneObject>& cardObj,
                                                         const reflect::Ref<engine::SceneObject>& traceTarget,
                                                         const engine::Vector3& relativePos);
  static engine::Vector3 _GetLocalRotationByTargetNewWay(const reflect::Ref<engine::SceneObject>& obj,
                                                         const reflect::Ref<engine::SceneObject>& traceTarget,
                                                         const engine::Vector3& relativeAngle);
  static engine::Vector3 _GetLocalRotationByTargetOldWay(const reflect::Ref<engine::SceneObject>& obj,
                                                         const reflect::Ref<engine::SceneObject>& traceTarget,
                                                         const engine::Vector3& relativeAngle);
  /// The offset turned by the negated local Euler angles of the card's container.
  static engine::Vector3 GetTrueRelativePos(const reflect::Ref<engine::Transform>& container,
                                            const engine::Vector3& relativePos);
  /// Does nothing itself; a script that replaces it hears the numbered kills, starts and ends.
  static void outputlog(const std::string& text);

  /// The helpers' part of the registration, in the file of their operations.
  static void describe_helpers(reflect::TypeBuilder<CardEffectManager>& type);
};

}  // namespace VUSK::Engine
