/*
 * Builds object trees and single objects from JSON. A tree is loaded in two passes: the first
 * creates the nodes, hierarchy and components and queues the component fields, the second writes
 * those fields, so a reference may name a node that appears later in the text. Templates and
 * scenes share this path and differ in how node references find their root. Malformed input fails
 * as a Parse error that names the node or file where it can, while a missing asset is only logged
 * and becomes null.
 */
#include "engine/scene/template_loader.h"

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log/log.h"
#include "engine/scene/json_stack.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/rect_transform.h"
#include "reflect/type.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

[[noreturn]] void bad(std::string_view node, std::string_view what) {
  base::fail(base::FailureKind::Parse, "template node '{}': {}", node, what);
}

// Null, which callers pass for an absent key, gives the whole fallback; two numbers take only z
// from it. With a fallback of (1, 1, 1), [2, 3] becomes (2, 3, 1).
glm::vec3 vec3_of(const Json& j, glm::vec3 fallback, std::string_view node) {
  if (j.is_null()) return fallback;
  if (!j.is_array() || j.size() < 2 || j.size() > 3)
    bad(node, "expected [x, y] or [x, y, z], got " + j.dump());
  return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : fallback.z};
}

// Writes fields in document order and stops at the first bad one, so the fields before it are
// already set when this fails. `node` is used only in messages; load_parsed_object() passes its
// file name there.
void set_object_fields(reflect::Object& target, const Json& fields, std::string_view node,
                       const JsonStack::Resolve& resolve) {
  const reflect::TypeInfo& type = target.type_info();
  if (!fields.is_object()) bad(node, "fields must be an object");
  for (const auto& [name, value] : fields.items()) {
    // Unknown names, read-only members and members that are neither fields nor properties are all
    // refused with the same message.
    const reflect::Member* m = type.find(name);
    if (!m || !m->writable() ||
        (m->kind != reflect::MemberKind::Field && m->kind != reflect::MemberKind::Property))
      bad(node, fmt::format("{} has no writable field '{}'", type.name(), name));
    JsonStack stack(resolve);
    stack.push(value);
    try {
      // A conversion failure from the setter is raised again with the class and field in front, as
      // in "Class.field: reason", so the message points to the place in the document.
      m->set(m->setter, stack, &target, 1);
    } catch (const base::Failure& e) {
      bad(node, fmt::format("{}.{}: {}", type.name(), name, e.what()));
    }
  }
}

// A field write put off until all nodes exist. Both pointers are borrowed: the component belongs
// to the tree under construction, and the fields lie inside the parsed document, which must stay
// unchanged until set_fields() is done.
struct Pending {
  Component* component;
  const Json* fields;
  std::string node;
};

// The state of one load. Call build() for each root first and set_fields() once after the last,
// because references are looked up among the roots collected so far.
class Loader {
 public:
  Loader(const AssetResolver& assets, bool scene) : assets_(assets), scene_(scene) {}

  const std::vector<reflect::Ref<SceneObject>>& roots() const { return roots_; }

