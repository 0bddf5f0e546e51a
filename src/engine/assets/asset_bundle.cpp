/*
 * Opens bundles, keeps the open ones in one process-wide list, and turns their entries into
 * objects on request. LoadAsset() goes through natural(), which caches objects and stops cycles,
 * and build(), which makes the object of the entry's own kind; as_kind() then picks from it what
 * the asked type wants. References met while building come back through resolve_reference(), which
 * may load from another open bundle. The cache and the set of running loads are keyed by
 * lower-case path, so paths are lowered before they get there.
 */
#include "engine/assets/asset_bundle.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>

#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/sprite_atlas.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log/log.h"
#include "engine/physics/physic_material.h"
#include "engine/render/model.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/template_loader.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/step/step_runner.h"
#include "engine/timeline/playable.h"
#include "reflect/builder.h"

namespace engine {

namespace {

using reflect::Ref;

// Kept in order of opening, which also decides which bundle answers when several hold the same
// path. The list owns a Ref to each, so a bundle stays open even if the caller drops the result of
// opening it.
std::vector<Ref<AssetBundle>>& open_bundles() {
  static std::vector<Ref<AssetBundle>> bundles;
  return bundles;
}

void error(std::string text) { Log::write(LogType::Error, std::move(text)); }

// Removes the folder and the last extension only: "assets/ui/hero.big.json" gives "hero.big".
std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Added to a texture's path, this gives the sprite made from it a cache key of its own beside the
// texture.
const std::string kSpriteSuffix = "#sprite";
constexpr std::string_view kShaderFolder = "assets/res/shader/";
constexpr std::string_view kShaderExtension = ".shader";

// A shader source asked for as a shader: named as the shader bundle names it (its path below the
// shader folder), else after the file. A source given earlier under that name, a patch's for
// instance, stays the one the shader is built from.
Ref<reflect::Object> shader_of(const std::string& path, const TextAsset& text) {
  // The path has to end in the shader extension, which as_kind() checks before calling.
  // "assets/res/shader/ui/glow.shader" gives "ui/glow", and "assets/fx/glow.shader" gives "glow".
  std::string name = path.substr(0, path.size() - kShaderExtension.size());
  if (name.starts_with(kShaderFolder))
    name.erase(0, kShaderFolder.size());
  else
    name = std::filesystem::path(name).filename().string();
  // Happens for a file in the shader folder that is called just ".shader": nothing is left to name
  // the shader by.
  if (name.empty()) return {};
  if (!Shader::added_source(name)) Shader::add_source(name, text.get_text());
  return Shader::Find(name);
}

/// A data object of a fixed class, named after its file unless the file names it.
template <class T>
Ref<T> load_named(const base::Json& json, const std::string& path, const AssetResolver& resolver) {
  auto object = load_parsed_object(json, reflect::type_of<T>(), path, resolver).template as<T>();
  if (object && object->name.empty()) object->name = stem(path);
  return object;
}

// The rectangle covers the full picture: a texture of 256 by 128 gives {0, 0, 256, 128}.
Ref<Sprite> whole_sprite(const Ref<Texture2D>& texture) {
  auto sprite = reflect::make<Sprite>();
  sprite->name = texture->name;
  sprite->texture = texture;
  sprite->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return sprite;
}

}  // namespace

// Names are unique among open bundles, so FindLoaded() has one answer at most. The check comes
// before the contents are moved away, because both it and the message read the name from them.
Ref<AssetBundle> AssetBundle::open(bundle_format::Contents contents) {
  if (FindLoaded(contents.name)) {
    error(fmt::format("AssetBundle '{}' cannot be opened: a bundle of that name is already open",
                      contents.name));
    return {};
  }
  auto bundle = reflect::make<AssetBundle>();
  bundle->contents_ = std::make_shared<const bundle_format::Contents>(std::move(contents));
  open_bundles().push_back(bundle);
  return bundle;
}

// A decoding failure ends here as a logged error and an empty Ref, so callers test the result and
// don't catch. The where text serves only the message.
Ref<AssetBundle> AssetBundle::open_bytes(const base::Bytes& bytes, const std::string& where) {
  try {
    return open(bundle_format::decode(base::ByteView(bytes)));
  } catch (const base::Failure& e) {
    error(fmt::format("Failed to open AssetBundle {}: {}", where, e.what()));
    return {};
  }
}

Ref<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  base::Bytes bytes;
  try {
    bytes = base::read_file_bytes(path);
  } catch (const base::Failure& e) {
    error(fmt::format("Failed to open AssetBundle {}: {}", path, e.what()));
    return {};
  }
  return open_bytes(bytes, path);
}

