// The ".controller" file: parameters, then layers of states and their transitions.
#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip_timing.h"
#include "engine/animation/json_fields.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/log/log.h"
#include "reflect/registry.h"

namespace engine {

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Looks the name up in the registry first, then compares it with the name of each registered type.
// Null covers several cases: nothing found, two types sharing the name, a type that isn't a
// StateMachineBehaviour, or one that can't be created. The caller turns them all into one error.
const reflect::TypeInfo* behaviour_class(std::string_view name) {
  const reflect::Registry& registry = reflect::Registry::get();
  const reflect::TypeInfo* found = registry.find(name);
  if (!found) {
    for (const reflect::TypeInfo* t : registry.types()) {
      if (t->name() != name) continue;
      if (found) return nullptr;  // ambiguous: the full name is needed
      found = t;
    }
  }
  return found && found->is_a(reflect::type_of<StateMachineBehaviour>()) && found->creatable() ? found
                                                                                               : nullptr;
}

// Fills a controller in place from the file's root view. parameters() has to run before layers(),
// because conditions are stored as indices into the parameter list and a name not yet there is
// refused.
class Reader {
 public:
  Reader(RuntimeAnimatorController& c, const AssetResolver& assets, std::string_view file)
      : c_(c), assets_(assets), file_(file) {}

  void parameters(const JsonFields& root) {
    root.each("parameters", [&](const JsonFields& p) {
      AnimatorParameter& param = c_.parameters.emplace_back();
      param.name = p.text("name");
      param.nameHash = animator_hash(param.name);
      param.type = p.enumerated("type", Type::Float);
      // The new entry is already in the list, so looking up its name must give the last index. If
      // the third parameter repeats the first one's name, the lookup gives 0 rather than 2 and the
      // file is refused.
      if (c_.parameter(param.name) != static_cast<int>(c_.parameters.size()) - 1)
        p.at("name").bad("named twice");
      switch (param.type) {
        case Type::Float:
          param.defaultFloat = p.number("default", 0);
          break;
        case Type::Int:
          param.defaultInt = static_cast<int32_t>(p.integer("default", 0));
          break;
        case Type::Bool:
          param.defaultBool = p.flag("default", false);
          break;
        case Type::Trigger:
          // Only an explicit default is refused; has() treats a null as absent.
          if (p.has("default")) p.at("default").bad("a trigger has no default");
      }
      p.only({"name", "type", "default"});
    });
  }

  void layers(const JsonFields& root) {
    root.each("layers", [&](const JsonFields& l) {
      AnimatorLayer& layer = c_.layers.emplace_back();
      layer.name = l.text("name");
      // The layer has already been appended, so a size of 1 means the first one: it defaults to
      // full weight, later ones to 0.
      layer.defaultWeight = l.number("weight", c_.layers.size() == 1 ? 1 : 0);
      // States first, so that transitions may name any of them.
      l.each("states", [&](const JsonFields& s) { state(layer, s); });
      // each() passes over a missing list silently, so this catches both an absent and an empty
      // one. It also makes the default state index 0 valid.
      if (layer.states.empty()) l.at("states").bad("a layer needs a state");
      // The second pass visits the same list in the same order, and the first pass appended one
      // state per item, so i stays in step with layer.states.
      size_t i = 0;
      l.each("states", [&](const JsonFields& s) {
        s.each("transitions", [&](const JsonFields& t) {
          layer.states[i].transitions.push_back(transition(layer, t, false));
        });
        ++i;
      });
      l.each("anyState", [&](const JsonFields& t) { layer.anyState.push_back(transition(layer, t, true)); });
      if (l.has("defaultState")) {
        // Without this field the first state, index 0, is the default.
        layer.defaultState = layer.find(l.text("defaultState"));
        if (layer.defaultState < 0) l.at("defaultState").bad("no state '" + l.text("defaultState") + "'");
      }
      l.only({"name", "weight", "defaultState", "states", "anyState"});
    });
    if (c_.layers.empty()) root.at("layers").bad("a controller needs a layer");
  }