  // Creates a node and then, recursively, its children. `path` is the parent's path and serves
  // error messages: a root "A" is reported as "A", its child "B" as "A/B".
  reflect::Ref<SceneObject> build(const Json& node, Transform* parent, const std::string& path) {
    if (!node.is_object()) bad(path, "an object is expected");
    auto object = reflect::make<SceneObject>(node.value("name", std::string("GameObject")));
    if (!parent) roots_.push_back(object);
    const std::string here = path.empty() ? object->name() : path + "/" + object->name();
    if (parent) object->transform().SetParent(parent, false);
    object->SetActive(node.value("active", true));
    object->set_tag(node.value("tag", std::string("Untagged")));
    if (node.contains("layer")) {
      const Json& layer = node["layer"];
      // A layer may be given by name or by number. The one range check below covers both, so a
      // name lookup that yields an index out of range is reported as an unknown layer too.
      const int index =
          layer.is_string() ? LayerMask::NameToLayer(layer.get<std::string>()) : layer.get<int>();
      if (index < 0 || index >= LayerMask::kLayers) bad(here, "unknown layer " + layer.dump());
      object->set_layer(index);
    }
    place(*object, node, here);
    if (const auto it = node.find("components"); it != node.end()) {
      for (const Json& entry : *it) {
        const std::string name = entry.value("type", std::string());
        const reflect::TypeInfo* type = find_component_class(name);
        if (!type) bad(here, "no component class '" + name + "'");
        // The tree is in no scene while it loads, so adding a component wakes nothing and no hook
        // can see fields that are not yet set.
        auto component = object->AddComponent(*type);
        component->set_enabled(entry.value("enabled", true));
        if (const auto fields = entry.find("fields"); fields != entry.end())
          pending_.push_back({component.get(), &*fields, here});
      }
    }
    if (const auto it = node.find("children"); it != node.end()) {
      // Children come last and the transform is fetched anew, since "rect" or a component entry
      // may have upgraded it above.
      for (const Json& child : *it) build(child, &object->transform(), here);
    }
    return object;
  }

  // Runs after the whole tree is built. The resolver gets the path of the node that holds the
  // component, so a bad reference is reported where it is written.
  void set_fields() {
    for (const Pending& p : pending_) {
      set_object_fields(
          *p.component, *p.fields, p.node,
          [&](const Json& ref, const reflect::TypeInfo& wanted) { return resolve(ref, wanted, p.node); });
    }
  }

 private:
  static void place(SceneObject& object, const Json& node, const std::string& here) {
    Transform& t = object.transform();
    if (const auto it = node.find("transform"); it != node.end()) {
      const Json& j = *it;
      // Once "transform" is present, a missing position means zero and a missing scale means one;
      // a missing rotation leaves the current one alone.
      t.set_local_position(vec3_of(j.value("position", Json()), glm::vec3(0), here));
      if (j.contains("rotation")) {
        const Json& r = j["rotation"];
        // An object is read as a quaternion, whose glm constructor takes w first; anything else
        // must be an array of Euler angles.
        if (r.is_object()) {
          t.set_local_rotation(
              glm::quat(r.value("w", 1.f), r.value("x", 0.f), r.value("y", 0.f), r.value("z", 0.f)));
        } else {
          t.set_local_euler(vec3_of(r, glm::vec3(0), here));
        }
      }
      t.set_local_scale(vec3_of(j.value("scale", Json()), glm::vec3(1), here));
    }
    if (const auto it = node.find("rect"); it != node.end()) {
      RectTransform& r = t.upgrade();
      const Json& j = *it;
      // Reads through vec3_of() and drops z. The fallbacks below are the current values, so a key
      // missing from "rect" leaves its property unchanged.
      auto v2 = [&](const char* key, glm::vec2 fallback) {
        return glm::vec2(vec3_of(j.value(key, Json()), glm::vec3(fallback, 0), here));
      };
      r.set_anchor_min(v2("anchorMin", r.anchor_min()));
      r.set_anchor_max(v2("anchorMax", r.anchor_max()));
      r.set_pivot(v2("pivot", r.pivot()));
      r.set_size_delta(v2("sizeDelta", r.size_delta()));
      r.set_anchored_position3d(vec3_of(j.value("anchoredPosition", Json()), r.anchored_position3d(), here));
    }
  }

