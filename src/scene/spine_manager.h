#pragma once
// The scripts' entry to the skeletons that already sit on scene objects: play, queue, stop, flip,
// fade and retexture them, and hear back of completions and one named event. It loads nothing: an
// object whose skeleton has not loaded yet is left alone. Callbacks come from the skeleton's frame
// step, after the call that set them up has returned. Main thread only.
#include <cstdint>
#include <string>

#include "engine/assets/texture.h"
#include "engine/scene/component.h"
#include "reflect/delegate.h"
#include "reflect/value.h"

namespace VUSK::Engine {

class SpineManager : public engine::Component {
 public:
  using Callback = reflect::Delegate<void()>;
  /// A scene object, or a component whose object is meant.
  using Target = reflect::Value;

  static reflect::Ref<SpineManager> Inst() { return s_Inst; }

  // Static operations.
  static void Play(const Target& goPrefab, const std::string& clipName, const Callback& endPlayCb, bool loop,
                   int32_t trackIndex);
  static void Stop(const Target& goPrefab);
  static float GetDuration(const Target& goPrefab, const std::string& clipName);
  static void ChangeTex(const Target& goPrefab, const reflect::Ref<engine::Texture>& colorTex,
                        const reflect::Ref<engine::Texture>& alphaTex);
  static void SetToInitState(const Target& fxGo, const std::string& initAnimatorState);
  static void SetAnimationName(const Target& o, const std::string& name, bool isLoop, float mixDuration);
  static void SetAnimationName_Child(const Target& obj, const std::string& name, bool isLoop,
                                     float mixDuration);
  static void AddAnimationName_Child(const Target& obj, const std::string& name, bool isLoop,
                                     float mixDuration);
  static void SkeletonAnimation_SetEnbaled(const Target& go, bool isEnabled);
  static void PlayAnimationWithCallback(const Target& obj, const std::string& aniName, int32_t trackIndex,
                                        bool loop, const Callback& callback, float mixDuration);
  static void SetEmptyAnimations(const Target& obj);
  static void AddAnimationsWithCallback(const Target& obj, const std::string& animNames, int32_t traceIndex,
                                        bool loop, const Callback& callback, float mixDuration);
  static float GetCurrentAniTime(const Target& skeletonAnimation, const std::string& name);
  static void PlayAnimationWithEventCallback(const Target& obj, const std::string& aniName,
                                             const std::string& eventName, int32_t trackIndex, bool loop,
                                             const Callback& eventCallback, const Callback& endCallback,
                                             float mixDuration);

  // Instance operations: nothing for a negative track, an empty name or a missing object.
  void SkeletonAnimation_DoSetAnimation(const Target& go, const std::string& animationName,
                                        int32_t trackIndex, bool bLoop);
  void SkeletonAnimation_DoSetAnimation_Child(const Target& go, const std::string& animationName,
                                              int32_t trackIndex, bool bLoop);
  void SkeletonAnimation_DoAddAnimation(const Target& go, const std::string& animationName, float delay,
                                        int32_t trackIndex, bool bLoop);
  void SkeletonAnimation_DoFlipX(const Target& go, bool bFlip);
  void SkeletonAnimation_DoFlipY(const Target& go, bool bFlip);
  void SkeletonGraphic_DoSetAnimation(const Target& go, const std::string& animationName, int32_t trackIndex,
                                      bool bLoop);
  void SkeletonGraphic_DoAddAnimation(const Target& go, const std::string& animationName, float delay,
                                      int32_t trackIndex, bool bLoop);
  void SkeletonGraphic_DoFlipX(const Target& go, bool bFlip);
  void SkeletonGraphic_DoFlipY(const Target& go, bool bFlip);
  void SkeletonGraphic_DoFreezeAnimation(const Target& go, bool bFreeze);
  void SkeletonGraphic_DoChangeAlpha(const Target& go, float a);

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline reflect::Ref<SpineManager> s_Inst;
};

}  // namespace VUSK::Engine