Ref<AssetBundle> AssetBundle::LoadFromMemory(const base::Bytes& bytes) {
  return open_bytes(bytes, "from memory");
}

// The reader captures the path by value, so it doesn't depend on the caller's string still being
// there when it runs.
Ref<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path, StepRunner* runner) {
  return AssetBundleCreateRequest::start([path] { return base::read_file_bytes(path); }, path, runner);
}

Ref<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(base::Bytes bytes, StepRunner* runner) {
  // Held through a shared pointer so that copying the lambda doesn't copy the data. The reader
  // moves the bytes out, so it can deliver them only once.
  auto shared = std::make_shared<base::Bytes>(std::move(bytes));
  return AssetBundleCreateRequest::start([shared] { return std::move(*shared); }, "from memory", runner);
}

// Returns a copy of the list, so a caller may unload bundles while walking over it.
std::vector<Ref<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() { return open_bundles(); }

Ref<AssetBundle> AssetBundle::FindLoaded(const std::string& name) {
  const std::string lower = base::ascii_lower(name);
  for (const auto& bundle : open_bundles())
    if (bundle->name() == lower) return bundle;
  return {};
}

bool AssetBundle::Contains(const std::string& path) const {
  return contents_->assets.count(base::ascii_lower(path)) != 0;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& [path, entry] : contents_->assets) names.push_back(path);
  return names;
}

// An object that was destroyed while still cached counts as not loaded, and the next request
// builds it afresh. The path must already be in lower case.
Ref<reflect::Object> AssetBundle::loaded(const std::string& path) const {
  const auto it = loaded_.find(path);
  return it != loaded_.end() && !it->second->destroyed() ? it->second : Ref<reflect::Object>();
}

// An unknown path and a type the asset can't serve both give an empty Ref without a message; a
// load from an unloaded bundle is logged.
Ref<reflect::Object> AssetBundle::LoadAsset(const std::string& asked, const reflect::TypeInfo& type) {
  if (unloaded_) {
    error(fmt::format("AssetBundle '{}' was unloaded; cannot load '{}'", name(), asked));
    return {};
  }
  const std::string path = base::ascii_lower(asked);
  const auto entry = contents_->assets.find(path);
  if (entry == contents_->assets.end()) return {};
  const Ref<reflect::Object> object = natural(path, entry->second, nullptr);
  return object ? as_kind(path, object, type) : Ref<reflect::Object>();
}

// Gives the object in its own kind, whatever the caller finally wants. The sources are tried in
// order: the cache, the preparation passed in, one supplied earlier for this path, and last a
// preparation made on the spot.
Ref<reflect::Object> AssetBundle::natural(const std::string& path, const bundle_format::Entry& entry,
                                          PreparedAsset* prepared) {
  if (Ref<reflect::Object> object = loaded(path)) return object;
  reflect::Registry::get();  // class ancestry is known from here on
  // A failed insert means this path is already being built further up the call chain. If A refers
  // to B and B to A, the second request for A stops here; B is built without it and isn't cached,
  // while A gets its B.
  if (!loading_.insert(path).second) {
    error(fmt::format("AssetBundle '{}': '{}' refers to itself", name(), path));
    return {};
  }
  // Declared outside the branch below because prepared may point to it until build() has finished.
  PreparedAsset here;
  if (!prepared) prepared = take_supplied(path);
  if (!prepared) {
    here = prepare_asset(path, entry);
    prepared = &here;
  }
  Ref<reflect::Object> object;
  bool keep = true;
  // A Failure is logged here and not passed on, so the path still leaves loading_ and a later
  // request can try again.
  try {
    object = build(path, entry, *prepared, keep);
  } catch (const base::Failure& e) {
    error(fmt::format("AssetBundle '{}': cannot load '{}': {}", name(), path, e.what()));
  }
  loading_.erase(path);
  // An object with an unresolved reference is handed out but not cached, so a later load, perhaps
  // after another bundle was opened, gets the chance to complete it.
  if (object && keep) loaded_[path] = object;
  return object;
}