  // Turns a reference into a raw pointer to an asset, a node's object or one of its components. An
  // asset that cannot be found gives null, but a node or component that cannot be found fails the
  // load, since it should be in the same document.
  reflect::Object* resolve(const Json& ref, const reflect::TypeInfo& wanted, const std::string& node) {
    if (ref.contains("asset")) {
      const std::string path = ref["asset"].get<std::string>();
      // A mixer group is named by its mixer and its path there.
      const bool group = ref.contains("group");
      // For a group the resolver is asked for the whole mixer, and the group is then picked out of
      // it; without one, the kind defaults to the name of the class the field wants.
      const std::string kind = group ? "AudioMixer" : ref.value("kind", wanted.name());
      if (!assets_) bad(node, "no asset resolver for '" + path + "'");
      reflect::Ref<reflect::Object> asset =
          assets_(path, kind, group ? reflect::type_of<AudioMixer>() : wanted);
      if (asset && group) asset = asset.as<AudioMixer>()->group(ref["group"].get<std::string>());
      if (!asset) {
        Log::write(LogType::Warning, fmt::format("template node '{}': missing asset '{}'", node,
                                                 group ? path + " " + ref["group"].dump() : path));
        return nullptr;
      }
      // The caller gets only a raw pointer, so this reference keeps the asset alive until the
      // setter has run.
      held_.push_back(asset);
      return asset.get();
    }
    const std::string path = ref["ref"].get<std::string>();
    Transform* target = find_node(path);
    if (!target) bad(node, "no node '" + path + "' in the " + (scene_ ? "scene" : "template"));
    SceneObject& object = *target->object();
    // An explicit "component" decides the class. Without it, a field that wants a component gets
    // one of its own class, and any other field gets the object itself.
    const reflect::TypeInfo* component = &wanted;
    if (ref.contains("component")) {
      component = find_component_class(ref["component"].get<std::string>());
      if (!component) bad(node, "no component class in " + ref.dump());
    } else if (wanted.is_a(reflect::type_of<SceneObject>()) || !wanted.is_a(reflect::type_of<Component>())) {
      return &object;
    }
    const auto found = object.GetComponents(*component);
    // "index" tells apart several matching components on one object: 0, the default, is the first
    // and 1 the second.
    const size_t index = ref.value("index", size_t{0});
    if (index >= found.size()) bad(node, "no such component at " + ref.dump());
    return found[index].get();
  }

  // A template's paths start below its root; a scene's first name picks one of its roots.
  Transform* find_node(std::string_view path) const {
    if (!scene_) return roots_.front()->transform().Find(path);
    // For "UI/Panel/Icon" the root name is "UI" and the rest "Panel/Icon".
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Roots may share a name, so a failed lookup under one goes on to the next.
    for (const auto& root : roots_) {
      if (root->name() != first) continue;
      if (Transform* found = root->transform().Find(rest)) return found;
    }
    return nullptr;
  }

  // Held by reference: the resolver must outlive the loader.
  const AssetResolver& assets_;
  const bool scene_;
  std::vector<reflect::Ref<SceneObject>> roots_;
  std::vector<Pending> pending_;
  std::vector<reflect::Ref<reflect::Object>> held_;
};

}  // namespace

// Tries the registry's own lookup first, then compares short names over all types. Returns null
// for an unknown name, for a short name that two classes share, and for a class that is not a
// component.
const reflect::TypeInfo* find_component_class(std::string_view name) {
  const reflect::Registry& registry = reflect::Registry::get();
  const reflect::TypeInfo* found = registry.find(name);
  if (!found) {
    for (const reflect::TypeInfo* t : registry.types()) {
      if (t->name() != name) continue;
      if (found) return nullptr;  // ambiguous: the full name is needed
      found = t;
    }
  }
  return found && found->is_a(reflect::type_of<Component>()) ? found : nullptr;
}

reflect::Ref<SceneObject> load_template(std::string_view text, const AssetResolver& assets) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    base::fail(base::FailureKind::Parse, "template: {}", e.what());
  }
  return load_parsed_template(json, assets);
}

reflect::Ref<SceneObject> load_parsed_template(const Json& json, const AssetResolver& assets) {
  Loader loader(assets, false);
  reflect::Ref<SceneObject> root;
  // Both passes stay inside the try, because reading a value of the wrong JSON type can throw in
  // either of them.
  try {
    root = loader.build(json, nullptr, "");
    loader.set_fields();
  } catch (const nlohmann::json::exception& e) {
    base::fail(base::FailureKind::Parse, "template: {}", e.what());
  }
  return root;
}

