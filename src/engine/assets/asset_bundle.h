#pragma once
// Bundles of assets (the format is in docs/content.md), opened from a file or from bytes, at once or
// in the background, and the typed assets inside them.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/async_operation.h"
#include "engine/assets/bundle_format.h"
#include "engine/assets/prepared_asset.h"
#include "engine/scene/template_loader.h"
#include "reflect/type.h"

namespace engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;

/// Main thread only, except the background decoding behind the asynchronous opens and loads.
///
/// One bundle of a name is open at a time: opening a second fails until the first is unloaded.
/// Assets are loaded once and shared; a template's reference to an asset of another bundle is
/// resolved among the bundles open when the template loads, and a template with a reference left
/// unresolved is not kept, so a later load after the other bundle opened resolves it.
class AssetBundle : public reflect::Object {
 public:
  /// None, logged, when the file or its content is bad or the name is already open.
  static reflect::Ref<AssetBundle> LoadFromFile(const std::string& path);
  static reflect::Ref<AssetBundle> LoadFromMemory(const base::Bytes& bytes);
  /// Read and decoded off the main thread; the request completes in a later update of `runner`
  /// (the global runner by default), with `assetBundle` none on failure.
  static reflect::Ref<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path,
                                                                  StepRunner* runner = nullptr);
  static reflect::Ref<AssetBundleCreateRequest> LoadFromMemoryAsync(base::Bytes bytes,
                                                                    StepRunner* runner = nullptr);
  /// In the order they were opened.
  static std::vector<reflect::Ref<AssetBundle>> GetAllLoadedAssetBundles();
  static reflect::Ref<AssetBundle> FindLoaded(const std::string& name);

  const std::string& name() const { return contents_->name; }
  bool unloaded() const { return unloaded_; }
  bool Contains(const std::string& path) const;
  std::vector<std::string> GetAllAssetNames() const;
  /// The paths of the scenes (.vello) it holds; scenes load through SceneManager, not LoadAsset.
  std::vector<std::string> GetAllScenePaths() const;
  /// The text of the scene at `path` (any case), or "" when it holds no scene there.
  std::string scene_source(const std::string& path) const;
  /// Resolves the asset references of content from this bundle: its own assets first, then those
  /// of the other open bundles. Holds the bundle while it lives.
  AssetResolver references();

  /// The asset at `path` (any case) as `type`, or none when it is missing or of another kind. A
  /// picture is a Texture2D or a Sprite; a template is a SceneObject, or the root's component when
  /// a component class is asked for; a model is a SceneObject (also when no class is named), its
  /// first Mesh, the first component of a class in its tree, or the Model itself. A damaged asset gives none
  /// and logs why. The sprite of a picture that a late-bound atlas packs has no texture until the atlas is
  /// handed over (SpriteAtlasManager); making it raises the atlas request inside this call.
  reflect::Ref<reflect::Object> LoadAsset(const std::string& path, const reflect::TypeInfo& type);
  template <class T>
  reflect::Ref<T> LoadAsset(const std::string& path) {
    return LoadAsset(path, reflect::type_of<T>()).template as<T>();
  }
  /// Completes inside the call when the asset is already loaded. Otherwise the entry is decoded off
  /// the main thread (a picture's pixels, a template's JSON, and the same for the assets it refers to
  /// that are not loaded yet), and the asset is made from it in a later update of `runner` (the
  /// global runner by default). Requests for an asset already on its way join that load and complete
  /// with it, in its runner. After an unload meanwhile they complete with none.
  reflect::Ref<AssetBundleRequest> LoadAssetAsync(const std::string& path, const reflect::TypeInfo& type,
                                                  StepRunner* runner = nullptr);

  /// Closes the bundle, so that its name can be opened again. With `unloadAllLoadedObjects`, every
  /// asset loaded from it is destroyed, though still held elsewhere (instances made from its
  /// templates are not assets and live on); without, they stay usable, cut off from the bundle.
  void Unload(bool unloadAllLoadedObjects);

  /// Drops loaded assets nobody else holds; returns how many were dropped. The unused-asset sweep
  /// calls it bundle by bundle.
  size_t drop_unused();

  // For scripts: the kind by class name ("" for the asset's own kind).
  reflect::Ref<reflect::Object> load_asset_named(const std::string& path, const std::string& kind);

  /// Registers decoded contents as an open bundle; none, logged, when the name is open.
  static reflect::Ref<AssetBundle> open(bundle_format::Contents contents);

 private:
  struct PendingLoad;

  static reflect::Ref<AssetBundle> open_bytes(const base::Bytes& bytes, const std::string& where);

  /// The loaded asset at `path` (lower case) as its own kind, else made, on the main thread, from
  /// `prepared`, from what a load in flight prepared, or from the entry itself.
  reflect::Ref<reflect::Object> natural(const std::string& path, const bundle_format::Entry& entry,
                                        PreparedAsset* prepared);
  reflect::Ref<reflect::Object> build(const std::string& path, const bundle_format::Entry& entry,
                                      PreparedAsset& prepared, bool& keep);
  /// `object` as `type`: itself, a sprite of a texture, or a template root's component.
  reflect::Ref<reflect::Object> as_kind(const std::string& path, const reflect::Ref<reflect::Object>& object,
                                        const reflect::TypeInfo& type);
  reflect::Ref<reflect::Object> loaded(const std::string& path) const;
  /// The open bundle a reference to `path` is resolved in: this one first, then the others in order.
  AssetBundle* owner_of(const std::string& path);
  /// `kind` may name a class derived from `wanted` ("Sprite" for a texture field's picture).
  reflect::Ref<reflect::Object> resolve_reference(std::string_view ref, std::string_view kind,
                                                  const reflect::TypeInfo& wanted);

  PreparedAsset* take_supplied(const std::string& path);
  void gather(const std::string& path, PendingLoad& job);
  static Step complete_load(reflect::Ref<AssetBundle> self, std::string path,
                            std::shared_ptr<PendingLoad> job);
  void finish_load(const std::string& path, PendingLoad& job);
  /// Takes `job` out of the loads in flight (when it is still the one for `path`).
  void forget_load(const std::string& path, const PendingLoad& job);
  void drop_pending_loads();

  /// The load being finished on the main thread, whose prepared dependencies references take.
  static inline PendingLoad* supplying_ = nullptr;

  /// Shared with decoding in flight, which reads entries off the main thread; never changed.
  std::shared_ptr<const bundle_format::Contents> contents_ =
      std::make_shared<const bundle_format::Contents>();
  bool unloaded_ = false;
  std::map<std::string, reflect::Ref<reflect::Object>> loaded_;  ///< by path, and path + "#sprite"
  std::set<std::string> loading_;                                ///< paths being built, against cycles
  std::map<std::string, std::shared_ptr<PendingLoad>> pending_;  ///< asynchronous loads in flight
};

class AssetBundleCreateRequest : public AsyncOperation {
 public:
  reflect::Ref<AssetBundle> assetBundle;

  /// Runs `read` in the background, then opens its result on the main thread.
  static reflect::Ref<AssetBundleCreateRequest> start(std::function<base::Bytes()> read, std::string where,
                                                      StepRunner* runner);
};

class AssetBundleRequest : public AsyncOperation {
 public:
  reflect::Ref<reflect::Object> asset;
  void complete(reflect::Ref<reflect::Object> result) {
    asset = std::move(result);
    finish();
  }
};

}  // namespace engine
