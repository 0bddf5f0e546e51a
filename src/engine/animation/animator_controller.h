#pragma once
// The state machine an Animator runs: parameters, layers of states with clips, and transitions.
// Loaded from hand-written ".controller" files (docs/content.md); shared by every animator using it.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/template_loader.h"

namespace engine {

enum class AnimatorControllerParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode : int32_t {
  If = 1,
  IfNot = 2,
  Greater = 3,
  Less = 4,
  Equals = 6,
  NotEqual = 7
};

/// The hash that names states and parameters in calls by id; the same text always gives the same
/// number, in every process.
int32_t animator_hash(std::string_view name);

struct AnimatorParameter {
  std::string name;
  int32_t nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int32_t defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  int parameter = 0;  ///< index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int to = 0;  ///< state index in the layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  ///< share of the source state's length
  float duration = 0;
  bool fixedDuration = true;        ///< `duration` in seconds, else a share of the source state's length
  float offset = 0;                 ///< where the target starts, a share of its length
  bool canTransitionToSelf = true;  ///< any-state transitions only
};

struct AnimatorStateData {
  std::string name;
  int32_t nameHash = 0;      ///< of the name
  int32_t fullPathHash = 0;  ///< of "Layer.State"
  reflect::Ref<AnimationClip> clip;
  float speed = 1;
  std::vector<const reflect::TypeInfo*> behaviours;  ///< StateMachineBehaviour classes
  /// Per behaviour, the field values each animator's instance starts from; none for the defaults.
  std::vector<reflect::Ref<reflect::Object>> behaviourFields;
  std::vector<AnimatorTransition> transitions;
  /// A looping state repeats its clip; from the clip's wrap mode unless the file says.
  bool loop = false;
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;
  int defaultState = 0;
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorTransition> anyState;
  /// The state of `name` (short or "Layer.State") or of that hash; -1 when none.
  int find(std::string_view name) const;
  int find(int32_t hash) const;
};

class RuntimeAnimatorController : public reflect::Object {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  /// Every clip of every state, each once, in order.
  std::vector<reflect::Ref<AnimationClip>> animationClips() const;
  int parameter(std::string_view name) const;
  int parameter(int32_t hash) const;
};

/// Reads a ".controller" file; clips are asked of `assets` by path (kind "AnimationClip"). Throws
/// base::Failure of kind Parse naming `file` and the field at fault.
reflect::Ref<RuntimeAnimatorController> load_animator_controller(const nlohmann::ordered_json& json,
                                                                 std::string_view file,
                                                                 const AssetResolver& assets = {});
reflect::Ref<RuntimeAnimatorController> load_animator_controller(std::string_view text, std::string_view file,
                                                                 const AssetResolver& assets = {});

}  // namespace engine