// Checks only the outer shape, an object with a "roots" array; the nodes themselves are checked
// when load_scene() builds them.
base::Json parse_scene(std::string_view text) {
  base::Json json = base::parse_json(text);
  if (!json.is_object()) base::fail(base::FailureKind::Parse, "scene: an object is expected");
  const auto roots = json.find("roots");
  if (roots == json.end() || !roots->is_array())
    base::fail(base::FailureKind::Parse, "scene: \"roots\" must be a list of nodes");
  return json;
}

std::vector<reflect::Ref<SceneObject>> load_scene(const base::Json& scene, const AssetResolver& assets) {
  Loader loader(assets, true);
  try {
    // All roots are built before any field is set, so a component under one root can refer to a
    // node under a later one.
    for (const Json& node : scene.at("roots")) loader.build(node, nullptr, "");
    loader.set_fields();
  } catch (const nlohmann::json::exception& e) {
    base::fail(base::FailureKind::Parse, "scene: {}", e.what());
  }
  return loader.roots();
}

reflect::Ref<reflect::Object> load_object(std::string_view text, const reflect::TypeInfo& base,
                                          std::string_view file, const AssetResolver& assets) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    base::fail(base::FailureKind::Parse, "'{}': {}", file, e.what());
  }
  return load_parsed_object(json, base, file, assets);
}

// Creates one object that is not part of a tree. "type" is optional and defaults to `base`; a
// named class must derive from `base`, and components are refused even if `base` would admit them.
// Without "fields" the object is returned as created.
reflect::Ref<reflect::Object> load_parsed_object(const Json& json, const reflect::TypeInfo& base,
                                                 std::string_view file, const AssetResolver& assets) {
  const reflect::Registry& registry = reflect::Registry::get();  // class ancestry is known from here on
  try {
    if (!json.is_object()) bad(file, "an object is expected");
    const reflect::TypeInfo* type = &base;
    if (const auto it = json.find("type"); it != json.end()) {
      const std::string name = it->get<std::string>();
      type = registry.find(name);
      if (!type) {
        for (const reflect::TypeInfo* t : registry.types())
          if (t->name() == name) type = type ? nullptr : t;
      }
      if (!type) bad(file, "no class '" + name + "'");
    }
    if (!type->is_a(base) || type->is_a(reflect::type_of<Component>()))
      bad(file, fmt::format("{} is not a {}", type->full_name(), base.full_name()));
    reflect::Ref<reflect::Object> object = type->create();
    if (!object) bad(file, fmt::format("{} cannot be created", type->full_name()));
    // Keeps resolved assets alive while the fields are set, as the resolver below hands out raw
    // pointers.
    std::vector<reflect::Ref<reflect::Object>> held;
    const auto resolve = [&](const Json& ref, const reflect::TypeInfo& wanted) -> reflect::Object* {
      // There is no node tree to search here, so a node reference is an error.
      if (!ref.contains("asset")) bad(file, "only assets can be referred to here: " + ref.dump());
      const std::string path = ref["asset"].get<std::string>();
      if (!assets) bad(file, "no asset resolver for '" + path + "'");
      reflect::Ref<reflect::Object> asset = assets(path, ref.value("kind", wanted.name()), wanted);
      if (!asset) {
        Log::write(LogType::Warning, fmt::format("'{}': missing asset '{}'", file, path));
        return nullptr;
      }
      held.push_back(asset);
      return asset.get();
    };
    if (const auto it = json.find("fields"); it != json.end()) set_object_fields(*object, *it, file, resolve);
    return object;
  } catch (const nlohmann::json::exception& e) {
    base::fail(base::FailureKind::Parse, "'{}': {}", file, e.what());
  }
}

}  // namespace engine