 private:
  // Appends one state and fills everything but its transitions, which layers() adds once all the
  // layer's states exist.
  void state(AnimatorLayer& layer, const JsonFields& s) {
    AnimatorStateData& state = layer.states.emplace_back();
    state.name = s.text("name");
    // Same check as for parameters: the state is already appended, so its name must resolve to the
    // last index.
    if (layer.find(state.name) != static_cast<int>(layer.states.size()) - 1) s.at("name").bad("named twice");
    state.nameHash = animator_hash(state.name);
    state.fullPathHash = animator_hash(layer.name + "." + state.name);
    state.speed = s.number("speed", 1);
    if (s.has("clip")) {
      const std::string path = s.text("clip");
      // With no resolver the clip stays null and nothing is logged. With one, a clip that can't be
      // had only causes a warning and loading goes on, unlike a malformed field, which stops it.
      if (assets_)
        state.clip = assets_(path, "AnimationClip", reflect::type_of<AnimationClip>()).as<AnimationClip>();
      if (!state.clip && assets_)
        Log::write(LogType::Warning,
                   fmt::format("animator controller: state '{}' misses clip '{}'", state.name, path));
    }
    // Must follow the clip lookup, since the default comes from the clip: Loop and PingPong give
    // true, other modes or no clip give false. An explicit "loop" wins either way.
    state.loop = s.flag("loop", state.clip && repeats(state.clip->wrapMode));
    if (s.has("behaviours")) {
      const auto& list = s.field("behaviours");
      if (!list.is_array())
        s.at("behaviours").bad("a list of class names or {\"type\", \"fields\"} is expected");
      for (const auto& item : list) {
        // A class name, or a class with the values of its fields.
        const auto& name = item.is_object() && item.contains("type") ? item.at("type") : item;
        // An object without a "type" is itself taken as the name; not being a string, it gives
        // null and is reported below.
        const reflect::TypeInfo* type = name.is_string() ? behaviour_class(name.get<std::string>()) : nullptr;
        if (!type) s.at("behaviours").bad(name.dump() + " is not a registered state behaviour class");
        state.behaviours.push_back(type);
        // Pushed together with the type above, so that both lists share an index. A plain class
        // name gets a null entry, keeping later entries aligned.
        state.behaviourFields.push_back(
            item.is_object()
                ? load_parsed_object(item, reflect::type_of<StateMachineBehaviour>(), file_, assets_)
                : reflect::Ref<reflect::Object>());
      }
    }
    // "transitions" is accepted here although it is read later, by the second pass in layers().
    s.only({"name", "clip", "speed", "loop", "behaviours", "transitions"});
  }

  // Resolves the target and parameter names to indices, so all states of the layer and all
  // parameters must be loaded. `any_state` only decides whether "canTransitionToSelf" is an
  // accepted field.
  AnimatorTransition transition(const AnimatorLayer& layer, const JsonFields& t, bool any_state) {
    AnimatorTransition out;
    out.to = layer.find(t.text("to"));
    if (out.to < 0) t.at("to").bad("no state '" + t.text("to") + "'");
    // Writing "exitTime" alone switches the exit time on; an explicit "hasExitTime": false still
    // turns it off.
    out.hasExitTime = t.flag("hasExitTime", t.has("exitTime"));
    out.exitTime = t.number("exitTime", 1);
    out.duration = t.number("duration", 0);
    out.fixedDuration = t.flag("fixedDuration", true);
    out.offset = t.number("offset", 0);
    out.canTransitionToSelf = t.flag("canTransitionToSelf", true);
    t.each("conditions", [&](const JsonFields& c) {
      AnimatorCondition& cond = out.conditions.emplace_back();
      cond.parameter = c_.parameter(c.text("parameter"));
      if (cond.parameter < 0) c.at("parameter").bad("no parameter '" + c.text("parameter") + "'");
      const Type type = c_.parameters[static_cast<size_t>(cond.parameter)].type;
      const bool flag = type == Type::Bool || type == Type::Trigger;
      // The default depends on the parameter: a Bool or Trigger is tested for being set, a number
      // for being greater than the threshold.
      cond.mode = c.enumerated("mode", flag ? Mode::If : Mode::Greater);
      const bool flag_mode = cond.mode == Mode::If || cond.mode == Mode::IfNot;
      // Flags take If and IfNot, except that a Trigger takes only If. Numbers take the
      // comparisons, but Equals and NotEqual are for Int alone: Equals on an Int passes, on a
      // Float it is refused.
      const bool fits = flag ? flag_mode && !(type == Type::Trigger && cond.mode == Mode::IfNot)
                             : !flag_mode && (type == Type::Int ||
                                              (cond.mode != Mode::Equals && cond.mode != Mode::NotEqual));
      if (!fits) c.at("mode").bad("does not suit the parameter's type");
      cond.threshold = c.number("threshold", 0);
      c.only({"parameter", "mode", "threshold"});
    });
    // With neither, nothing would determine when the transition is taken.
    if (!out.hasExitTime && out.conditions.empty()) t.bad("a transition needs a condition or an exit time");
    if (any_state) {
      t.only({"to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset",
              "canTransitionToSelf"});
    } else {
      t.only({"to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset"});
    }
    return out;
  }

  // The references and the file name are borrowed from the loading call, so a Reader must not
  // outlive it.
  RuntimeAnimatorController& c_;
  const AssetResolver& assets_;
  std::string_view file_;
};

}  // namespace

reflect::Ref<RuntimeAnimatorController> load_animator_controller(const nlohmann::ordered_json& json,
                                                                 std::string_view file,
                                                                 const AssetResolver& assets) {
  reflect::Registry::get();  // enumerations and classes are described from here on
  const JsonFields root(json, file);
  auto controller = reflect::make<RuntimeAnimatorController>();
  controller->name = root.text("name", std::filesystem::path(file).stem().string());
  Reader reader(*controller, assets, file);
  reader.parameters(root);
  reader.layers(root);
  root.only({"name", "parameters", "layers"});
  return controller;
}

reflect::Ref<RuntimeAnimatorController> load_animator_controller(std::string_view text, std::string_view file,
                                                                 const AssetResolver& assets) {
  return load_animator_controller(parse_asset_json(text, file), file, assets);
}

}  // namespace engine
