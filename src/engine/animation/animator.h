#pragma once
// The state-machine animator: runs a controller's layers, blends their clips into the object's
// tree, and calls state behaviours and clip events.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip_timing.h"
#include "engine/animation/pose.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/scene/component.h"
#include "reflect/builder.h"

namespace engine {

/// A state as one layer plays it. The normalised time is the time over the length and keeps
/// growing past 1; a state without a clip lasts one second.
struct AnimatorStateInfo {
  using IsReflectedValue = void;
  int32_t fullPathHash = 0;
  int32_t shortNameHash = 0;
  float normalizedTime = 0;
  float length = 0;
  float speed = 1;
  float speedMultiplier = 1;
  bool loop = false;
  /// The short name or "Layer.State".
  bool IsName(const std::string& name) const;
};

struct AnimatorClipInfo {
  using IsReflectedValue = void;
  reflect::Ref<AnimationClip> clip;
  float weight = 0;
};

/// Advances once a frame in the animation stage (after Update and the tweens, before LateUpdate),
/// or by hand through Update(). Disabled, it stands still; enabled again, it starts from its
/// default states unless keepAnimatorStateOnDisable is set. Calls by unknown name log a warning;
/// calls by an unknown id do nothing.
class Animator : public Component {
 public:
  static constexpr float kKeep = -std::numeric_limits<float>::infinity();

  Animator();
  ~Animator() override;

  const reflect::Ref<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
  /// Starts over from the default states with the controller's defaults; null stops animating.
  void set_runtimeAnimatorController(const reflect::Ref<RuntimeAnimatorController>& controller);

  float speed = 1;
  bool keepAnimatorStateOnDisable = false;

  static int32_t StringToHash(const std::string& name) { return animator_hash(name); }

  void SetFloat(const std::string& name, float value);
  void SetFloatById(int32_t id, float value);
  float GetFloat(const std::string& name) const;
  float GetFloatById(int32_t id) const;
  void SetInteger(const std::string& name, int32_t value);
  void SetIntegerById(int32_t id, int32_t value);
  int32_t GetInteger(const std::string& name) const;
  int32_t GetIntegerById(int32_t id) const;
  void SetBool(const std::string& name, bool value);
  void SetBoolById(int32_t id, bool value);
  bool GetBool(const std::string& name) const;
  bool GetBoolById(int32_t id) const;
  /// Stays set until a transition uses it or it is reset.
  void SetTrigger(const std::string& name);
  void SetTriggerById(int32_t id);
  void ResetTrigger(const std::string& name);
  void ResetTriggerById(int32_t id);

  /// Switches `layer` (-1: the first layer that has the state) to the state now; the next update
  /// shows it. `normalized_time` kKeep starts a new state from 0 and leaves the time of the state
  /// already playing, so that calling this every frame scrubs.
  void Play(const std::string& state, int32_t layer = -1, float normalized_time = kKeep);
  void PlayById(int32_t state_hash, int32_t layer = -1, float normalized_time = kKeep);
  /// A cross-fade lasting `normalized_duration` of the current state's length.
  void CrossFade(const std::string& state, float normalized_duration, int32_t layer = -1,
                 float normalized_time = kKeep);
  void CrossFadeInFixedTime(const std::string& state, float seconds, int32_t layer = -1,
                            float fixed_time = 0);

  /// Advances by `seconds` (times speed) and writes the pose; 0 writes the pose alone.
  void Update(float seconds);
  /// Back to the default states and parameter values; properties are looked up afresh.
  void Rebind();

  int32_t layerCount() const;
  int32_t GetLayerIndex(const std::string& name) const;
  std::string GetLayerName(int32_t layer) const;
  float GetLayerWeight(int32_t layer) const;
  void SetLayerWeight(int32_t layer, float weight);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer) const;
  bool IsInTransition(int32_t layer) const;
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int32_t layer) const;
  std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int32_t layer) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Playing {
    int state = -1;
    float time = 0;  // seconds, unwrapped
    bool fresh = true;
  };
  struct LayerRun {
    Playing current, next;
    bool fading = false;
    float faded = 0, fade_length = 0;
    float weight = 1;
    bool enter_pending = true;       // the current state's Enter waits for the next update
    std::vector<int> exits_pending;  // states left by Play, told at the next update
    std::vector<std::vector<reflect::Ref<StateMachineBehaviour>>> behaviours;  // per state
  };
  union ParameterValue {
    float f;
    int32_t i;
    bool b;
  };

  void reset();
  const AnimatorLayer& layer_data(size_t layer) const;
  size_t check_layer(int32_t layer) const;
  int parameter(const std::string& name, AnimatorControllerParameterType type, const char* call) const;
  int parameter_by_id(int32_t id, AnimatorControllerParameterType type) const;
  AnimatorStateInfo info(size_t layer, const Playing& p) const;
  float state_length(size_t layer, int state) const;
  void switch_to(size_t layer, int state, float normalized_time, float fade_seconds);
  bool conditions_met(const AnimatorTransition& t) const;
  void consume_triggers(const AnimatorTransition& t);
  void start_transition(size_t layer, const AnimatorTransition& t);
  void step_layer(size_t layer, float seconds, std::vector<EventWindow>& windows);
  enum class Hook { Enter, Update, Exit };
  void tell(size_t layer, int state, const Playing& p, Hook hook);
  void resolve_play(int32_t layer, int found_in, int state, const char* call, std::string_view name,
                    float normalized_time, float fade_seconds);

  /// Builds the runtime when the controller field changed without the setter (a copy's field).
  void ensure();
  void build();

  VUSK_REFLECTED(Animator);
  reflect::Ref<RuntimeAnimatorController> controller_;  // as set; copies carry it
  reflect::Ref<RuntimeAnimatorController> built_;       // what the layers were made for
  std::vector<LayerRun> layers_;
  std::vector<ParameterValue> values_;
  Pose pose_;
  uint64_t epoch_ = 0;  // grows with each controller: hooks may swap it under a running update
};

}  // namespace engine