// Makes the object from what was prepared. A recorded preparation failure is raised now, so that
// natural() reports it like a failure of the build itself, and an object that is already finished
// is returned without further work.
Ref<reflect::Object> AssetBundle::build(const std::string& path, const bundle_format::Entry& entry,
                                        PreparedAsset& prepared, bool& keep) {
  if (!prepared.failure.empty()) base::fail(base::FailureKind::Parse, "{}", prepared.failure);
  if (prepared.object) return std::move(prepared.object);
  // Captures keep by reference, so it is valid only during this call; references() makes the kind
  // that can be stored. One missing reference is enough to clear keep for the whole object.
  const AssetResolver resolver = [&](std::string_view ref, std::string_view kind,
                                     const reflect::TypeInfo& wanted) {
    Ref<reflect::Object> found = resolve_reference(ref, kind, wanted);
    if (!found) keep = false;
    return found;
  };
  switch (entry.kind) {
    case AssetKind::Template:
      return load_parsed_template(*prepared.json, resolver);
    case AssetKind::Material: {
      auto material =
          load_parsed_object(*prepared.json, reflect::type_of<Material>(), path, resolver).as<Material>();
      if (material && material->name.empty()) material->name = stem(path);
      // The shader by name, which the material's own fields cannot hold.
      if (const auto shader = prepared.json->find("shader"); material && shader != prepared.json->end())
        if (auto found = Shader::Find(shader->get<std::string>())) material->set_shader(found);
      return material;
    }
    case AssetKind::Data: {
      auto data =
          load_parsed_object(*prepared.json, reflect::type_of<DataAsset>(), path, resolver).as<DataAsset>();
      // Runs once the fields are filled but before natural() caches the object. Its path is still
      // marked as loading, so an OnLoaded() that asks this bundle for the same path gets the
      // self-reference error.
      if (data) data->OnLoaded();
      return data;
    }
    case AssetKind::AudioMixer:
      return load_named<AudioMixer>(*prepared.json, path, resolver);
    case AssetKind::PhysicMaterial:
      return load_named<PhysicMaterial>(*prepared.json, path, resolver);
    case AssetKind::AnimationClip:
      return load_animation_clip(*prepared.json, path);
    case AssetKind::AnimatorController:
      return load_animator_controller(*prepared.json, path, resolver);
    case AssetKind::Skeleton:
      return load_skeleton_data(*prepared.json, path, resolver);
    case AssetKind::Timeline:
      return load_timeline_asset(*prepared.json, path, resolver);
    case AssetKind::SpriteAtlas: {
      // The packer lists the atlas's pictures as its dependencies; a folder packs those below it.
      const auto source = sprite_atlas_format::parse(base::as_text(entry.bytes));
      auto atlas = reflect::make<SpriteAtlas>();
      atlas->name = stem(path);
      // A missing picture costs only its own sprite and a warning. The atlas is still returned,
      // but the failed lookup has cleared keep, so the next load builds it again.
      for (const std::string& picture : sprite_atlas_format::expand(source, entry.dependencies)) {
        auto texture = resolver(picture, "", reflect::type_of<Texture2D>()).as<Texture2D>();
        if (texture) {
          atlas->add(whole_sprite(texture));
        } else {
          Log::write(LogType::Warning,
                     fmt::format("AssetBundle '{}': atlas '{}' misses picture '{}'", name(), path, picture));
        }
      }
      return atlas;
    }
    default:
      return {};  // a scene is not an object: SceneManager builds scenes from their source
  }
}

