/*
 * Plays a controller's layers as state machines and blends the resulting clips into one pose. The
 * animation stage calls Update each frame while the component is enabled. It steps every layer,
 * which moves times, picks transitions and tells state behaviours, then writes the pose, and fires
 * clip events last. Play and the cross-fades only change a layer's run; the next Update shows the
 * result. Hooks are free to swap the controller mid-update, so code that calls them compares
 * epoch_ afterwards and stops before touching the rebuilt layers.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_stage.h"
#include "engine/log/log.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"

namespace engine {

using Type = AnimatorControllerParameterType;

// Compares hashes, not text, so both the short name and the full path match without the strings
// being stored.
bool AnimatorStateInfo::IsName(const std::string& name) const {
  const int32_t hash = animator_hash(name);
  return hash == shortNameHash || hash == fullPathHash;
}

Animator::Animator() = default;
Animator::~Animator() = default;

// Builds even when the same controller is set again, so assigning it is a full restart; ensure()
// builds only on a difference.
void Animator::set_runtimeAnimatorController(const reflect::Ref<RuntimeAnimatorController>& controller) {
  controller_ = controller;
  build();
}

void Animator::ensure() {
  if (controller_ != built_) build();
}

void Animator::build() {
  // Set before Rebind runs: Rebind calls ensure(), which would build again without end while the
  // two still differed.
  built_ = controller_;
  // Raised before the layers are cleared, so that a hook's caller further up the stack sees that
  // its references into them are dead.
  ++epoch_;
  layers_.clear();
  values_.clear();
  if (built_) {
    layers_.resize(built_->layers.size());
    for (size_t l = 0; l < layers_.size(); ++l) {
      const AnimatorLayer& data = built_->layers[l];
      auto& per_state = layers_[l].behaviours;
      per_state.resize(data.states.size());
      for (size_t s = 0; s < data.states.size(); ++s) {
        const AnimatorStateData& state = data.states[s];
        for (size_t b = 0; b < state.behaviours.size(); ++b) {
          // Each animator makes its own behaviour objects, so their fields are not shared between
          // animators that run the same controller.
          auto behaviour = state.behaviours[b]->create().as<StateMachineBehaviour>();
          // The field list may be shorter than the behaviour list or hold nulls; such a behaviour
          // keeps the values it was created with.
          if (b < state.behaviourFields.size() && state.behaviourFields[b])
            copy_fields(*state.behaviourFields[b], *behaviour, [](reflect::Object* o) { return o; });
          per_state[s].push_back(std::move(behaviour));
        }
      }
    }
  }
  Rebind();
}

// Restarts the states but leaves parameter values alone, which is why OnEnable can use it without
// losing what scripts have set. Exits still waiting are dropped untold.
void Animator::reset() {
  for (size_t l = 0; l < layers_.size(); ++l) {
    LayerRun& run = layers_[l];
    const AnimatorLayer& data = layer_data(l);
    run.current = {data.defaultState, 0, true};
    run.next = {};
    run.fading = false;
    run.faded = run.fade_length = 0;
    // The first layer starts at full weight whatever its data says; the others take their default.
    run.weight = l == 0 ? 1 : data.defaultWeight;
    // Enter is left to the next step, so no behaviour code runs from inside a reset.
    run.enter_pending = true;
    run.exits_pending.clear();
  }
}

void Animator::Rebind() {
  ensure();
  reset();
  // Refilled in the order of the controller's parameters: an index into one list is used for the
  // other throughout.
  values_.clear();
  if (built_) {
    for (const AnimatorParameter& p : built_->parameters) {
      ParameterValue v{};
      switch (p.type) {
        case Type::Float:
          v.f = p.defaultFloat;
          break;
        case Type::Int:
          v.i = p.defaultInt;
          break;
        case Type::Bool:
          v.b = p.defaultBool;
          break;
        case Type::Trigger:
          v.b = false;
      }
      values_.push_back(v);
    }
  }
  pose_.rebind();
}

// Needs a built controller and a valid index; public calls that take a layer number go through
// check_layer first.
const AnimatorLayer& Animator::layer_data(size_t layer) const { return built_->layers[layer]; }

size_t Animator::check_layer(int32_t layer) const {
  // With no controller the count is 0, so any index is rejected here.
  if (layer < 0 || layer >= layerCount())
    base::fail(base::FailureKind::IndexOutOfRange, "animator layer {} of {}", layer, layerCount());
  return static_cast<size_t>(layer);
}

// Parameters.

int Animator::parameter(const std::string& name, Type type, const char* call) const {
  // A wrong type counts as unknown: SetFloat on an Int parameter logs the warning and changes
  // nothing. The type check also keeps accessors to the union member that belongs to the
  // parameter.
  const int index = built_ ? built_->parameter(name) : -1;
  if (index < 0 || built_->parameters[static_cast<size_t>(index)].type != type) {
    Log::write(LogType::Warning, fmt::format("Animator.{} on '{}': no such parameter '{}'", call,
                                             object() ? object()->name() : "", name));
    return -1;
  }
  return index;
}

// The same lookup by hash, but a miss is silent.
int Animator::parameter_by_id(int32_t id, Type type) const {
  const int index = built_ ? built_->parameter(id) : -1;
  return index >= 0 && built_->parameters[static_cast<size_t>(index)].type == type ? index : -1;
}

// Generates a setter and a getter, each by name and by id. On a miss the setters do nothing and
// the getters return zero or false.
#define VUSK_ANIMATOR_PARAMETER(Name, CType, Kind, member)                                                 \
  void Animator::Set##Name(const std::string& name, CType value) {                                         \
    if (const int i = parameter(name, Type::Kind, "Set" #Name); i >= 0) values_[size_t(i)].member = value; \
  }                                                                                                        \
  void Animator::Set##Name##ById(int32_t id, CType value) {                                                \
    if (const int i = parameter_by_id(id, Type::Kind); i >= 0) values_[size_t(i)].member = value;          \
  }                                                                                                        \
  CType Animator::Get##Name(const std::string& name) const {                                               \
    const int i = parameter(name, Type::Kind, "Get" #Name);                                                \
    return i >= 0 ? values_[size_t(i)].member : CType{};                                                   \
  }                                                                                                        \
  CType Animator::Get##Name##ById(int32_t id) const {                                                      \
    const int i = parameter_by_id(id, Type::Kind);                                                         \
    return i >= 0 ? values_[size_t(i)].member : CType{};                                                   \
  }
// Kind is the parameter type that must match and member the union field: this line gives SetFloat,
// SetFloatById, GetFloat and GetFloatById on `f`.
VUSK_ANIMATOR_PARAMETER(Float, float, Float, f)
VUSK_ANIMATOR_PARAMETER(Integer, int32_t, Int, i)
VUSK_ANIMATOR_PARAMETER(Bool, bool, Bool, b)
#undef VUSK_ANIMATOR_PARAMETER

void Animator::SetTrigger(const std::string& name) {
  // A trigger lives in the same `b` as a Bool but has its own type, so SetBool does not reach it.
  if (const int i = parameter(name, Type::Trigger, "SetTrigger"); i >= 0) values_[size_t(i)].b = true;
}
void Animator::SetTriggerById(int32_t id) {
  if (const int i = parameter_by_id(id, Type::Trigger); i >= 0) values_[size_t(i)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (const int i = parameter(name, Type::Trigger, "ResetTrigger"); i >= 0) values_[size_t(i)].b = false;
}
void Animator::ResetTriggerById(int32_t id) {
  if (const int i = parameter_by_id(id, Type::Trigger); i >= 0) values_[size_t(i)].b = false;
}

// Layers and states.

int32_t Animator::layerCount() const { return built_ ? static_cast<int32_t>(built_->layers.size()) : 0; }

int32_t Animator::GetLayerIndex(const std::string& name) const {
  for (int32_t i = 0; i < layerCount(); ++i) {
    if (layer_data(static_cast<size_t>(i)).name == name) return i;
  }
  return -1;
}

// These three have no early return for a missing controller, unlike the state queries below;
// check_layer rejects the index instead.
std::string Animator::GetLayerName(int32_t layer) const { return layer_data(check_layer(layer)).name; }
float Animator::GetLayerWeight(int32_t layer) const { return layers_[check_layer(layer)].weight; }
void Animator::SetLayerWeight(int32_t layer, float weight) {
  layers_[check_layer(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

// Always above zero, so callers can divide by it. A state with no clip, or a clip of no length,
// counts as one second.
float Animator::state_length(size_t layer, int state) const {
  const AnimatorStateData& s = layer_data(layer).states[static_cast<size_t>(state)];
  return s.clip && s.clip->length() > 0 ? s.clip->length() : 1;
}

AnimatorStateInfo Animator::info(size_t layer, const Playing& p) const {
  AnimatorStateInfo out;
  // No state gives the default info, with zero hashes and zero length.
  if (p.state < 0) return out;
  const AnimatorStateData& s = layer_data(layer).states[static_cast<size_t>(p.state)];
  out.fullPathHash = s.fullPathHash;
  out.shortNameHash = s.nameHash;
  out.length = state_length(layer, p.state);
  // Not wrapped: 3 seconds into a 2-second clip is 1.5, the middle of the second cycle.
  out.normalizedTime = p.time / out.length;
  out.speed = s.speed;
  out.speedMultiplier = speed;
  out.loop = s.loop;
  return out;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
  if (!built_) return {};
  const size_t l = check_layer(layer);
  return info(l, layers_[l].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layer) const {
  if (!built_) return {};
  const size_t l = check_layer(layer);
  // `next` means something only during a fade, hence the empty answer otherwise.
  return layers_[l].fading ? info(l, layers_[l].next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int32_t layer) const { return built_ && layers_[check_layer(layer)].fading; }

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int32_t layer) const {
  if (!built_) return {};
  const size_t l = check_layer(layer);
  const LayerRun& run = layers_[l];
  const auto& clip = layer_data(l).states[static_cast<size_t>(run.current.state)].clip;
  if (!clip) return {};
  // The share within the fade, without the layer's weight: 0.25 s into a 1 s fade the current clip
  // has 0.75 and the next one 0.25. The division is sound because a fade only starts with a length
  // above zero.
  return {{clip, run.fading ? 1 - run.faded / run.fade_length : 1}};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int32_t layer) const {
  if (!built_) return {};
  const size_t l = check_layer(layer);
  const LayerRun& run = layers_[l];
  if (!run.fading) return {};
  const auto& clip = layer_data(l).states[static_cast<size_t>(run.next.state)].clip;
  if (!clip) return {};
  return {{clip, run.faded / run.fade_length}};
}

// Switching states.

void Animator::switch_to(size_t layer, int state, float normalized_time, float fade_seconds) {
  LayerRun& run = layers_[layer];
  const float length = state_length(layer, state);
  // A fade keeps the current state running and replaces only the target. Time arguments are
  // normalised, so 0.5 of a 2-second state starts it at 1 s.
  if (fade_seconds > 0) {
    if (run.fading) run.exits_pending.push_back(run.next.state);  // the old target never finishes
    run.next = {state, normalized_time == kKeep ? 0 : normalized_time * length, true};
    run.fading = true;
    run.faded = 0;
    run.fade_length = fade_seconds;
    // The target is entered at once, not at the next step. This comes last because a hook may
    // rebuild the layers, after which `run` no longer refers to anything.
    tell(layer, state, run.next, Hook::Enter);
    return;
  }
  // Already playing and not fading: at most the time moves, and neither Exit nor Enter is told.
  // During a fade the same state is restarted in full by the code below.
  if (state == run.current.state && !run.fading) {
    if (normalized_time != kKeep) run.current.time = normalized_time * length;
    return;
  }
  // A state whose Enter was never told gets no Exit either: Play A, then Play B before the next
  // update, tells only B's Enter.
  if (!run.enter_pending) run.exits_pending.push_back(run.current.state);
  if (run.fading) run.exits_pending.push_back(run.next.state);
  run.current = {state, normalized_time == kKeep ? 0 : normalized_time * length, true};
  run.next = {};
  run.fading = false;
  run.enter_pending = true;
}

void Animator::resolve_play(int32_t layer, int found_in, int state, const char* call, std::string_view name,
                            float normalized_time, float fade_seconds) {
  if (state < 0 || found_in < 0) {
    // Calls by hash pass an empty name, which keeps their misses silent.
    if (!name.empty())
      Log::write(LogType::Warning, fmt::format("Animator.{} on '{}': no state '{}' in layer {}", call,
                                               object() ? object()->name() : "", name, layer));
    return;
  }
  switch_to(static_cast<size_t>(found_in), state, normalized_time, fade_seconds);
}

namespace {
/// The layer and state that a name or hash picks: the given layer, or the first that has it.
template <class Key>
std::pair<int, int> locate(const RuntimeAnimatorController* c, int32_t layer, const Key& key) {
  if (!c) return {-1, -1};
  if (layer >= 0) {
    if (layer >= static_cast<int32_t>(c->layers.size()))
      base::fail(base::FailureKind::IndexOutOfRange, "animator layer {} of {}", layer, c->layers.size());
    // A valid layer without the state gives the layer and -1, so both halves of the pair must be
    // checked.
    return {layer, c->layers[static_cast<size_t>(layer)].find(key)};
  }
  for (size_t l = 0; l < c->layers.size(); ++l) {
    if (const int s = c->layers[l].find(key); s >= 0) return {static_cast<int>(l), s};
  }
  return {-1, -1};
}
}  // namespace

void Animator::Play(const std::string& state, int32_t layer, float normalized_time) {
  // Run first, so that the lookup and the layers belong to the controller now set.
  ensure();
  const auto [l, s] = locate(built_.get(), layer, std::string_view(state));
  resolve_play(layer, l, s, "Play", state, normalized_time, 0);
}

void Animator::PlayById(int32_t hash, int32_t layer, float normalized_time) {
  ensure();
  const auto [l, s] = locate(built_.get(), layer, hash);
  resolve_play(layer, l, s, "Play", {}, normalized_time, 0);
}

void Animator::CrossFade(const std::string& state, float normalized_duration, int32_t layer,
                         float normalized_time) {
  ensure();
  const auto [l, s] = locate(built_.get(), layer, std::string_view(state));
  // A quarter of a 2-second current state is 0.5 s. A duration of 0 becomes an immediate switch in
  // switch_to.
  const float seconds =
      l >= 0 ? normalized_duration * state_length(size_t(l), layers_[size_t(l)].current.state) : 0;
  resolve_play(layer, l, s, "CrossFade", state, normalized_time, seconds);
}

void Animator::CrossFadeInFixedTime(const std::string& state, float seconds, int32_t layer,
                                    float fixed_time) {
  ensure();
  const auto [l, s] = locate(built_.get(), layer, std::string_view(state));
  // Turned into a share here because switch_to multiplies by the same length again: 0.5 s of a
  // 2-second state is 0.25, then 0.5 s. kKeep is an infinity and survives the division.
  const float normalized = l >= 0 && s >= 0 ? fixed_time / state_length(size_t(l), s) : 0;
  resolve_play(layer, l, s, "CrossFadeInFixedTime", state, normalized, seconds);
}

// Running.

bool Animator::conditions_met(const AnimatorTransition& t) const {
  // All conditions must hold; an empty list passes, which leaves the exit time, if there is one,
  // to decide alone.
  for (const AnimatorCondition& c : t.conditions) {
    const ParameterValue v = values_[static_cast<size_t>(c.parameter)];
    const Type type = built_->parameters[static_cast<size_t>(c.parameter)].type;
    const float number = type == Type::Int ? static_cast<float>(v.i) : v.f;
    bool met = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        // Triggers are read like Bools. Testing does not clear them, so a transition that is not
        // taken leaves its trigger set.
        met = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        met = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        met = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        met = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // The threshold is cut to a whole number before comparing: 2.7 is compared as 2.
        met = v.i == static_cast<int32_t>(c.threshold);
        break;
      case AnimatorConditionMode::NotEqual:
        met = v.i != static_cast<int32_t>(c.threshold);
        break;
    }
    if (!met) return false;
  }
  return true;
}

// Clears the triggers named by the transition being taken; Bools and numbers keep their values.
void Animator::consume_triggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    if (built_->parameters[static_cast<size_t>(c.parameter)].type == Type::Trigger)
      values_[static_cast<size_t>(c.parameter)].b = false;
  }
}

void Animator::tell(size_t layer, int state, const Playing& p, Hook hook) {
  if (state < 0) return;
  // Copied, since clearing the layers would otherwise destroy the list and perhaps the behaviours
  // while they are being called.
  const auto behaviours =
      layers_[layer].behaviours[static_cast<size_t>(state)];  // a hook may swap the controller
  if (behaviours.empty()) return;
  // `p` may point into the layers, so it is read once here, before any hook can rebuild them. All
  // behaviours get the same snapshot.
  const AnimatorStateInfo state_info = info(layer, p);
  const reflect::Ref<Animator> self(this);
  const auto layer_index = static_cast<int32_t>(layer);
  const uint64_t epoch = epoch_;
  for (const auto& b : behaviours) {
    // After a swap the remaining behaviours belong to the old controller and are not called.
    if (epoch_ != epoch) return;
    try {
      switch (hook) {
        case Hook::Enter:
          b->OnStateEnter(self, state_info, layer_index);
          break;
        case Hook::Update:
          b->OnStateUpdate(self, state_info, layer_index);
          break;
        case Hook::Exit:
          b->OnStateExit(self, state_info, layer_index);
          break;
      }
    } catch (const std::exception& e) {
      Log::write(LogType::Exception, fmt::format("state behaviour {}: {}", b->type_info().name(), e.what()));
    }
  }
}

void Animator::start_transition(size_t layer, const AnimatorTransition& t) {
  LayerRun& run = layers_[layer];
  // Without a fixed duration, the length is a share of the state being left: 0.25 of 2 s is 0.5 s.
  const float seconds = t.fixedDuration ? t.duration : t.duration * state_length(layer, run.current.state);
  // Before any hook is told, so that a trigger set again from Exit or Enter stays set for a later
  // transition.
  consume_triggers(t);
  if (seconds > 0) {
    switch_to(layer, t.to, t.offset, seconds);
    return;
  }
  // An instant change: the new state is in place before Exit is told, so a behaviour that queries
  // the animator there already finds it. Exit itself gets the old state's copy.
  const Playing old = run.current;
  run.current = {t.to, t.offset * state_length(layer, t.to), true};
  const uint64_t epoch = epoch_;
  tell(layer, old.state, old, Hook::Exit);
  if (epoch_ == epoch) tell(layer, t.to, layers_[layer].current, Hook::Enter);
}

namespace {
/// Whether the state's normalised time reached the exit time in this step: every cycle of a
/// looping state for an exit time below 1, else once it is reached.
bool exit_reached(float exit, float before, float now, bool loop) {
  // Each cycle counts once: with exit 0.75, a step from 1.6 to 1.8 goes from floor(0.85) = 0 to
  // floor(1.05) = 1 and passes. The last test keeps negative times from passing.
  if (loop && exit < 1) return std::floor(now - exit) > std::floor(before - exit) && now >= exit;
  // Stays true once reached, so a transition held back by its conditions can still go on a later
  // step.
  return now >= exit;
}
}  // namespace

void Animator::step_layer(size_t l, float seconds, std::vector<EventWindow>& windows) {
  const AnimatorLayer& data = layer_data(l);
  const uint64_t epoch = epoch_;
  const auto gone = [&] { return epoch_ != epoch; };
  // The list is taken out first, so a Play from one of these hooks queues its exits for the next
  // step and does not disturb this loop.
  for (const int state : std::exchange(layers_[l].exits_pending, {})) {
    // The time at which the state was left is not stored; Exit reports 0.
    tell(l, state, {state, 0, false}, Hook::Exit);
    if (gone()) return;
  }
  bool entered = false;
  if (layers_[l].enter_pending) {
    // Cleared before the hook, so that a Play inside Enter can set it again for the next step.
    layers_[l].enter_pending = false;
    entered = true;
    tell(l, layers_[l].current.state, layers_[l].current, Hook::Enter);
    if (gone()) return;
  }
  LayerRun& r = layers_[l];
  const auto advance = [&](Playing& p) {
    const AnimatorStateData& s = data.states[static_cast<size_t>(p.state)];
    const float from = p.time;
    // The animator's speed and the state's multiply; a negative product runs the state backwards.
    p.time += seconds * speed * s.speed;
    // Only recorded here. Update fires the events once the pose is written.
    if (s.clip)
      windows.push_back({s.clip, s.loop ? WrapMode::Loop : WrapMode::ClampForever, from, p.time, p.fresh});
    p.fresh = false;
    return from;
  };
  const float before = advance(r.current) / state_length(l, r.current.state);
  if (r.fading) {
    advance(r.next);
    // The absolute value lets a fade finish under a negative speed too. State speeds do not count
    // towards it.
    r.faded += std::fabs(seconds * speed);
    if (r.faded >= r.fade_length) {
      const Playing old = r.current;
      // The target becomes the current state with its time intact. Its Enter was told when the
      // fade began, so only the old state's Exit remains.
      r.current = r.next;
      r.next = {};
      r.fading = false;
      tell(l, old.state, old, Hook::Exit);
      if (gone()) return;
    }
  } else {
    const float now = r.current.time / state_length(l, r.current.state);
    const AnimatorStateData& current = data.states[static_cast<size_t>(r.current.state)];
    // Transitions are considered only outside a fade, and not in the step that ends one.
    const auto pick = [&](const AnimatorTransition& t, bool any) {
      if (any && !t.canTransitionToSelf && t.to == r.current.state) return false;
      if (t.hasExitTime && !exit_reached(t.exitTime, before, now, current.loop)) return false;
      return conditions_met(t);
    };
    const AnimatorTransition* chosen = nullptr;
    // Any-state transitions go before the state's own, and within each list the first that passes
    // wins.
    for (const auto& t : data.anyState) {
      if (!chosen && pick(t, true)) chosen = &t;
    }
    for (const auto& t : current.transitions) {
      if (!chosen && pick(t, false)) chosen = &t;
    }
    if (chosen) {
      start_transition(l, *chosen);
      // The step ends here without Update hooks; the hooks just told may also have replaced the
      // layer.
      return;
    }
  }
  // A state gets its first Update hook in the step after its Enter.
  if (entered) return;
  tell(l, r.current.state, r.current, Hook::Update);
  // gone() is tested first, because after a swap `r` must not be read.
  if (!gone() && r.fading) tell(l, r.next.state, r.next, Hook::Update);
}

void Animator::Update(float seconds) {
  ensure();
  if (!built_ || !object()) return;
  // A hook may drop the last outside reference; this keeps the animator alive until the end of the
  // call.
  const reflect::Ref<Animator> hold(this);
  const reflect::Ref<RuntimeAnimatorController> controller = built_;  // kept while hooks run
  const uint64_t epoch = epoch_;
  std::vector<EventWindow> windows;
  // A swap in one layer's hooks stops the loop, since the sizes and indices belong to the old
  // controller.
  for (size_t l = 0; l < layers_.size() && epoch_ == epoch; ++l) step_layer(l, seconds, windows);
  if (epoch_ != epoch) return;  // a behaviour swapped the controller: the new one starts over
  pose_.set_root(object());
  pose_.begin_frame();
  // From the last layer down to the first; testing before the decrement suits an unsigned index,
  // so two layers give 1, then 0.
  for (size_t l = layers_.size(); l-- > 0;) {
    const LayerRun& run = layers_[l];
    const AnimatorLayer& data = layer_data(l);
    pose_.begin_layer(run.weight);
    const float share = run.fading ? std::clamp(run.faded / run.fade_length, 0.f, 1.f) : 0;
    const auto add = [&](const Playing& p, float weight) {
      const AnimatorStateData& s = data.states[static_cast<size_t>(p.state)];
      // A state without a clip adds nothing to the pose, though its time and transitions still
      // run.
      if (!s.clip) return;
      pose_.add(*s.clip,
                clip_time(p.time, s.clip->length(), s.loop ? WrapMode::Loop : WrapMode::ClampForever),
                weight);
    };
    // A quarter of the way through a fade, the current state weighs 0.75 and the next 0.25.
    add(run.current, 1 - share);
    if (run.fading) add(run.next, share);
    pose_.end_layer();
  }
  pose_.apply();
  const reflect::Ref<SceneObject> target(object());
  for (const EventWindow& w : windows) {
    // Checked before each window, because an event handler may destroy the object.
    if (!target || target->destroyed()) break;
    fire_events(w, *target);
  }
}

void Animator::OnEnable() {
  ensure();
  // The lambda captures nothing, so it converts to the stage's plain function pointer. The cast
  // holds because the step is registered together with this very animator.
  AnimationStage::join(*this, [](Component& c, float seconds) { static_cast<Animator&>(c).Update(seconds); });
  if (!keepAnimatorStateOnDisable) reset();
}

// The layers stay as they are, and no Exit is told; whether they start over is decided at the next
// OnEnable.
void Animator::OnDisable() { AnimationStage::leave(*this); }

}  // namespace engine
