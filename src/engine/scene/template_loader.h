#pragma once
// Templates: hand-written JSON trees of objects and components (the .prefab format, described in
// docs/content.md), loaded into inert object trees.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "engine/scene/scene_object.h"

namespace engine {

/// Supplies the asset a template names: `{"asset": path, "kind": kind}`. `type` is the class the
/// field holds. None means missing: the field stays empty and a warning is logged.
using AssetResolver = std::function<reflect::Ref<reflect::Object>(
    std::string_view path, std::string_view kind, const reflect::TypeInfo& type)>;

/// Builds the tree in no scene: no hooks run until a copy is instantiated. Throws base::Failure of
/// kind Parse naming the node and field when the text or a value does not fit.
reflect::Ref<SceneObject> load_template(std::string_view json, const AssetResolver& assets = {});
/// The same from text parsed already (off the main thread, say); `json` must outlive the call only.
reflect::Ref<SceneObject> load_parsed_template(const nlohmann::ordered_json& json,
                                               const AssetResolver& assets = {});

/// Reads a scene (the .vello format: `{"roots": [node, ...]}`, nodes as in a template). Pure, so it
/// may run on any thread. Throws base::Failure of kind Parse for bad JSON or a missing root list.
base::Json parse_scene(std::string_view json);
/// Builds a parsed scene's roots, in order, as inert trees in no scene; no hooks run. A reference
/// `{"ref": "Main/Camera"}` is the child "Camera" of the first root named "Main" that has one.
/// Throws base::Failure of kind Parse naming the node and field, as load_template does.
std::vector<reflect::Ref<SceneObject>> load_scene(const base::Json& scene, const AssetResolver& assets = {});

/// A data object (material, data asset): `{"type": class, "fields": {...}}`, `type` defaulting to
/// `base`; the class must derive from `base` and not be a component. Only asset references are
/// allowed. Throws base::Failure of kind Parse naming `file` and the field.
reflect::Ref<reflect::Object> load_object(std::string_view json, const reflect::TypeInfo& base,
                                          std::string_view file, const AssetResolver& assets = {});
reflect::Ref<reflect::Object> load_parsed_object(const nlohmann::ordered_json& json,
                                                 const reflect::TypeInfo& base, std::string_view file,
                                                 const AssetResolver& assets = {});

/// A registered component class by full name ("VUSK.UI.Image") or by its unique short name.
const reflect::TypeInfo* find_component_class(std::string_view name);

}  // namespace engine