// Picks what a caller of the given type gets from a loaded object, and an empty Ref if nothing
// fits. The order matters: the object's own class and its bases win over conversions, so a texture
// asked for as reflect::Object stays a texture and becomes a sprite only for Sprite.
Ref<reflect::Object> AssetBundle::as_kind(const std::string& path, const Ref<reflect::Object>& object,
                                          const reflect::TypeInfo& type) {
  if (auto model = object.as<Model>()) {
    // A model is asked for as the tree to instantiate, unless its own class or a mesh is named.
    if (&type == &reflect::type_of<Mesh>()) return model->mesh();
    // The base class reflect::Object is left out on purpose: asked for by it, a model falls
    // through to the last line and gives its root.
    if (model->type_info().is_a(type) && &type != &reflect::type_of<reflect::Object>()) return model;
    if (type.is_a(reflect::type_of<Component>())) return model->root()->GetComponentInChildren(type, true);
    return reflect::type_of<SceneObject>().is_a(type) ? model->root() : Ref<reflect::Object>();
  }
  if (object->type_info().is_a(type)) return object;
  if (auto texture = object.as<Texture2D>(); texture && reflect::type_of<Sprite>().is_a(type)) {
    // This refers to the map's own slot, which is created empty on first use. It is filled before
    // Attach() and not used afterwards, because an unload in there takes the map's contents away;
    // the local sprite is what gets returned.
    Ref<reflect::Object>& cached = loaded_[path + kSpriteSuffix];
    if (cached && !cached->destroyed()) return cached;
    auto sprite = whole_sprite(texture);
    // The path has to be an entry of this bundle, since at() throws for an unknown key.
    // LoadAsset() has looked it up by then.
    const std::vector<std::string>& atlases = contents_->assets.at(path).atlases;
    if (!atlases.empty()) sprite->texture = {};  // shows once one of its atlases is handed over
    cached = sprite;
    // Handlers of the request run inside; they may load from this bundle or unload it.
    if (!atlases.empty()) SpriteAtlasManager::Attach(sprite, atlases);
    return sprite;
  }
  // For a template only the root object is searched, whereas a model also looks through its
  // children.
  if (auto root = object.as<SceneObject>(); root && type.is_a(reflect::type_of<Component>()))
    return root->GetComponent(type);
  if (auto text = object.as<TextAsset>();
      text && path.ends_with(kShaderExtension) && reflect::type_of<Shader>().is_a(type))
    return shader_of(path, *text);
  return {};
}

// This bundle comes first, so its own copy of an asset wins over one in a bundle opened earlier.
// The others follow in order of opening.
AssetBundle* AssetBundle::owner_of(const std::string& path) {
  if (Contains(path)) return this;
  for (const auto& other : open_bundles())
    if (other.get() != this && other->Contains(path)) return other.get();
  return nullptr;
}

// The kind may narrow the wanted type but not contradict it: if Component is wanted and the kind
// names Material, the kind is ignored and Component is asked for.
Ref<reflect::Object> AssetBundle::resolve_reference(std::string_view ref, std::string_view kind,
                                                    const reflect::TypeInfo& wanted) {
  const reflect::TypeInfo* type = &wanted;
  if (const reflect::TypeInfo* named = reflect::Registry::get().find(kind); named && named->is_a(wanted))
    type = named;
  // A second try by name() for a kind that the registry's find() didn't settle. The first match
  // that fits is kept, as type then differs from &wanted.
  for (const reflect::TypeInfo* t : reflect::Registry::get().types())
    if (type == &wanted && t->name() == kind && t->is_a(wanted)) type = t;
  const std::string path(ref);
  AssetBundle* owner = owner_of(path);
  return owner ? owner->LoadAsset(path, *type) : Ref<reflect::Object>();
}

AssetResolver AssetBundle::references() {
  // Holds a Ref to the bundle, so the resolver can be stored and the bundle lives at least as
  // long. Unlike the one in build(), it has no influence on caching.
  return [self = Ref<AssetBundle>(this)](std::string_view ref, std::string_view kind,
                                         const reflect::TypeInfo& wanted) {
    return self->resolve_reference(ref, kind, wanted);
  };
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> paths;
  for (const auto& [path, entry] : contents_->assets)
    if (entry.kind == AssetKind::Scene) paths.push_back(path);
  return paths;
}

// Gives an empty text both for an unknown path and for an entry that isn't a scene.
std::string AssetBundle::scene_source(const std::string& path) const {
  const auto entry = contents_->assets.find(base::ascii_lower(path));
  if (entry == contents_->assets.end() || entry->second.kind != AssetKind::Scene) return {};
  return std::string(base::as_text(entry->second.bytes));
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (unloaded_) return;
  // Set before anything is destroyed, so code that runs during destruction and asks for an asset
  // is refused. It also makes the first call final: Unload(true) after Unload(false) destroys
  // nothing.
  unloaded_ = true;
  // Moved to a local so that the loop below walks a map that no call on the bundle can change.
  auto loaded = std::move(loaded_);
  loaded_.clear();
  drop_pending_loads();
  // Without the flag the bundle only gives up its own Refs, and objects that others hold live on.
  // With it they are destroyed whoever holds them.
  if (unloadAllLoadedObjects)
    for (auto& [path, object] : loaded) object->destroy();
  auto& bundles = open_bundles();
  // Comes last because the list may hold the final Ref to this bundle; nothing after it reads a
  // member.
  std::erase_if(bundles, [this](const Ref<AssetBundle>& b) { return b.get() == this; });
}

// A count of 1 means only the cache holds the object. Dropping one may free another, hence the
// repeats: with a material at 1 and its texture at 2, visited texture first, pass one drops the
// material, pass two the texture, pass three finds nothing, and the result is 2.
size_t AssetBundle::drop_unused() {
  size_t dropped = 0;
  for (bool again = true; again;) {
    again = false;
    for (auto it = loaded_.begin(); it != loaded_.end();) {
      if (it->second->ref_count() == 1) {
        it = loaded_.erase(it);
        ++dropped;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return dropped;
}

// The script entry, with the class given by name; an empty name means reflect::Object. An unknown
// class raises a Failure, while an unknown path just gives an empty Ref. If several classes share
// the name(), the last one in the registry's order is used.
Ref<reflect::Object> AssetBundle::load_asset_named(const std::string& path, const std::string& kind) {
  const reflect::TypeInfo* type = kind.empty() ? &reflect::type_of<reflect::Object>() : nullptr;
  if (!type) type = reflect::Registry::get().find(kind);
  if (!type)
    for (const reflect::TypeInfo* t : reflect::Registry::get().types())
      if (t->name() == kind) type = t;
  if (!type) base::fail(base::FailureKind::Argument, "LoadAsset: no class '{}'", kind);
  return LoadAsset(path, *type);
}

}  // namespace engine

namespace {

// A function pointer can't carry default arguments, so this wrapper gives scripts the form that
// takes the path alone and leaves the runner at its default.
reflect::Ref<engine::AssetBundleCreateRequest> open_file_async(const std::string& path) {
  return engine::AssetBundle::LoadFromFileAsync(path);
}

}  // namespace

VUSK_CLASS(engine::AssetBundle, reflect::Object) {
  type.method("LoadFromFile", &Self::LoadFromFile);
  type.method("LoadFromFileAsync", &open_file_async);
  type.method("GetAllLoadedAssetBundles", &Self::GetAllLoadedAssetBundles);
  type.property("name", &Self::name);
  type.method("Contains", &Self::Contains);
  type.method("GetAllAssetNames", &Self::GetAllAssetNames);
  type.method("GetAllScenePaths", &Self::GetAllScenePaths);
  // Left out, the class name is empty and the asset comes as reflect::Object: a texture as itself,
  // a model as its root.
  type.method("LoadAsset", &Self::load_asset_named).defaults(std::string());
  type.method("Unload", &Self::Unload);
}

VUSK_CLASS(engine::AssetBundleCreateRequest, engine::AsyncOperation) {
  type.field("assetBundle", &Self::assetBundle);
}

VUSK_CLASS(engine::AssetBundleRequest, engine::AsyncOperation) { type.field("asset", &Self::asset); }

// No members to describe, but the entry gives the class its place in the registry as a child of
// reflect::Object, which the is_a() tests on data assets rely on.
VUSK_CLASS(engine::DataAsset, reflect::Object) {}
